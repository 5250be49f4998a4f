#pragma once

#include "core/json.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kwx {

// Frees plan documents on a thread of its own: a document that leaves the undo history takes about
// as long to free as to copy, and an edit need not wait for that. Only the last owner's document is
// handed over; the destructor frees what is left and ends the thread.
class DokumentEntsorgung
{
  public:
    DokumentEntsorgung() = default;
    DokumentEntsorgung(const DokumentEntsorgung&) = delete;
    DokumentEntsorgung& operator=(const DokumentEntsorgung&) = delete;
    ~DokumentEntsorgung();

    void gibFrei(std::shared_ptr<Json> dokument);

  private:
    std::mutex sperre_;
    std::condition_variable wecker_;
    std::vector<std::shared_ptr<Json>> warteschlange_;
    bool ende_ = false;
    std::thread faden_;
};

} // namespace kwx
