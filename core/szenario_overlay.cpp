/*
 * Derives the plan of a scenario from a base plan, which stays unchanged. The model is copied
 * first, then the lists whose figures move are rebuilt: prices, cost amounts and salaries are
 * multiplied by 1 plus their deviation. A payment delay shifts incoming money only, and commission
 * rates are corrected so that revenue prices do not carry the commission along.
 */
#include "core/szenario_overlay.h"

#include <algorithm>

namespace kwx {

double kostenAbweichung(const SzenarioAbweichungen& abweichungen, std::string_view kategorie)
{
    // The first entry with the key decides.
    for (const auto& [schluessel, wert] : abweichungen.kosten)
        if (schluessel == kategorie) return wert;
    return 0;
}

Reihe skaliereReihe(const Reihe& reihe, double faktor)
{
    std::vector<double> werte;
    werte.reserve(reihe.size());
    for (double w : reihe)
        werte.push_back(w * faktor);
    return werte;
}

ErloesPosition erloesPositionMitSzenario(const ErloesPosition& position, double abweichung, int verzugMonate,
                                         double provisionsFaktor)
{
    ErloesPosition neu = position;
    neu.preis = skaliereReihe(position.preis, 1 + abweichung);
    // A position without its own payment target keeps its value, since the delay reaches it only
    // through a target. A negative delay is not caught here; mitSzenario passes none.
    if (position.hatZahlungsziel) neu.zahlungsziel = position.zahlungsziel + verzugMonate;
    neu.provision = skaliereReihe(position.provision, provisionsFaktor);
    return neu;
}

namespace {

// The default arguments leave payment targets and commission rates as they are, which the purchase
// lists rely on.
GeteilteListe<ErloesPosition> verschiebe(const GeteilteListe<ErloesPosition>& positionen, double abweichung,
                                         int verzugMonate = 0, double provisionsFaktor = 1)
{
    std::vector<ErloesPosition> neu;
    neu.reserve(positionen.size());
    for (const ErloesPosition& p : positionen)
        neu.push_back(erloesPositionMitSzenario(p, abweichung, verzugMonate, provisionsFaktor));
    return neu;
}

} // namespace

PlanModell mitSzenario(const PlanModell& modell, const SzenarioAbweichungen& a, int verzugMonate)
{
    // A negative delay counts as none.
    const int v = std::max(0, verzugMonate);
    PlanModell neu = modell; // shares every list; the changed ones are replaced below

    if (v > 0) {
        // Zeros in front move each share back by the delay without changing the sum: with a delay
        // of 2, {0.5, 0.5} becomes {0, 0, 0.5, 0.5}.
        std::vector<double> verteilung(static_cast<std::size_t>(v), 0.0);
        verteilung.insert(verteilung.end(), modell.forderungsverteilung.begin(),
                          modell.forderungsverteilung.end());
        neu.forderungsverteilung = std::move(verteilung);
    }

    // Price times rate: scaling the rate by p makes the commission follow the services deviation.
    // Revenue at -1 has zero prices, so the commission is zero whatever p is.
    const double p = a.erloese == -1 ? 1.0 : (1 + a.fremdleistungen) / (1 + a.erloese);

    // Only revenue takes both the delay and the commission factor. Other income takes the delay
    // alone, and the two purchase lists take neither.
    neu.erloese = verschiebe(modell.erloese, a.erloese, v, p);
    neu.sonstigeErtraege = verschiebe(modell.sonstigeErtraege, a.sonstigeErtraege, v);
    neu.wareneinkauf = verschiebe(modell.wareneinkauf, a.wareneinkauf);
    neu.fremdleistungen = verschiebe(modell.fremdleistungen, a.fremdleistungen);

    // The plan's own rate needs the same factor as the rates of the positions. With revenue at +25
    // % and services at +10 %, p is 1.1 / 1.25 = 0.88, and price times rate moves by 1.25 * 0.88 =
    // 1.1.
    neu.provision.satz = skaliereReihe(modell.provision.satz, p);

    std::vector<std::pair<std::string, GeteilteListe<KostenPosition>>> kosten;
    kosten.reserve(modell.kosten.size());
    for (const auto& [kategorie, positionen] : modell.kosten) {
        // A category without a deviation gets factor 1, so its amounts stay the same. Categories
        // keep their order and their keys.
        const double faktor = 1 + kostenAbweichung(a, kategorie);
        std::vector<KostenPosition> liste;
        liste.reserve(positionen.size());
        for (const KostenPosition& k : positionen) {
            // Copying the whole position first keeps its other fields; only the amount is
            // replaced.
            KostenPosition kopie = k;
            kopie.betrag = skaliereReihe(k.betrag, faktor);
            liste.push_back(std::move(kopie));
        }
        kosten.emplace_back(kategorie, std::move(liste));
    }
    neu.kosten = std::move(kosten);

    std::vector<PersonalPosition> personal;
    personal.reserve(modell.personal.size());
    for (const PersonalPosition& pp : modell.personal) {
        PersonalPosition kopie = pp;
        kopie.gehalt = skaliereReihe(pp.gehalt, 1 + a.personal);
        personal.push_back(std::move(kopie));
    }
    neu.personal = std::move(personal);

    return neu;
}

} // namespace kwx
