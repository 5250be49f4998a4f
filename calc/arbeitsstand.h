#pragma once

#include "calc/rechenergebnis.h"
#include "calc/rechenkern.h"

#include <string>
#include <utility>
#include <vector>

namespace kwx {

using Monatswerte = std::vector<double>;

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

    // Published grid series.
    Monatswerte erloese, sonstErtraege, summeErtraege, wareneinkauf, fremdleistungen, provision,
        summeWareneinsatz, rohertrag, betrieblicheKosten, personalkosten, zinsen, abschreibungen,
        summeAufwendungen, gewinnVorSteuern, gewerbesteuer, koerperschaftsteuer, solidaritaetszuschlag,
        gewinnNachSteuern, einkommensteuer, investUst, investitionen, banksaldo, einzEigenmittel,
        einzForderungen, einzUst, einzKredit, einzUstErstattung, einzSonstiges, einzZuschuss, zuschussPrivat,
        lqGruendungszuschuss, lqFoerdermittel, lqPrivatBedarf, lqZuschussPrivat, gzEinlage, lqSonstigePrivat,
        einzHabenzinsen, summeEinzahlungen, ausWareneinkauf, ausFremdleistungen, vorsteuer, ustZahllast,
        ausBetrieblich, ausInvest, ausPersonal, ausGewst, ausKst, ausEst, ausZinsen, ausTilgung, ausSonstiges,
        privatentnahmen, privatBedarf, summeAuszahlungen, ueberdeckung, ueberdeckungKum;
    // Start grid: remaining loan debt after grid month s + l.
    Monatswerte kreditRestsaldo;
    // One series per cost category, in document order.
    std::vector<std::pair<std::string, Monatswerte>> kategorien;

    // Working series.
    Monatswerte ustSchuld, vorsteuerAnspruch, provisionsBasis, fremdleistungenOhneProvision,
        darlehenszinsenKasse, darlehenszinsenGuv, gruendungszuschussReihe, foerderSumme, bedarfNachZuschuss,
        zuschussUeberschuss, einzahlungenVorZinsen, auszahlungenVorSteuern;
    // Bank interest of each grid month (final pass).
    Monatswerte sollzinsenMonat, habenzinsenMonat;
    // Per plan year (`years` entries).
    std::vector<double> jahresergebnisVorBankzinsen, jahresSollzinsen, jahresHabenzinsen;
    // Passes of the interest iteration that ran.
    int zinsDurchlaeufe = 0;

    // Detail lines, by group.
    std::vector<DetailZeile> detailErloese, detailSonstErtraege, detailFoerdermittel, detailWareneinsatz,
        detailKosten, detailPersonal, detailAbschreibungen;
};

// Sum of series values of plan year k (months 12k .. 12k + 11, stopping at the series end).
double jahressumme(const Monatswerte& reihe, int k);
// Adds `quelle` into `ziel` month by month.
void addiereReihe(Monatswerte& ziel, const Monatswerte& quelle);

} // namespace kwx
