#pragma once

#include "core/json.h"
#include "core/plan.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kwx {

// Brings a stored plan document up to date in place and returns a new `Plan` for it (no deviation
// set, no delay): template names follow the current UI language, `privatUebernehmen` is filled in,
// and the commission, funding and season migrations run. Every step is idempotent. The caller
// records the UI language for the plan and puts the plan into its store. Throws for a value of the
// wrong JSON type where a step must read it; the document may then be partly migrated.
// `vorher`, when given, is a document that went through these steps and from which `dokument` was
// edited: lines that encode as there are already filled and are not filled again.
// `aenderung`, when given with `vorher`, tells where `dokument` differs from it, and `vorher` went
// through these steps under the current UI language: only the entries that differ are localised and
// filled again. It is then widened to what the steps themselves changed.
PlanPtr oeffnePlanEintrag(const std::string& planId, std::shared_ptr<Json> dokument,
                          const std::vector<Json>& vorlagen, const Json* vorher = nullptr,
                          JsonAenderung* aenderung = nullptr);

// Names still as in the template (in any language) become the current language's form. Walks the
// document and the template in parallel; only `name` entries change.
void lokalisiereUebernommeneNamen(Json& knoten, const Json& vorlage);
// The same for only the members and entries of a document that `aenderung` tells changed; the rest
// must have been localised before.
void lokalisiereUebernommeneNamen(Json& dokument, const Json& vorlage, const JsonAenderung& aenderung);

// Translation key of a template name and its trailing number: "Mitarbeiter 3" gives
// ("Mitarbeiter {0}", "3") when only the placeholder form is a source text.
std::pair<std::string, std::optional<std::string>> zerlegeNummeriertenName(const std::string& text);
// The text and every translation of the key with the number filled in, trimmed.
std::set<std::string> sprachVarianten(const std::string& text, const std::string& schluessel,
                                      const std::optional<std::string>& nummer);
// The current language's form of a template name, numbered names included.
std::string uebersetzeName(const std::string& text);

// Adds `privatUebernehmen` when missing: true when a personal item has a monthly amount.
void ergaenzePrivatUebernehmen(Json& dokument);
// Older documents flag commission lines by `provisionspflichtig` or a marker in the name; this
// gives every such revenue line its own rate series.
void migriereProvision(Json& dokument);
// Adds `foerdermittel`; a corporation's start-up grant moves there as one funding entry.
void migriereFoerdermittel(Json& dokument);
// Lines with `saison` s repeat the monthly values of plan year s in every later year, grown once
// more per year by the line's rate for that series and rounded to cents.
// Lines equal to their line in `vorher` (a filled document of the same length) are left as they are:
// filling a filled line changes nothing.
// With `aenderung` (where `dokument` differs from `vorher`), lines it tells alike are not compared.
void fortschreibenSaison(Json& dokument, const Json* vorher = nullptr,
                         const JsonAenderung* aenderung = nullptr);

} // namespace kwx
