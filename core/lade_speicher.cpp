/*
 * Keeps start-up parsing within memory limits in two ways: passtInLadeSpeicher picks beforehand
 * which files are read at all, and LadeSchranke holds back threads while the chosen files are
 * parsed.
 */
#include "core/lade_speicher.h"

#include <algorithm>

namespace kwx {

std::vector<bool> passtInLadeSpeicher(const std::vector<std::optional<LadeKosten>>& kosten,
                                      std::size_t rahmen)
{
    std::vector<std::size_t> reihe;
    for (std::size_t i = 0; i < kosten.size(); ++i)
        if (kosten[i]) reihe.push_back(i);
    std::stable_sort(reihe.begin(), reihe.end(),
                     [&](std::size_t a, std::size_t b) { return kosten[a]->spitze < kosten[b]->spitze; });
    std::vector<bool> gelesen(kosten.size(), false);
    std::size_t dokumente = 0;
    std::size_t imFlug = 0;
    for (const std::size_t i : reihe) {
        const LadeKosten& k = *kosten[i];
        // Documents add up, but only the largest in-flight share counts. With a frame of 100, a
        // file of 30 plus 10 in flight and then one of 50 plus 15 need 30 + 50 + 15 = 95 and both
        // fit.
        const std::size_t neuImFlug = std::max(imFlug, k.imFlug());
        // Sizes come from files of at most a few MB, so the sums cannot overflow.
        if (dokumente + k.speicher + neuImFlug > rahmen) break;
        dokumente += k.speicher;
        imFlug = neuImFlug;
        gelesen[i] = true;
    }
    return gelesen;
}

void LadeSchranke::betrete(std::size_t imFlug)
{
    std::unique_lock lock(sperre_);
    // Without the zero case, a file larger than the whole frame would wait forever.
    frei_.wait(lock, [&] { return belegt_ == 0 || belegt_ + imFlug <= rahmen_; });
    belegt_ += imFlug;
}

void LadeSchranke::verlasse(std::size_t imFlug)
{
    {
        const std::lock_guard lock(sperre_);
        belegt_ -= imFlug;
    }
    // Waiters need different amounts, so each has to check again.
    frei_.notify_all();
}

} // namespace kwx
