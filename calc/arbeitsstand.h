#pragma once

#include "calc/rechenergebnis.h"
#include "calc/rechenkern.h"
#include "calc/zeitraum.h"

#include <string>
#include <utility>
#include <vector>

namespace kwx {

using Monatswerte = std::vector<double>;

// The working series beside the published ones; every series of the working state starts as M zeros.
#define KWX_ARBEITS_REIHEN(X)                                                                                \
    X(ustSchuld)                                                                                             \
    X(vorsteuerAnspruch)                                                                                     \
    X(provisionsBasis)                                                                                       \
    X(fremdleistungenOhneProvision) X(darlehenszinsenKasse) X(darlehenszinsenGuv) X(gruendungszuschussReihe) \
        X(foerderSumme) X(bedarfNachZuschuss) X(zuschussUeberschuss) X(einzahlungenVorZinsen)                \
            X(auszahlungenVorSteuern) X(sollzinsenMonat) X(habenzinsenMonat)

// The mutable series of one run of `berechne`. Every series has M entries and starts at 0; the
// booking, settlement and liquidity steps fill it in their fixed order.
struct Arbeitsstand
{
    explicit Arbeitsstand(const Rechenkern& kern);

    const Rechenkern& kern;
    const PlanModell& modell;
    int M;
    int s;
    bool ust;         // VAT-liable
    bool uebernehmen; // private need is taken over (never for a corporation)
    bool mitZuschuss; // a start-up grant with an amount is planned (never for a corporation)

    bool liegtImPlan(int m) const { return m >= s && m < M; }
    // Adds `betrag` at month m only inside the plan.
    void addiereInReihe(Monatswerte& reihe, int m, double betrag) const
    {
        if (liegtImPlan(m)) reihe[static_cast<std::size_t>(m)] += betrag;
    }

    // The published series that are members of their own (the catalogue's EIGEN entries; the
    // remaining loan debt after grid month s + l is filled on the start grid already).
#define KWX_REIHEN_EIGEN(schluessel) Monatswerte schluessel;
#define KWX_REIHEN_SICHT(schluessel, feld)
    KWX_ERGEBNIS_REIHEN(KWX_REIHEN_EIGEN, KWX_REIHEN_SICHT)
#undef KWX_REIHEN_EIGEN
#undef KWX_REIHEN_SICHT
    // One series per cost category, in document order.
    std::vector<std::pair<std::string, Monatswerte>> kategorien;

    // Working series (the bank interest of each grid month from the final pass among them).
#define KWX_REIHE(name) Monatswerte name;
    KWX_ARBEITS_REIHEN(KWX_REIHE)
#undef KWX_REIHE
    // Per plan year (`years` entries).
    std::vector<double> jahresergebnisVorBankzinsen, jahresSollzinsen, jahresHabenzinsen;
    // Passes of the interest iteration that ran.
    int zinsDurchlaeufe = 0;

    // Detail lines, by group.
    std::vector<DetailZeile> detailErloese, detailSonstErtraege, detailFoerdermittel, detailWareneinsatz,
        detailKosten, detailPersonal, detailAbschreibungen;
};

// Adds `quelle` into `ziel` month by month.
void addiereReihe(Monatswerte& ziel, const Monatswerte& quelle);

} // namespace kwx
