/*
 * Brings a plan file chosen by the user into the plan store, as a new plan, as a copy or in place
 * of a stored one. `ladePlanAusDatei` runs the whole path: choose, check the size, read, repair
 * the encoding, validate, look for a stored match, ask if there is one, then write. File dialog,
 * start folder and question come in as replaceable services, while the helpers that change the
 * store throw on failure. The exceptions from reading and storing are turned into messages there,
 * and null means that no plan was loaded.
 */
#include "shell/start/plan_datei_laden.h"

#include "calc/plan_datei.h"
#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/plan_export.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "core/qt/teilen_dialog.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "shell/bausteine/app_thema.h"
#include "shell/start/plan_karte.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace kwx {

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// A text shorter than the mark is fine: substr(0, 3) then gives just what is there, and the
// comparison fails.
std::string_view ohneBom(std::string_view text)
{
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

// Malformed sequences become U+FFFD instead of failing; the JSON content then decides.
std::string alsUtf8MitErsatz(const std::string& bytes)
{
    return kodiereUtf8(dekodiereUtf8(bytes));
}

// Refuses a file that is too big before reading it; other stat failures are left to the read.
void pruefeGroesse(const std::string& pfad)
{
    std::error_code fehler;
    const std::uintmax_t groesse = std::filesystem::file_size(pfadAusUtf8(pfad), fehler);
    // `fehler` has to be tested first: on failure file_size returns the largest possible value,
    // which would look like a file that is too big.
    if (!fehler && groesse > hoechsteImportGroesse) throw PlanFormatFehler("zu groß");
}

QPushButton* dialogKnopf(QDialog& dialog, const std::string& text, const char* schluessel, bool gefuellt,
                         int ergebnis)
{
    QPushButton* knopf = gefuellt ? gefuellterKnopf(QString::fromStdString(text), &dialog)
                                  : umrandeterKnopf(QString::fromStdString(text), &dialog);
    if (schluessel) knopf->setObjectName(QString::fromLatin1(schluessel));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then give an
    // answer nobody clicked.
    knopf->setAutoDefault(false);
    QObject::connect(knopf, &QPushButton::clicked, &dialog, [&dialog, ergebnis] { dialog.done(ergebnis); });
    return knopf;
}

} // namespace

// Looks for the stored plan this file belongs to, by `_id` first and by displayed name second. A
// file whose id is unknown to the store can therefore still match by name. Text that is not JSON,
// or not a JSON object, matches nothing and raises no parse error.
PlanPtr findeVorhandenenPlan(PlanSpeicher& speicher, std::string_view text)
{
    Json wert;
    try {
        wert = Json::parse(ohneBom(text));
    } catch (const Json::parse_error&) {
        return nullptr;
    }
    if (!wert.is_object()) return nullptr;
    const auto id = wert.find("_id");
    if (id != wert.end() && id->is_string())
        if (PlanPtr plan = speicher.planMitId(id->get<std::string>())) return plan;
    const auto name = wert.find("name");
    // A file without a text name ends here. It does not match stored plans that are merely
    // displayed as "Plan" for want of a name.
    if (name == wert.end() || !name->is_string()) return nullptr;
    // Plans of one name keep their store order in the sorted list, so the first match is the
    // first of that name in the store.
    for (const PlanPtr& plan : speicher.sichtbarePlaene())
        if (angezeigterPlanName(*plan) == name->get<std::string>()) return plan;
    return nullptr;
}

PlanPtr importierePlan(PlanSpeicher& speicher, std::string_view text)
{
    return speicher.fuegePlanHinzu(lesePlanDatei(text));
}

PlanPtr importiereAlsKopie(PlanSpeicher& speicher, std::string_view text)
{
    Json dokument = lesePlanDatei(text);
    // "Laden" becomes "Laden (Kopie)" in German; a document without a text name becomes "Plan
    // (Kopie)".
    dokument["name"] = planNameDesDokuments(dokument) + " (" + uebersetze("Kopie") + ")";
    return speicher.fuegePlanHinzu(std::move(dokument));
}

// Parses the text and checks the id before touching the store, so a bad file or an unknown plan
// changes nothing.
PlanPtr ersetzePlan(PlanSpeicher& speicher, std::string_view text, const std::string& planId)
{
    Json dokument = lesePlanDatei(text);
    if (!speicher.planMitId(planId)) throw std::out_of_range("Unbekannter Plan: " + planId);
    // Written first, so a failed write leaves the stored plan and its undo history as they were.
    speicher.speicherePlan(planId, dokument);
    // The outcome of the write is asked from the store and raised as PlanDateiFehler, the type
    // `ladePlanAusDatei` tells apart from an unreadable file.
    if (const auto fehler = speicher.speicherFehlerVon(planId)) throw PlanDateiFehler(*fehler);
    // The undo steps belong to the replaced document, so they go once the new one is written. The
    // document is moved only in the last call, because the write above still needed it.
    speicher.vergissVerlauf(planId);
    return speicher.setzePlan(planId, std::move(dokument));
}

// Three outcomes: true replaces the stored plan, false adds the file as a copy, and no value means
// cancelled.
std::optional<bool> fragePlanErsetzen(const Kontext& kontext, const std::string& name)
{
    QDialog dialog(kontext.fenster);
    dialog.setObjectName(QStringLiteral("plan_schon_vorhanden"));
    dialog.setWindowTitle(QString::fromStdString(uebersetze("Plan schon vorhanden")));
    dialog.setModal(true);
    auto* spalte = new QVBoxLayout(&dialog);
    spalte->setContentsMargins(24, 20, 24, 20);
    spalte->setSpacing(14);

    auto* titel = new QLabel(QString::fromStdString(uebersetze("Plan schon vorhanden")), &dialog);
    titel->setFont(themaSchrift(18, QFont::Bold));
    spalte->addWidget(titel);
    auto* text = new QLabel(QString::fromStdString(uebersetze(
                                "„{0}“ gibt es bereits in der App. Soll der vorhandene Plan durch die Datei "
                                "ersetzt werden, oder soll die Datei als Kopie daneben angelegt werden?",
                                {name})),
                            &dialog);
    text->setObjectName(QStringLiteral("import_frage"));
    text->setWordWrap(true);
    // The name comes from a file; as plain text, any markup in it is shown literally instead of
    // being rendered.
    text->setTextFormat(Qt::PlainText);
    spalte->addWidget(text);

    // 0 equals QDialog::Rejected, so Escape and closing the window count as cancelling. Keep the
    // value when adding answers.
    enum : int { abbrechen = 0, kopie = 1, ersetzen = 2 };
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(10);
    knoepfe->addWidget(dialogKnopf(dialog, uebersetze("Abbrechen"), "import_abbrechen", false, abbrechen));
    knoepfe->addWidget(dialogKnopf(dialog, uebersetze("Als Kopie anlegen"), "import_kopie", false, kopie));
    knoepfe->addWidget(dialogKnopf(dialog, uebersetze("Ersetzen"), "import_ersetzen", true, ersetzen));
    spalte->addLayout(knoepfe);

    switch (dialog.exec()) {
    case ersetzen:
        return true;
    case kopie:
        return false;
    default:
        return std::nullopt;
    }
}

DateiLadenDienste standardDateiLadenDienste(const Kontext& kontext)
{
    DateiLadenDienste d;
    // A guarded pointer, so the dialog opens without a parent if the window is gone by the time
    // the service is called.
    const QPointer<QWidget> fenster = kontext.fenster;
    d.waehleDatei = [fenster](const std::string& titel,
                              const std::optional<std::string>& startOrdner) -> std::optional<std::string> {
        const QString pfad =
            QFileDialog::getOpenFileName(fenster.data(), QString::fromStdString(titel),
                                         QString::fromStdString(dialogStartOrdner(startOrdner)));
        // Qt returns an empty string when the user cancels.
        if (pfad.isEmpty()) return std::nullopt;
        return pfad.toStdString();
    };
    d.standardSicherungsOrdner = [] { return kwx::standardSicherungsOrdner(); };
    // Holds its own copy of the context, as the service may be called after this function has
    // returned.
    d.frageErsetzen = [kontext](const std::string& name) { return fragePlanErsetzen(kontext, name); };
    return d;
}

PlanPtr ladePlanAusDatei(const Kontext& kontext)
{
    return ladePlanAusDatei(kontext, standardDateiLadenDienste(kontext));
}

PlanPtr ladePlanAusDatei(const Kontext& kontext, const DateiLadenDienste& dienste)
{
    // The import belongs to the element of the context; a context without one has no screen to lose.
    const bool hatElement = !kontext.element.isNull();
    // The guarded pointer reads null both for a context that had no element and for an element
    // destroyed since; `hatElement`, taken beforehand, tells the two apart.
    const QPointer<QWidget> element = kontext.element;
    const auto nochDa = [&] { return !hatElement || !element.isNull(); };
    const auto melde = [&](const std::string& text) {
        if (nochDa()) zeigeMeldung(kontext, text);
    };

    PlanSpeicher& speicher = planSpeicherVon(kontext);

    std::optional<std::string> pfad;
    try {
        // The start folder is optional: with an empty service the dialog gets no suggestion. The
        // other two services are called without such a test.
        const std::optional<std::string> start =
            dienste.standardSicherungsOrdner ? dienste.standardSicherungsOrdner() : std::nullopt;
        pfad = dienste.waehleDatei(uebersetze("Plan aus Datei laden"), start);
    } catch (...) {
        melde(uebersetze("Die Datei konnte nicht gelesen werden."));
        return nullptr;
    }
    if (!pfad) return nullptr;

    try {
        pruefeGroesse(*pfad);
        // The limit is passed on to the read as well, since the check before it lets a file
        // through whose size could not be determined.
        const std::string bytes = leseGewaehlteDatei(*pfad, static_cast<std::size_t>(hoechsteImportGroesse));
        if (bytes.empty()) {
            melde(uebersetze(
                "Die Datei ist leer (0 Byte) und wurde offenbar unvollständig gespeichert. Bitte lade "
                "eine andere Sicherung."));
            return nullptr;
        }
        const std::string text = alsUtf8MitErsatz(bytes);
        // Only validates; the result is dropped and the import functions parse again. Failing here
        // spares the user the question about replacing a plan when the file is no plan at all.
        lesePlanDatei(text);

        PlanPtr ergebnis;
        if (const PlanPtr vorhanden = findeVorhandenenPlan(speicher, text)) {
            if (!nochDa()) return nullptr;
            // The id is noted before the question, because the dialog runs an event loop in which
            // the store may change. `ersetzePlan` looks the id up again.
            const std::string id = vorhanden->planId();
            const std::optional<bool> ersetzen = dienste.frageErsetzen(angezeigterPlanName(*vorhanden));
            if (!ersetzen) return nullptr;
            ergebnis = *ersetzen ? ersetzePlan(speicher, text, id) : importiereAlsKopie(speicher, text);
        } else {
            ergebnis = importierePlan(speicher, text);
        }
        melde(uebersetze("„{0}“ wurde geladen.", {angezeigterPlanName(*ergebnis)}));
        return ergebnis;
    } catch (const PlanDateiFehler& e) {
        // The file was a plan; the device could not keep it, or it is more than a plan file may hold.
        // The store shows its save-failure band.
        if (std::string_view(e.what()).starts_with(planZuGrossFehler))
            melde(uebersetze("Der Plan ist zu groß, um gespeichert zu werden (mehr als 8 MB). Er wurde nicht "
                             "geladen."));
        else
            melde(uebersetze("Der Plan konnte auf diesem Gerät nicht gespeichert werden."));
    } catch (...) {
        melde(uebersetze("Diese Datei ist kein Plan aus KWX Zentavo."));
    }
    return nullptr;
}

} // namespace kwx
