#pragma once

#include "core/json.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kwx {

// Writes plan files one after the other on a thread of its own, so an edit's result does not wait for
// encoding the document and syncing it to disk. A save that has not started yet is replaced by a newer
// one of the same plan: the file ends with the same text, written once. The documents stay untouched
// while queued (the caller never changes a queued document in place, or waits first); the thread hands
// them back instead of dropping them, so their owners' counts change on the caller's thread only.
class PlanSchreiber
{
  public:
    // Writes one plan file; the failure as text, none on success. Runs on the writer's thread.
    using Speichere =
        std::function<std::optional<std::string>(const std::string& planId, const Json& dokument)>;

    struct Ergebnis
    {
        std::string planId;
        std::optional<std::string> fehler;
        // Log lines (message, detail) of the save, for the caller's thread to log.
        std::vector<std::pair<std::string, std::string>> protokoll;
    };

    // `fertig` is called on the writer's thread after each save, to wake the caller's thread (which then
    // takes the results); it may be empty. Throws std::system_error when no thread can be started.
    PlanSchreiber(Speichere speichere, std::function<void()> fertig);
    // Writes every queued save, then ends the thread.
    ~PlanSchreiber();
    PlanSchreiber(const PlanSchreiber&) = delete;
    PlanSchreiber& operator=(const PlanSchreiber&) = delete;

    void reiheEin(const std::string& planId, std::shared_ptr<const Json> dokument);
    // Returns once every save queued so far is written.
    void warte();
    // The saves finished since the last call, in the order they were written.
    std::vector<Ergebnis> nimmErgebnisse();
    // Drops, on the calling thread, the documents of finished or replaced saves.
    void gibDokumenteFrei();

  private:
    struct Auftrag
    {
        std::string planId;
        std::shared_ptr<const Json> dokument;
    };

    Speichere speichere_;
    std::function<void()> fertig_;
    std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable erledigt_;
    std::deque<Auftrag> warteschlange_;
    bool schreibt_ = false;
    bool ende_ = false;
    std::vector<Ergebnis> ergebnisse_;
    std::vector<std::shared_ptr<const Json>> fertigeDokumente_;
    std::thread faden_;

    void laufe();
};

} // namespace kwx
