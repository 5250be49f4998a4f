#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QWidget;

// The dated payment lists of the financing page: own funds, start-up grant, other receipts and
// other payments, each {datum: "YYYY-MM-01", betrag} with at most one payment per month and kind.
namespace kwx {

// The most payments a kind takes from the add tile (existing ones stay editable).
inline constexpr int hoechstZahlungenJeArt = 16;

// The document keys of the four kinds, in the page's order of kinds.
inline constexpr const char* zahlungsArten[] = {"eigenmittel", "gruenderzuschuss", "sonstigeEinzahlungen",
                                                "sonstigeAuszahlungen"};

// Translated section title and help keys of a kind.
std::string zahlungsArtTitel(const std::string& art);
std::vector<std::string> zahlungsArtHilfe(const std::string& art);

// The list under `schluessel` of a document or entry; an empty list when there is none (also when
// `objekt` is no object).
const Json& listeVon(const Json& objekt, const std::string& schluessel);
// The `betrag` of a payment; 0 when it has no number there.
double betragVon(const Json& zahlung);
// The text under `schluessel` of an entry; empty when it has none there (absent, null or no text).
std::string textVon(const Json& eintrag, const char* schluessel);

// The month index of a stored date text; none for no text or a text that is no date.
std::optional<int> monatVonDatum(const Plan& plan, const Json& datum);

// A rate typed in percent as the stored fraction ("2,5" gives 0.025), without the binary noise of
// the division ("5,2" gives 0.052, not 0.052000000000000005).
double bruchteilAusProzent(std::string_view text);

// Orders a payment list by its `datum` texts (chronological for "YYYY-MM-01"); entries keep their
// order among equal dates.
void sortiereNachDatum(Json& liste);

// Applies a sheet's result to the free-form list under `schluessel`: the marker
// {"entfernen": true} removes the entry at `index`, else the result replaces it (or is appended
// when `index` is none). A missing list is created. Returns the list.
Json& wendeListenEintragAn(Json& dokument, const std::string& schluessel, std::optional<int> index,
                           const Json& ergebnis);

// Applies a payment sheet's result to the list `art` of the document: the marker
// {"entfernen": true} removes the entry at `index`, else the result replaces it (or is appended
// when `index` is none); then the list is sorted. A missing list is created.
void wendeZahlungAn(Json& dokument, const std::string& art, std::optional<int> index, const Json& ergebnis);

// The section of one kind: (start-up grant only: the calculator row), the payments, (start-up
// grant only: the surplus switch), the add tile. `seite` is the page, checked before a write.
QWidget* zahlungenAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                            const std::string& art);

// Opens the payment sheet for the payment at `index` of `art`, or a new one; writes the result
// when the sheet is applied while `seite` still exists.
QDialog* bearbeiteZahlung(const Kontext& kontext, QWidget* seite, const PlanPtr& plan, const std::string& art,
                          std::optional<int> index);

} // namespace kwx
