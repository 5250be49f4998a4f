#pragma once

#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"
#include "reports/bericht.h"
#include "reports/pdf_dokument.h"

#include <functional>
#include <string>
#include <vector>

namespace kwx {

// Page header of the multi-page parts: logo, "Finanzplan <name>", the what-if mark, the period;
// then a rule.
pdf::ElementPtr berichtKopfzeile(const BerichtKontext& kontext);
// Page footer: currency and creation date, "Seite x von y".
pdf::ElementPtr berichtFusszeile(const BerichtKontext& kontext, const pdf::SeitenKontext& seite);
// The explanations: heading and one justified paragraph per line, an 8 pt gap per empty line.
std::vector<pdf::ElementPtr> seiteErlaeuterungen(const BerichtKontext& kontext);

using ZeilenQuelle = std::function<std::vector<TabellenZeile>(const Plan&, const std::vector<Zeitraum>&)>;
// Appends a P&L, liquidity or loan section to the context's flow: one table over the shown years,
// or in month display one page per shown plan year. Nothing at all when the source has no rows.
void fuegeJahresTabellenHinzu(BerichtKontext& kontext, const std::string& titel, const ZeilenQuelle& quelle);

} // namespace kwx
