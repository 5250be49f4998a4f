#pragma once

#include "core/json.h"
#include "core/plan_modell.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace kwx {

// A malformed plan document. `schluessel` names the key (path) that failed, for example
// "erloese[2].preis[5]".
class PlanLeseFehler : public std::runtime_error
{
public:
    PlanLeseFehler(std::string schluessel, const std::string& grund)
        : std::runtime_error(schluessel + ": " + grund), schluessel_(std::move(schluessel))
    {
    }
    const std::string& schluessel() const { return schluessel_; }

private:
    std::string schluessel_;
};

// Reads a plan document into a new model; throws PlanLeseFehler for a malformed document.
PlanModell lesePlan(const Json& dokument);
// The same for a document edited from `vorherDokument`, whose model `vorher` is: the typed lines of
// lines alike to the bit in both documents are taken from there.
// With `aenderung` (where `dokument` differs from `vorherDokument`), lists and lines it tells alike are
// taken over without comparing them.
PlanModell lesePlan(const Json& dokument, const Json& vorherDokument, const PlanModell& vorher,
                    const JsonAenderung* aenderung = nullptr);

// Readers of single values. `wert` may be null (missing and null are alike); `pfad` names the key
// for the error message.
double leseJsonZahl(const Json* wert, const std::string& pfad);
Reihe leseZahlenreihe(const Json* wert, const std::string& pfad);
std::optional<Datum> leseTag(const Json* wert, const std::string& pfad);

// Item readers; each takes one JSON object of its kind.
Zahlung leseZahlung(const Json& objekt, const std::string& pfad);
Foerderung leseFoerderung(const Json& objekt, const std::string& pfad);
Tilgungsdarlehen leseTilgungsdarlehen(const Json& objekt, const std::string& pfad);
Annuitaetenkredit leseAnnuitaetenkredit(const Json& objekt, const std::string& pfad);
ErloesPosition leseErloesPosition(const Json& objekt, const std::string& pfad, const std::string& gruppe = {},
                                  const std::string& kennung = {}, const Reihe& standardProvision = {});
KostenPosition leseKostenPosition(const Json& objekt, const std::string& pfad, const std::string& gruppe = {});
PersonalPosition lesePersonalPosition(const Json& objekt, const std::string& pfad);
Investition leseInvestition(const Json& objekt, const std::string& pfad);
ProvisionsEinstellung leseProvision(const Json& objekt, const std::string& pfad);
PrivatPosition lesePrivatPosition(const Json& objekt, const std::string& pfad);

// Lines with their sub-items: a line with a non-empty `unterpositionen` stands only through them.
template <typename T>
using PositionsLeser = std::function<T(const Json&, const std::string& pfad, const std::string& gruppe)>;
template <typename T>
GeteilteListe<T> lesePositionenMitUnterpositionen(const Json* wert, const std::string& pfad,
                                                   const PositionsLeser<T>& leser);

// Parses an ISO 8601 date or date-time; none when the text is no such date.
std::optional<Datum> leseDatum(const std::string& text);

// A web address split into its parts; `leseUri` gives none for a malformed text.
struct Uri
{
    std::string schema; // lower case, e.g. "https"
    std::string host;   // may be empty for "mailto:" and "file:"
    std::string text;   // the address as given
};
std::optional<Uri> leseUri(const std::string& text);

} // namespace kwx
