#pragma once

#include "calc/arbeitsstand.h"

#include <functional>

namespace kwx {

// Payments by grid month; those dated outside the plan are ignored.
Monatswerte zahlungenJeMonat(const Arbeitsstand& st, const GeteilteListe<Zahlung>& zahlungen);

// Own funds, other receipts and payments, start-up grant, funding programmes and private
// withdrawals; also the `lqFoerdermittel` detail lines.
void buchePrivatUndFoerderung(Arbeitsstand& st);

// Result of plan year k before taxes and bank interest, the profit basis of the taxes.
double jahresergebnisVorBankzinsen(const Arbeitsstand& st, int k);
void rechneJahresergebnisse(Arbeitsstand& st);

// `einzahlungenVorZinsen` and `auszahlungenVorSteuern`.
void summiereZahlungenVorZinsen(Arbeitsstand& st);

// Fills `ausGewst`, `ausKst`, `ausEst` from the yearly interest sums as they stand.
using SteuerZahlungsSchritt = std::function<void(Arbeitsstand&)>;

// Bank interest and taxes, iterated until the yearly interest sums change by less than 1e-6 (at
// most 30 passes), then one final pass. Returns the number of passes run.
int iteriereZinsenUndSteuern(Arbeitsstand& st, const SteuerZahlungsSchritt& steuerZahlungen);

// P&L series from `zinsen` on. `steuerAufwand` fills the four tax series from the final sums.
void schliesseGuv(Arbeitsstand& st, const std::function<void(Arbeitsstand&)>& steuerAufwand);

// Receipts, payments, surplus and its running sum, with the interest of the final pass.
void schliesseLiquiditaet(Arbeitsstand& st);

} // namespace kwx
