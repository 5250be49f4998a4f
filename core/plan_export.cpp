/*
 * Turns a plan document into export text and back, and hands such text to the platform. Reading
 * narrows step by step, from byte order mark and structure through parsing, required keys and
 * version to the trial, and each step relies on the ones before it. Output is offered for sharing
 * first and reaches the save dialog only when sharing is reported as not possible.
 */
#include "core/plan_export.h"

#include "core/atomare_datei.h"
#include "core/plan.h"
#include "core/uebersetzung.h"

#include <memory>

namespace kwx {

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// The trial calculation allocates years x 12 months per series; a count no plan can have would
// only exhaust memory, so it fails like any other unreadable plan.
bool jahreUnmoeglich(const Json& dokument)
{
    // at() throws for a missing key; lesePlanDatei has already checked that "years" is there.
    const Json& jahre = dokument.at("years");
    if (!jahre.is_number()) return false; // lesePlan reports it
    const double j = jahre.get<double>();
    // The negated range also catches NaN, for which both comparisons are false. 100.5 passes, 0.5
    // and 101 do not.
    return !(j >= 1.0 && j < 101.0);
}

} // namespace

std::string exportText(const std::string& planId, const Json& dokument)
{
    Json datei = Json::object();
    datei["_format"] = "KWX Zentavo";
    datei["_version"] = 1;
    datei["_id"] = planId;
    for (const auto& [schluessel, wert] : dokument.items())
        datei[schluessel] = wert;
    return datei.dump(1);
}

Json lesePlanDatei(std::string_view text, const PlanDateiProbe& probe)
{
    if (text.starts_with(bom)) text.remove_prefix(bom.size());
    // The parser would skip a second mark; a text starting with U+FEFF is no JSON.
    if (text.starts_with(bom) || jsonAufbauFehler(text)) throw PlanFormatFehler("keine JSON-Datei");

    Json objekt;
    try {
        objekt = Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        throw PlanFormatFehler("keine JSON-Datei");
    }
    if (!objekt.is_object() || !objekt.contains("startDate") || !objekt.contains("years"))
        throw PlanFormatFehler("kein Plan");
    // A missing or non-numeric version is accepted; 1 passes and 1.5 is refused.
    if (const auto v = objekt.find("_version"); v != objekt.end() && v->is_number() && v->get<double>() > 1.0)
        throw PlanFormatFehler("neuere Version");

    // These keys belong to the file, not to the plan. Left in, a stored "_id" would overwrite the
    // plan's own id on the next export.
    objekt.erase("_format");
    objekt.erase("_version");
    objekt.erase("_id");
    if (jahreUnmoeglich(objekt)) throw PlanFormatFehler("unvollständiger Plan");

    // The trial takes shared ownership, so the document moves into a shared pointer without being
    // copied.
    auto dokument = std::make_shared<Json>(std::move(objekt));
    try {
        probe(dokument);
    } catch (...) {
        throw PlanFormatFehler("unvollständiger Plan");
    }
    // Moves the content out of the shared document, so a pointer the trial kept no longer sees the
    // plan.
    return std::move(*dokument);
}

std::string leseGewaehlteDatei(const std::string& pfad, std::size_t maxBytes)
{
    std::string fehler;
    std::optional<std::string> bytes = leseDateiText(pfadAusUtf8(pfad), maxBytes, &fehler);
    // The reader's own message wins; the general text with the path stands in when it left none.
    if (!bytes) throw std::runtime_error(fehler.empty() ? "Datei nicht lesbar: " + pfad : fehler);
    return std::move(*bytes);
}

std::string teilenErgebnisText(TeilenErgebnis ergebnis)
{
    switch (ergebnis) {
    case TeilenErgebnis::geteilt:
        return "TeilenErgebnis.geteilt";
    case TeilenErgebnis::abgebrochen:
        return "TeilenErgebnis.abgebrochen";
    case TeilenErgebnis::nichtMoeglich:
        break;
    }
    return "TeilenErgebnis.nichtMoeglich";
}

void teileOderSpeichere(const TeilenUmgebung& u, const std::string& bytes, const std::string& dateiName,
                        const std::string& erfolgsMeldung, const std::string& dialogTitel)
{
    // Asked anew at each use, because the screen may go away while the sharing or save dialog is
    // open.
    const auto aufBildschirm = [&] { return !u.nochAufBildschirm || u.nochAufBildschirm(); };
    const auto melde = [&](const std::string& text) {
        if (u.zeigeMeldung && aufBildschirm()) u.zeigeMeldung(text);
    };

    const TeilenErgebnis geteilt =
        u.teileDatei ? u.teileDatei(bytes, dateiName) : TeilenErgebnis::nichtMoeglich;
    if (geteilt == TeilenErgebnis::geteilt) {
        melde(erfolgsMeldung);
        return;
    }
    if (geteilt == TeilenErgebnis::abgebrochen || !aufBildschirm()) return;

    // Starts as failed, so a missing save dialog ends in the failure message instead of silence.
    SpeicherDialogErgebnis ergebnis = SpeicherDialogErgebnis::fehlgeschlagen;
    try {
        std::optional<std::string> ordner;
        if (u.standardSicherungsOrdner) {
            try {
                ordner = u.standardSicherungsOrdner();
            } catch (...) {
                ordner.reset(); // only changes the start folder
            }
        }
        // The request only points to bytes, which the caller keeps alive until this call returns.
        if (u.speicherDialog)
            ergebnis = u.speicherDialog(SpeicherDialogAnfrage{dialogTitel, dateiName, ordner, &bytes});
    } catch (...) {
        ergebnis = SpeicherDialogErgebnis::fehlgeschlagen;
    }
    if (ergebnis == SpeicherDialogErgebnis::gespeichert)
        melde(erfolgsMeldung);
    else if (ergebnis == SpeicherDialogErgebnis::fehlgeschlagen)
        melde(uebersetze("Die Datei konnte nicht gespeichert werden."));
}

void sicherePlanAlsDatei(const TeilenUmgebung& umgebung, const Plan& plan, const std::string& dateiName)
{
    // The text is built once, so sharing and the save dialog get identical bytes.
    const std::string bytes = exportText(plan.planId(), plan.dokument());
    teileOderSpeichere(umgebung, bytes, dateiName, uebersetze("Plan als Datei gesichert."),
                       uebersetze("Plan als Datei sichern"));
}

} // namespace kwx
