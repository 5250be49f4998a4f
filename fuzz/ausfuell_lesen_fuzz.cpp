// Reading a filled-in workbook and applying it to a plan must end in the plan or in an ImportFehler;
// any other exception, a crash, a hang or runaway memory is a finding.
#include "workbooks/ausfuell_lesen.h"
#include "workbooks/ausfuell_uebertragen.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Parsed once and kept for later inputs, so callers must work on a copy. `menge` of "A" holds 36
// values, twelve for each of the 3 years.
const kwx::Json& plan()
{
    static const kwx::Json d = kwx::Json::parse(R"({"name":"F","startDate":"2026-04-01","years":3,
      "ustPflicht":true,"erloese":[{"name":"A","menge":[1,2,3,4,5,6,7,8,9,10,11,12,1,2,3,4,5,6,7,8,9,10,11,12,
      1,2,3,4,5,6,7,8,9,10,11,12],"preis":[2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2],
      "unterpositionen":[{"name":"B","menge":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]}],
      "kosten":{"raumkosten":[{"name":"M","betrag":[5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5]}]},
      "personal":[{"name":"P","anzahl":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}],
      "investitionen":[{"name":"PC","datum":"2026-05-01","nettopreis":900}]})");
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    try {
        const kwx::AusfuellMappe mappe =
            kwx::leseAusfuellhilfe(std::string_view(reinterpret_cast<const char*>(daten), groesse));
        // Runs the typed readers on each cell whatever it holds, so text also meets the number
        // readers. The value goes unused because the readers find it again by key and column.
        for (const auto& [schluessel, zellen] : mappe.werte)
            for (const auto& [spalte, wert] : zellen) {
                (void)wert;
                // An ImportFehler ends the readers for this cell only, and the loop goes on with
                // the next.
                try {
                    kwx::leseZahl(mappe, schluessel, spalte);
                    kwx::leseSatz(mappe, schluessel, spalte, 20.0);
                    kwx::leseGanzzahl(mappe, schluessel, spalte);
                    kwx::leseJaNein(mappe, schluessel, spalte);
                    kwx::leseText(mappe, schluessel, spalte);
                } catch (const kwx::ImportFehler&) {
                }
            }
        // Applying the values changes the document, so each input starts from a fresh copy.
        kwx::Json d = plan();
        // Has its own handler so that the company data is still read after the transfer is
        // refused.
        try {
            kwx::uebertrageAusfuellwerte(d, mappe);
        } catch (const kwx::ImportFehler&) {
        }
        try {
            kwx::leseUnternehmensdaten(mappe);
        } catch (const kwx::ImportFehler&) {
        }
    } catch (const kwx::ImportFehler&) {
    }
    return 0;
}
