/*
 * Finds the display label for an operating-cost key by exact comparison.
 */
#include "calc/kosten_kategorien.h"

#include "core/uebersetzung.h"

namespace kwx {

// A new category needs a branch here as well as its place in kostenKategorienReihenfolge, because
// kostenStruktur uses the label without testing for nullopt.
std::optional<std::string> kostenKategorieLabel(std::string_view k)
{
    if (k == "raumkosten") return uebersetze("Raumkosten");
    if (k == "fahrzeugkosten") return uebersetze("Fahrzeug- und Reisekosten");
    if (k == "kommunikation") return uebersetze("Kommunikation, Marketing, Büro");
    if (k == "versicherungen") return uebersetze("Versicherungen und Beiträge");
    if (k == "reparatur") return uebersetze("Wartung und Reparaturen");
    if (k == "warenabgabe") return uebersetze("Lager und Versand");
    if (k == "sonstigeKosten") return uebersetze("Sonstige Kosten");
    return std::nullopt;
}

} // namespace kwx
