#pragma once

#include "calc/plan_ergebnis.h"
#include "calc/tabellen_zeile.h"
#include "core/json.h"
#include "core/szenario_abweichungen.h"
#include "core/szenario_overlay.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwx {

// The worst and best case of a plan (document key `szenarien`).
struct Szenarien
{
    SzenarioAbweichungen worst;
    SzenarioAbweichungen best;
};

// {"erloese", "sonstigeErtraege", "wareneinkauf", "fremdleistungen", "kosten", "personal"}.
Json abweichungenAlsJson(const SzenarioAbweichungen& abweichungen);
// Stored numbers over `vorgabe`; a value that is no object gives `vorgabe`. The cost map holds the
// seven categories, then the default's keys, then the stored ones, each once.
SzenarioAbweichungen abweichungenAusJson(const Json& wert, const SzenarioAbweichungen& vorgabe);

// The built-in defaults: -10 % / +10 % revenue, +20 % / -20 % every cost category, and so on.
const SzenarioAbweichungen& worstCaseVorgabe();
const SzenarioAbweichungen& bestCaseVorgabe();

// The field named by a category key: "erloese", "sonstigeErtraege", "wareneinkauf",
// "fremdleistungen", "personal", or "kosten." followed by a cost category.
double abweichungFuer(const SzenarioAbweichungen& abweichungen, std::string_view kategorieSchluessel);

// Signed percent with at most one decimal: "+10 %", "−12,5 %", "0 %".
std::string formatiereAbweichung(double anteil);

struct SzenarioKategorie
{
    std::string schluessel;  // "erloese", …, "kosten.raumkosten", …, "personal"
    std::string bezeichnung; // translated
};
// The categories a scenario can vary, cost categories only where the document has them.
std::vector<SzenarioKategorie> szenarioKategorien(const Plan& plan);
// Translated label of one of the seven cost categories; the key itself for any other.
std::string kostenKategorieBezeichnung(std::string_view kategorie);

// A value that is no object counts as an empty one; missing cases take the defaults.
Szenarien szenarienAusJson(const Json& wert);
Json szenarienAlsJson(const Szenarien& szenarien);

// A variant of the plan: same id and document, the given deviations and delay, nothing built yet.
PlanPtr planVariante(const Plan& plan, std::shared_ptr<const SzenarioAbweichungen> abweichungen,
                     int zahlungsverzugMonate);
PlanPtr planVariante(const Plan& plan, const SzenarioAbweichungen& abweichungen, int zahlungsverzugMonate);

// The what-if variant of the plan (or of its base plan), none while no what-if setting is active.
PlanPtr wasWaereWennPlan(const Plan& plan);

struct SzenarioVariante
{
    std::string bezeichnung; // translated
    PlanPtr plan;
};
// Worst, base and best case of the base plan, and the what-if case while it is active. `plan` must
// be held by a PlanPtr.
std::vector<SzenarioVariante> szenarioVarianten(const Plan& plan);

// One compared line: its yearly value in a variant.
struct SzenarioVergleichsPosition
{
    std::string bezeichnung; // translated
    std::function<double(const Plan& plan, int planJahr)> wert;
    ZeilenArt art = ZeilenArt::normal;
};
// The twelve compared lines, from revenue to the year-end balance.
std::vector<SzenarioVergleichsPosition> szenarioVergleichsPositionen();
// Per compared line that is not zero everywhere: a heading and one row per variant over the plan
// years.
std::vector<TabellenZeile> szenarioVergleichsZeilen(const Plan& plan);

} // namespace kwx
