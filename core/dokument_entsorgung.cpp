#include "core/dokument_entsorgung.h"

#include <system_error>

namespace kwx {

DokumentEntsorgung::~DokumentEntsorgung()
{
    {
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    wecker_.notify_one();
    if (faden_.joinable()) faden_.join();
}

void DokumentEntsorgung::gibFrei(std::shared_ptr<Json> dokument)
{
    // Somebody else still holds it (a screen's plan, the other stack): dropping ours frees nothing.
    if (!dokument || dokument.use_count() > 1) return;
    {
        std::lock_guard lock(sperre_);
        if (!faden_.joinable()) {
            // Started on first use, so a store that never drops a document runs no thread.
            try {
                faden_ = std::thread([this] {
                    std::unique_lock lock(sperre_);
                    for (;;) {
                        wecker_.wait(lock, [this] { return ende_ || !warteschlange_.empty(); });
                        std::vector<std::shared_ptr<Json>> frei;
                        frei.swap(warteschlange_);
                        lock.unlock();
                        frei.clear();
                        lock.lock();
                        if (ende_ && warteschlange_.empty()) return;
                    }
                });
            } catch (const std::system_error&) {
                // No thread to spare: the document is freed here once the lock is released, and the
                // edit that dropped it goes on.
                return;
            }
        }
        warteschlange_.push_back(std::move(dokument));
    }
    wecker_.notify_one();
}

} // namespace kwx
