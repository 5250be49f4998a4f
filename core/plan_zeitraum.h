#pragma once

#include "core/datum.h"
#include "core/json.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwx {

// A new duration outside the allowed range; the message is shown as it is.
class LaufzeitFehler : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// What shortening a plan would remove (see vorschauKuerzung). All zero when nothing goes.
struct KuerzungsFolgen
{
    int geloeschteMonate = 0;
    int betroffenePositionen = 0;
    int entfernteZahlungen = 0;
    int geleerteDarlehen = 0;
    int entfernteSteuerbescheide = 0;

    bool operator==(const KuerzungsFolgen&) const = default;
};

// The three period changes. Each checks the duration and `years` first and leaves the document
// untouched when it throws: LaufzeitFehler for a duration out of range, PlanLeseFehler for a
// malformed `years`, loan amount or growth rate.

// Shortens the document in place to `jahre` years (4 <= jahre < years); returns the number of
// loans it cleared because they pay out after the new plan end.
int kuerzePlanDokument(Json& dokument, int jahre);

// The consequences of kuerzePlanDokument(dokument, jahre) without changing the document.
KuerzungsFolgen vorschauKuerzung(const Json& dokument, int jahre);

// Extends the document in place to `jahre` years (years < jahre <= 14). New months repeat the
// last December value, grown per year by the section's rate in `steigerungJeBereich` (for price,
// amount and salary series) or else by the line's own `steigerung`, rounded to cents.
void verlaengerePlanDokument(Json& dokument, int jahre,
                             const std::map<std::string, double>& steigerungJeBereich = {});

// A copy of the document whose start is moved to the month of `neuerStart`; every series, date,
// payment, tax assessment and `inflationAbJahr` keeps its distance to the start.
Json verschiebeStart(const Json& dokument, const Datum& neuerStart);

// Helpers of the changes above, exposed for their callers and tests.

// 31 December of the last plan year; none when `startDate` is no readable date.
std::optional<Datum> planEnde(const Json& dokument);
// "YYYY-MM-DD".
std::string datumText(const Datum& datum);
// True when the value is a readable date text after the cut-off date.
bool datumNachStichtag(const Json& wert, const Datum& stichtag);
// The document's arrays of dated entries (own funds, grant, other in- and outflows, investments,
// then the payments of each funding entry); pointers into the document itself.
std::vector<Json*> zahlungsListen(Json& dokument);
void kuerzeReihen(Json& knoten, std::size_t alteLaenge, std::size_t neueLaenge);
void verschiebeSteuerbescheide(Json& dokument, int monate, const Datum& planEnde);
int zaehleBetroffeneZeilen(const Json& knoten, std::size_t alteLaenge, std::size_t neueLaenge);
void verschiebeReihen(Json& knoten, std::size_t laenge, int monate);
void verschiebeDaten(Json& knoten, int monate);

} // namespace kwx
