/*
 * Runs one long-lived worker thread that copies a JSON document ahead of its use, with one slot
 * made of ziel_ and quelle_. bereiteVor fills the slot and sets auftrag_, the worker copies and
 * clears it, and nimm or verwirf waits for that before going on. One mutex guards the slot and its
 * flags; one condition variable wakes both the worker and those waiting for it.
 */
#include "core/kopie_vorbereitung.h"

#include <system_error>

namespace kwx {

KopieVorbereitung::~KopieVorbereitung()
{
    {
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    wecker_.notify_all();
    // A copy under way finishes first, so the join can take that long; an order not yet begun is
    // dropped, because the worker checks ende_ before it copies.
    if (faden_.joinable()) faden_.join();
}

void KopieVorbereitung::bereiteVor(std::shared_ptr<Json>& ziel, std::shared_ptr<const Json> quelle)
{
    // Dropped after the lock is released.
    std::shared_ptr<Json> alt;
    std::shared_ptr<const Json> alteQuelle;
    {
        std::unique_lock lock(sperre_);
        if (!faden_.joinable()) {
            try {
                faden_ = std::thread([this] {
                    std::unique_lock lock(sperre_);
                    for (;;) {
                        wecker_.wait(lock, [this] { return ende_ || auftrag_; });
                        if (ende_) return;
                        // Only this thread touches ziel_'s content while auftrag_ is set.
                        Json& ziel = *ziel_;
                        const Json& quelle = *quelle_;
                        // The copy runs unlocked. auftrag_ stays true meanwhile, so the methods
                        // that would replace ziel_ or quelle_ block in warteAufKopie and both
                        // references stay valid.
                        lock.unlock();
                        kopiereInPlatz(ziel, quelle);
                        lock.lock();
                        kopiert_ = true;
                        auftrag_ = false;
                        wecker_.notify_all();
                    }
                });
            } catch (const std::system_error&) {
                return;
            }
        }
        warteAufKopie(lock);
        alt = std::move(ziel_);
        alteQuelle = std::move(quelle_);
        ziel_ = std::move(ziel);
        quelle_ = std::move(quelle);
        kopiert_ = false;
        auftrag_ = true;
    }
    wecker_.notify_all();
}

std::shared_ptr<Json> KopieVorbereitung::nimm(const Json& quelle, bool& istKopie)
{
    std::shared_ptr<const Json> alteQuelle; // dropped after the lock is released
    std::unique_lock lock(sperre_);
    warteAufKopie(lock);
    // Sources are compared by address, not content. After verwirf kopiert_ is false, so the same
    // source still yields false.
    istKopie = kopiert_ && quelle_.get() == &quelle;
    kopiert_ = false;
    alteQuelle = std::move(quelle_);
    return std::move(ziel_);
}

void KopieVorbereitung::verwirf()
{
    std::unique_lock lock(sperre_);
    warteAufKopie(lock);
    kopiert_ = false;
}

void KopieVorbereitung::warteAufKopie(std::unique_lock<std::mutex>& lock)
{
    wecker_.wait(lock, [this] { return !auftrag_; });
}

} // namespace kwx
