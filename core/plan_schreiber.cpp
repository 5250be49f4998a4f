/*
 * Saves pass from the caller to one worker thread through a queue and come back as two lists,
 * results and used documents, all guarded by sperre_. reiheEin fills the queue; laufe empties it
 * from the front and gives up the lock while it saves or calls fertig_. Both lists grow until the
 * caller collects them with nimmErgebnisse and gibDokumenteFrei.
 */
#include "core/plan_schreiber.h"

#include "core/diagnose.h"

#include <exception>

namespace kwx {

PlanSchreiber::PlanSchreiber(Speichere speichere, std::function<void()> fertig)
    : speichere_(std::move(speichere)), fertig_(std::move(fertig))
{
    faden_ = std::thread([this] { laufe(); });
}

PlanSchreiber::~PlanSchreiber()
{
    {
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    arbeit_.notify_one();
    faden_.join();
}

void PlanSchreiber::reiheEin(const std::string& planId, std::shared_ptr<const Json> dokument)
{
    {
        std::lock_guard lock(sperre_);
        bool ersetzt = false;
        for (Auftrag& auftrag : warteschlange_) {
            if (auftrag.planId != planId) continue;
            // The newer document takes over the old place in the queue: with A, B waiting, another
            // A is still written before B.
            fertigeDokumente_.push_back(std::move(auftrag.dokument));
            auftrag.dokument = std::move(dokument);
            ersetzt = true;
            break;
        }
        if (!ersetzt) warteschlange_.push_back({planId, std::move(dokument)});
    }
    arbeit_.notify_one();
}

void PlanSchreiber::warte()
{
    std::unique_lock lock(sperre_);
    // The queue is already empty while its last save is being written, so schreibt_ must be
    // checked too.
    erledigt_.wait(lock, [this] { return warteschlange_.empty() && !schreibt_; });
}

std::vector<PlanSchreiber::Ergebnis> PlanSchreiber::nimmErgebnisse()
{
    std::vector<Ergebnis> ergebnisse;
    std::lock_guard lock(sperre_);
    ergebnisse.swap(ergebnisse_);
    return ergebnisse;
}

void PlanSchreiber::gibDokumenteFrei()
{
    // Declared outside the locked block, so the documents are destroyed after sperre_ is released.
    std::vector<std::shared_ptr<const Json>> frei;
    {
        std::lock_guard lock(sperre_);
        frei.swap(fertigeDokumente_);
    }
}

void PlanSchreiber::laufe()
{
    std::unique_lock lock(sperre_);
    for (;;) {
        arbeit_.wait(lock, [this] { return ende_ || !warteschlange_.empty(); });
        if (warteschlange_.empty()) return; // ende_, and everything is written
        Auftrag auftrag = std::move(warteschlange_.front());
        warteschlange_.pop_front();
        schreibt_ = true;
        // From here a new save of the same plan finds no entry to replace and is queued behind.
        lock.unlock();

        Ergebnis ergebnis{auftrag.planId, std::nullopt, {}};
        {
            // The log belongs to the UI thread: this save's lines go back with its result.
            const ProtokollSammler sammler(ergebnis.protokoll);
            try {
                ergebnis.fehler = speichere_(auftrag.planId, *auftrag.dokument);
            } catch (const std::exception& e) {
                ergebnis.fehler = e.what();
            } catch (...) {
                ergebnis.fehler = "unbekannter Fehler";
            }
        }

        lock.lock();
        fertigeDokumente_.push_back(std::move(auftrag.dokument));
        ergebnisse_.push_back(std::move(ergebnis));
        schreibt_ = false;
        if (warteschlange_.empty()) erledigt_.notify_all();
        if (fertig_) {
            // Without the unlock, a fertig_ that calls nimmErgebnisse would deadlock.
            lock.unlock();
            fertig_();
            lock.lock();
        }
    }
}

} // namespace kwx
