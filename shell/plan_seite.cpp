/*
 * Maps each plan page to its fixed properties: name, group, translated label, what-if use and
 * icon. Name and group come from one constant table indexed by the enum value, and the name lookup
 * runs back through that same table, so both directions agree. Label, symbol and what-if use are
 * chosen by separate switches, so a new page has to be entered in each of them as well as in the
 * table. Nothing here changes state after the table is set up.
 */
#include "shell/plan_seite.h"

#include "core/uebersetzung.h"

namespace kwx {

namespace {

struct SeitenDaten
{
    // Views a string literal, so it stays valid for the whole run and can be handed out without a
    // copy.
    std::string_view name;
    PlanSeite bereich;
};

// The rows must stand in the order of the enumerators, because the enum value is the index and
// nothing compares the two. For example, `guv` has the value 11 and reads row 11, {"guv",
// auswertung}. A row out of place would give pages the wrong name and group.
const SeitenDaten& daten(PlanSeite seite)
{
    static const std::array<SeitenDaten, 16> tabelle = {{
        {"ueberblick", PlanSeite::ueberblick},
        {"eingaben", PlanSeite::eingaben},
        {"unternehmen", PlanSeite::eingaben},
        {"erloese", PlanSeite::eingaben},
        {"wareneinsatz", PlanSeite::eingaben},
        {"kosten", PlanSeite::eingaben},
        {"personal", PlanSeite::eingaben},
        {"investitionen", PlanSeite::eingaben},
        {"finanzierung", PlanSeite::eingaben},
        {"privat", PlanSeite::eingaben},
        {"auswertung", PlanSeite::auswertung},
        {"guv", PlanSeite::auswertung},
        {"liquiditaet", PlanSeite::auswertung},
        {"szenarien", PlanSeite::auswertung},
        {"plausibilitaet", PlanSeite::auswertung},
        {"export", PlanSeite::export_},
    }};
    return tabelle[static_cast<std::size_t>(seite)];
}

} // namespace

std::string_view planSeitenName(PlanSeite seite)
{
    return daten(seite).name;
}

std::string planSeiteAlsText(PlanSeite seite)
{
    return "PlanSeite." + std::string(planSeitenName(seite));
}

// Compares exactly, including case: "export" gives `export_`, while "export_", "Export" and
// "PlanSeite.export" give none. Changing a name in the table makes a stored setting with the old
// name unreadable.
std::optional<PlanSeite> planSeiteAusName(std::string_view name)
{
    for (PlanSeite s : allePlanSeiten)
        if (planSeitenName(s) == name) return s;
    return std::nullopt;
}

std::string planSeitenLabel(PlanSeite seite)
{
    switch (seite) {
    case PlanSeite::ueberblick:
        return uebersetze("Überblick");
    case PlanSeite::eingaben:
        return uebersetze("Eingaben");
    case PlanSeite::unternehmen:
        return uebersetze("Unternehmen und Steuern");
    case PlanSeite::erloese:
        return uebersetze("Erlöse");
    case PlanSeite::wareneinsatz:
        return uebersetze("Wareneinsatz");
    case PlanSeite::kosten:
        return uebersetze("Betriebliche Kosten");
    case PlanSeite::personal:
        return uebersetze("Personal");
    case PlanSeite::investitionen:
        return uebersetze("Investitionen");
    case PlanSeite::finanzierung:
        return uebersetze("Finanzierung");
    case PlanSeite::privat:
        return uebersetze("Persönliche Kosten");
    case PlanSeite::auswertung:
        return uebersetze("Auswertung");
    case PlanSeite::guv:
        return uebersetze("Gewinn- und Verlustrechnung");
    case PlanSeite::liquiditaet:
        return uebersetze("Liquiditätsplan");
    case PlanSeite::szenarien:
        return uebersetze("Planungsszenarien");
    case PlanSeite::plausibilitaet:
        return uebersetze("Plausibilitätsprüfung");
    case PlanSeite::export_:
        return uebersetze("Export");
    }
    // Reached only for a value outside the enumerators. Without a `default`, compilers can warn
    // when a page has no case.
    return {};
}

PlanSeite bereichDerSeite(PlanSeite seite)
{
    return daten(seite).bereich;
}

// Cannot be derived from the group: `szenarien` and `plausibilitaet` belong to `auswertung` but
// give false here.
bool nutztWasWaereWenn(PlanSeite seite)
{
    switch (seite) {
    case PlanSeite::ueberblick:
    case PlanSeite::auswertung:
    case PlanSeite::guv:
    case PlanSeite::liquiditaet:
    case PlanSeite::export_:
        return true;
    // A page added later lands here silently unless it is listed above.
    default:
        return false;
    }
}

Symbol planSeitenSymbol(PlanSeite seite)
{
    switch (seite) {
    case PlanSeite::ueberblick:
        return Symbol::dashboard;
    case PlanSeite::eingaben:
        return Symbol::stift;
    case PlanSeite::unternehmen:
        return Symbol::buero;
    case PlanSeite::erloese:
        return Symbol::geldscheine;
    case PlanSeite::wareneinsatz:
        return Symbol::lagerkiste;
    case PlanSeite::kosten:
        return Symbol::laden;
    case PlanSeite::personal:
        return Symbol::gruppe;
    case PlanSeite::investitionen:
        return Symbol::maschine;
    case PlanSeite::finanzierung:
        return Symbol::sparschwein;
    case PlanSeite::privat:
        return Symbol::person;
    case PlanSeite::auswertung:
        return Symbol::balkendiagramm;
    case PlanSeite::guv:
        return Symbol::beleg;
    case PlanSeite::liquiditaet:
        return Symbol::bank;
    case PlanSeite::szenarien:
        return Symbol::abzweig;
    case PlanSeite::plausibilitaet:
        return Symbol::checkliste;
    case PlanSeite::export_:
        return Symbol::teilen;
    }
    return Symbol::dashboard;
}

QIcon planSeitenIcon(PlanSeite seite, const QColor& farbe, int groesse)
{
    return symbolIcon(planSeitenSymbol(seite), farbe, groesse);
}

} // namespace kwx
