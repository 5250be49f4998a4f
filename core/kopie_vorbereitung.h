#pragma once

#include "core/json.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kwx {

// Copies the document the next edit starts from on a thread of its own, while the screen waits for
// the next input: for a large plan that copy costs about as much as the edit's comparison. One copy
// at a time; its source must stay unchanged until it is taken or dropped (the store drops it before it
// changes any document in place).
class KopieVorbereitung
{
  public:
    KopieVorbereitung() = default;
    KopieVorbereitung(const KopieVorbereitung&) = delete;
    KopieVorbereitung& operator=(const KopieVorbereitung&) = delete;
    ~KopieVorbereitung();

    // Starts copying `quelle` into `ziel`, a document nobody else holds, and takes `ziel` over. A copy
    // handed over before and not taken is dropped (its document freed here). Without a thread to
    // spare, `ziel` stays with the caller.
    void bereiteVor(std::shared_ptr<Json>& ziel, std::shared_ptr<const Json> quelle);
    // The document handed over last, once its copy is done (null when there is none). `istKopie` is
    // true when it is a copy of `quelle` (the same object, unchanged since); otherwise its content is
    // any earlier document's, for the caller to copy into.
    std::shared_ptr<Json> nimm(const Json& quelle, bool& istKopie);
    // Waits for a copy under way and keeps its document only as storage: its source may change now.
    void verwirf();

  private:
    std::mutex sperre_;
    std::condition_variable wecker_;
    std::shared_ptr<Json> ziel_;
    std::shared_ptr<const Json> quelle_;
    bool kopiert_ = false; // ziel_ holds the copy of quelle_
    bool auftrag_ = false; // a copy is waiting for the thread or under way
    bool ende_ = false;
    std::thread faden_;

    void warteAufKopie(std::unique_lock<std::mutex>& lock);
};

} // namespace kwx
