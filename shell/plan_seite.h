#pragma once

#include "core/qt/symbole.h"

#include <QColor>
#include <QIcon>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

// The sixteen pages of an open plan, in navigation order. `export_` is the page "export" (the
// word is a keyword).
enum class PlanSeite {
    ueberblick,
    eingaben,
    unternehmen,
    erloese,
    wareneinsatz,
    kosten,
    personal,
    investitionen,
    finanzierung,
    privat,
    auswertung,
    guv,
    liquiditaet,
    szenarien,
    plausibilitaet,
    export_
};

// The plan view's page switch, handed to pages that link to other pages.
using OeffneSeite = std::function<void(PlanSeite)>;

inline constexpr std::array<PlanSeite, 16> allePlanSeiten = {
    PlanSeite::ueberblick,   PlanSeite::eingaben,  PlanSeite::unternehmen,    PlanSeite::erloese,
    PlanSeite::wareneinsatz, PlanSeite::kosten,    PlanSeite::personal,       PlanSeite::investitionen,
    PlanSeite::finanzierung, PlanSeite::privat,    PlanSeite::auswertung,     PlanSeite::guv,
    PlanSeite::liquiditaet,  PlanSeite::szenarien, PlanSeite::plausibilitaet, PlanSeite::export_};

// The member name as the setting "zuletzt_geoeffnet" stores it ("export" for `export_`).
std::string_view planSeitenName(PlanSeite seite);
// "PlanSeite." followed by the member name.
std::string planSeiteAlsText(PlanSeite seite);
// The page of a member name; none for any other text.
std::optional<PlanSeite> planSeiteAusName(std::string_view name);

// The page's label, translated.
std::string planSeitenLabel(PlanSeite seite);

// The group of a page: `eingaben` for the eight input pages, `auswertung` for the four result
// pages, the page itself for the four groups.
PlanSeite bereichDerSeite(PlanSeite seite);
inline bool liegtInGruppe(PlanSeite seite)
{
    return bereichDerSeite(seite) != seite;
}

// Whether the page computes with the active what-if settings (the plan's what-if variant).
bool nutztWasWaereWenn(PlanSeite seite);

// The page's glyph in the icon set, and its icon drawn in `farbe`.
Symbol planSeitenSymbol(PlanSeite seite);
QIcon planSeitenIcon(PlanSeite seite, const QColor& farbe, int groesse = 18);

} // namespace kwx
