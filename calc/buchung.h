#pragma once

#include "calc/arbeitsstand.h"

namespace kwx {

// Revenue-type lines into `einnahmen` with their receipts (`einzForderungen`, `einzUst`) and the
// VAT owed (`ustSchuld`); one detail line per item into `details`. With `provisionsBasis`, each line's
// commission base of the months from the start on (menge x preis x provisionsSatz) is added there too,
// line after line, while the line's amounts are at hand.
void bucheErloesPositionen(Arbeitsstand& st, const GeteilteListe<ErloesPosition>& positionen,
                           Monatswerte& einnahmen, std::vector<DetailZeile>& details,
                           Monatswerte* provisionsBasis = nullptr);

// A cost item of net amount `betrag`[m], VAT rate `satz`, payment term `ziel` months: books payments
// into `zahlungen` (and `vorsteuer`, the claim into `vorsteuerAnspruch` when VAT-liable); returns the
// expense series (gross when the plan is not VAT-liable).
Monatswerte zahlungenMitZiel(Arbeitsstand& st, const Monatswerte& betrag, double satz, int ziel,
                             Monatswerte& zahlungen);

// Amount of a goods or services line in month m: menge[m] x preis[m].
inline double monatsbetrag(const ErloesPosition& p, int m)
{
    return p.menge[static_cast<std::size_t>(m)] * p.preis[static_cast<std::size_t>(m)];
}

// Commission rate of a line in month m; 0 beyond the end of its list.
inline double provisionsSatz(const ErloesPosition& position, std::size_t m)
{
    return m < position.provision.size() ? position.provision[m] : 0.0;
}
// Commission base of month m over the revenue lines.
double provisionImMonat(const Arbeitsstand& st, int m);

// Goods and services lines, then the commission on the base that the booking of the revenue lines
// summed (steps 3 and 4 of the main flow).
void bucheWareneinsatz(Arbeitsstand& st);
// One operating-cost category: its series, payments and detail lines.
void bucheKostenKategorie(Arbeitsstand& st, const std::string& kategorie,
                          const GeteilteListe<KostenPosition>& positionen);
void buchePersonal(Arbeitsstand& st);
// Purchase and payment of one investment (its depreciation is booked by the caller).
void bucheInvestition(Arbeitsstand& st, const Investition& investition);

} // namespace kwx
