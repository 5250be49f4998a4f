#pragma once

#include "calc/plan_ergebnis.h"
#include "core/json.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kwx {

// Severity of a finding; findings sort by this order.
enum class Stufe { kritisch, pruefen, hinweis };

// "Stufe." followed by the member name.
std::string stufeAlsText(Stufe stufe);

// One finding of the plausibility check.
struct Hinweis
{
    // Rule prefix and the numbers that triggered it: a checked finding whose numbers change gets a
    // new key and is open again.
    std::string schluessel;
    Stufe stufe = Stufe::hinweis;
    std::string titel; // translated
    std::string text;  // translated, placeholders filled

    friend bool operator==(const Hinweis&, const Hinweis&) = default;
};

// Every finding of the plan, critical ones first, then in rule order. Builds the result on first use.
std::vector<Hinweis> pruefePlan(const Plan& plan);

// The debt-service finding of plan year k (calendar year `jahr`) for coverage `deckung`: none
// while the coverage is undefined or at least 1.0.
std::optional<Hinweis> kapitaldienstHinweis(int k, int jahr, std::optional<double> deckung);

// The corporation form that ends a company name ("GmbH", "UG", …); none for "… & Co. KG" and the like.
std::optional<std::string> kapitalgesellschaftsEndung(const std::string& name);

// The keys stored under `plausibilitaetGeprueft`; entries that are no texts in their JSON text form.
std::set<std::string> gepruefteHinweise(const Json& dokument);
std::set<std::string> gepruefteHinweise(const Plan& plan);

// The edit that marks (or unmarks) one finding as checked: keeps only the stored keys that belong
// to `aktuelleSchluessel`, adds or removes `schluessel`, and stores the rest sorted, or removes the
// document key when none remain.
void schalteGeprueft(Json& dokument, const std::set<std::string>& aktuelleSchluessel,
                     const std::string& schluessel, bool geprueft);

} // namespace kwx
