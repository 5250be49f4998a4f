/*
 * Exports fill-in Excel workbooks and brings filled-in ones back, either into an existing plan or
 * as a new one. Both imports run in the same order: pick and read the file, transfer the values
 * into a separate document, compute that once, and only then touch the store. Dialogs, date and
 * sharing come in through the service struct, so the overloads without it just supply the standard
 * set. Because dialogs run an event loop in which the page can be destroyed, the actions ask again
 * after each one whether their screen still exists and otherwise end silently.
 */
#include "workbooks/qt/ausfuell_aktionen.h"

#include "calc/plan_ergebnis.h"
#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/import_grenze.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "core/qt/teilen_dialog.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/karte.h"
#include "workbooks/ausfuell_hilfe.h"
#include "workbooks/ausfuell_uebertragen.h"
#include "workbooks/qt/karten_teile.h"

#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#include <exception>
#include <filesystem>
#include <memory>

namespace kwx {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The screen of an action: it counts as gone once the context's element is destroyed; a context
// without an element has no screen to lose.
struct Bildschirm
{
    // Whether there was an element is recorded at construction, because a null QPointer later
    // could mean either "never had one" or "destroyed since". Create this before opening any
    // dialog.
    explicit Bildschirm(const Kontext& k) : kontext(k), hatElement(!k.element.isNull()), element(k.element) {}
    bool da() const { return !hatElement || !element.isNull(); }
    void melde(const std::string& text) const
    {
        // A message for a vanished screen is dropped, so error paths can call this without
        // checking da() first.
        if (da()) zeigeMeldung(kontext, text);
    }
    Kontext kontext;
    bool hatElement;
    QPointer<QWidget> element;
};

std::string gelesenFehler()
{
    return uebersetze("Die Datei konnte nicht gelesen werden.");
}

// Both the empty workbook and the plan made from a workbook start from this template, so their
// names are localised in the same way.
Json lokalisierteVorlage()
{
    Json vorlage = ladeAssetJson("assets/vorlage.json");
    lokalisiereVorlagenNamen(vorlage);
    return vorlage;
}

// Builds the trial plan and computes it once, so a workbook that breaks the calculation is refused
// before anything changes; the store's migrations run as for any opened plan.
void pruefeBerechnung(PlanSpeicher& speicher, const Json& dokument)
{
    // Works on a copy, so the caller's document stays as it was. The result is discarded; what
    // counts is that a failing calculation throws here, into the caller's catch blocks.
    const PlanPtr pruefung =
        speicher.oeffnePlanEintrag("pruefung", std::make_shared<Json>(kopieJson(dokument)));
    (void)pruefung->ergebnis();
}

// An injected `teilen` wins. The standard services leave it unset, so normal runs take the
// fallback, whose messages go through the same context.
TeilenUmgebung teilenFuer(const Kontext& kontext, const AusfuellDienste& dienste)
{
    if (dienste.teilen) return dienste.teilen();
    return teilenUmgebungFuer(kontext.element,
                              [kontext](const std::string& text) { zeigeMeldung(kontext, text); });
}

// Buttons side by side, one below the other when the width does not suffice for both.
class UmbrechendeKnoepfe : public QWidget
{
  public:
    UmbrechendeKnoepfe()
    {
        reihe_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
        reihe_->setContentsMargins(0, 0, 0, 0);
        reihe_->setSpacing(8);
        // The row must be able to get narrower than both buttons side by side.
        reihe_->setSizeConstraint(QLayout::SetNoConstraint);
    }
    void fuegeHinzu(QPushButton* knopf) { reihe_->addWidget(knopf); }
    // As narrow as the widest button; the buttons then stand one below the other.
    QSize minimumSizeHint() const override
    {
        // Takes the maximum per dimension: buttons of 150x30 and 180x32 give 180x32. The height
        // covers a single row only; resizeEvent sets the real minimum height for the stacked case.
        QSize s(0, 0);
        for (int i = 0; i < reihe_->count(); ++i)
            if (QWidget* w = reihe_->itemAt(i)->widget()) s = s.expandedTo(w->minimumSizeHint());
        return s;
    }

  protected:
    // Chooses the direction from the new width. With preferred button widths of 150 and 180 the
    // row needs 150 + 180 + 8 = 338 pixels: at 338 they stand side by side, at 337 one below the
    // other.
    void resizeEvent(QResizeEvent* ereignis) override
    {
        int noetig = 0;
        for (int i = 0; i < reihe_->count(); ++i)
            if (QWidget* w = reihe_->itemAt(i)->widget()) noetig += w->sizeHint().width();
        // One gap fewer than there are buttons; the max keeps an empty row at 0 instead of -8.
        noetig += 8 * std::max(0, reihe_->count() - 1);
        const bool nebeneinander = width() >= noetig;
        reihe_->setDirection(nebeneinander ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        reihe_->setSpacing(nebeneinander ? 8 : 4);
        // Must follow the direction and spacing changes, since the layout's minimum depends on
        // both. It makes the surrounding layout reserve the height of two rows when the buttons
        // are stacked.
        setMinimumHeight(reihe_->minimumSize().height());
        QWidget::resizeEvent(ereignis);
    }

  private:
    QBoxLayout* reihe_;
};

} // namespace

AusfuellDienste standardAusfuellDienste(const Kontext& kontext)
{
    AusfuellDienste d;
    // Held weakly, because the services may be used after the window is gone; the file dialog then
    // opens without a parent instead of on a dangling pointer.
    const QPointer<QWidget> fenster = kontext.fenster;
    d.waehleDatei = [fenster](const std::string& titel,
                              const std::optional<std::string>& startOrdner) -> std::optional<std::string> {
        const QString pfad =
            QFileDialog::getOpenFileName(fenster.data(), q(titel), q(dialogStartOrdner(startOrdner)),
                                         QStringLiteral("Excel (*.xlsx);;* (*)"));
        if (pfad.isEmpty()) return std::nullopt;
        // toStdString yields UTF-8, which is what pfadAusUtf8 expects when waehleAusfuellhilfe
        // checks the file size.
        return pfad.toStdString();
    };
    d.standardSicherungsOrdner = [] { return kwx::standardSicherungsOrdner(); };
    d.bestaetige = [kontext](const std::string& name, bool anderer) {
        return bestaetigeUebernahmeDialog(kontext, name, anderer);
    };
    d.heute = [] {
        const QDate h = QDate::currentDate();
        return Datum{h.year(), h.month(), h.day()};
    };
    return d;
}

void zeigeMeldungMitHinweisen(const Kontext& kontext, const std::string& text,
                              const std::vector<std::string>& hinweise)
{
    std::string t = text;
    for (const auto& h : hinweise)
        t += "\n" + h;
    zeigeMeldung(kontext, t);
}

void speichereAusfuellhilfe(const Kontext& kontext, const PlanPtr& plan, const AusfuellDienste& dienste)
{
    if (!plan) return;
    // The builder lambda holds `plan` by reference, so it may only run during this call. The third
    // text is the log or error label for a failed creation, not something to translate.
    speichereExcelDatei(
        teilenFuer(kontext, dienste),
        [&plan] {
            // The plan's id goes into the workbook builder; on import, uebernimmAusfuellhilfe
            // compares the workbook's id with the target plan to warn about a mix-up.
            return erstelleAusfuellhilfe(plan->dokument(), false, waehrungDesPlans(*plan), plan->planId());
        },
        DateiAblage::dateiNameFuerPlan(plan->planId(), plan->planName()) + " - " +
            uebersetze("Ausfuell-Hilfe") + ".xlsx",
        "Ausfüll-Hilfe: Erstellen fehlgeschlagen");
}

void speichereLeereAusfuellhilfeMappe(const Kontext& kontext)
{
    speichereLeereAusfuellhilfeMappe(kontext, standardAusfuellDienste(kontext));
}

// Builds a throwaway plan from the template and exports that; nothing is added to the store.
void speichereLeereAusfuellhilfeMappe(const Kontext& kontext, const AusfuellDienste& dienste)
{
    const Bildschirm bildschirm(kontext);
    std::string bytes;
    try {
        const Datum heute = dienste.heute ? dienste.heute() : Datum{};
        NeuerPlanAngaben a;
        a.name = uebersetze("Mein Unternehmen");
        // The plan starts on the first day of the month after today. Counting in absolute months
        // carries over the year end: any day in December gives 1 January of the next year.
        a.start = Datum::ausAbsolutemMonat(heute.absoluterMonat() + 1);
        a.start.tag = 1;
        a.jahre = 5;
        a.kapitalgesellschaft = true;
        a.ustPflicht = true;
        a.istVersteuerung = false;
        const Json dokument = neuerPlanAusVorlage(lokalisierteVorlage(), a);
        if (!bildschirm.da()) return;
        bytes = erstelleAusfuellhilfe(dokument, true);
    } catch (const std::exception& e) {
        protokolliere("Ausfüll-Hilfe: Erstellen fehlgeschlagen", e.what());
        bildschirm.melde(uebersetze("Die Excel-Datei konnte nicht erstellt werden."));
        return;
    }
    bieteExcelDatei(teilenFuer(kontext, dienste), bytes,
                    "KWX ZK - " + uebersetze("Ausfuell-Hilfe") + ".xlsx");
}

// Nothing is returned both on cancelling and after an error, but only errors show a message.
// Callers therefore just stop and must not report again.
std::optional<AusfuellMappe> waehleAusfuellhilfe(const Kontext& kontext, const AusfuellDienste& dienste)
{
    const Bildschirm bildschirm(kontext);
    std::optional<std::string> pfad;
    try {
        const auto start =
            dienste.standardSicherungsOrdner ? dienste.standardSicherungsOrdner() : std::nullopt;
        pfad = dienste.waehleDatei(uebersetze("Excel-Ausfüll-Hilfe einlesen"), start);
    } catch (...) {
        // Catches everything, since the dialog is a replaceable function: one that is unset throws
        // std::bad_function_call and ends here too.
        bildschirm.melde(gelesenFehler());
        return std::nullopt;
    }
    if (!pfad || !bildschirm.da()) return std::nullopt;
    try {
        // Refused before reading, so a huge file is never loaded.
        std::error_code fehler;
        // The error_code overload does not throw. If the size cannot be determined, the check is
        // skipped and the same limit passed to leseGewaehlteDatei still applies. A file of exactly
        // the limit is accepted.
        const auto groesse = std::filesystem::file_size(pfadAusUtf8(*pfad), fehler);
        if (!fehler && groesse > hoechsteImportGroesse) throw zuGrosseDateiFehler();
        const std::string bytes = leseGewaehlteDatei(*pfad, static_cast<std::size_t>(hoechsteImportGroesse));
        if (bytes.empty()) {
            bildschirm.melde(
                uebersetze("Die Datei ist leer (0 Byte) und wurde offenbar unvollständig gespeichert. "
                           "Bitte lade eine andere Sicherung."));
            return std::nullopt;
        }
        return leseAusfuellhilfe(bytes);
    } catch (const ImportFehler& e) {
        // An ImportFehler brings its own text for the user and is shown as it is; other exceptions
        // go to the log and the user gets the general reading error.
        bildschirm.melde(e.meldung());
    } catch (const std::exception& e) {
        protokolliere("Ausfüll-Hilfe: Lesen fehlgeschlagen", e.what());
        bildschirm.melde(gelesenFehler());
    }
    return std::nullopt;
}

UebernahmeErgebnis wendeAusfuellhilfeAn(PlanSpeicher& speicher, const std::string& planId,
                                        const AusfuellMappe& mappe, const std::string& suffix)
{
    // The copy comes first: if it throws, the plan has not been touched yet.
    speicher.dupliziere(planId, suffix);
    UebernahmeErgebnis ergebnis;
    speicher.aktualisierePlan(planId,
                              [&](Json& d) { ergebnis.hinweise = uebertrageAusfuellwerte(d, mappe); });
    // A failed save does not throw but is read from the store afterwards. False thus means that
    // the values are in the open plan but not on disk.
    ergebnis.gespeichert = !speicher.speicherFehlerVon(planId).has_value();
    return ergebnis;
}

void uebernimmAusfuellhilfe(const Kontext& kontext, const PlanPtr& seitenPlan, const AusfuellDienste& dienste)
{
    if (!seitenPlan) return;
    const Bildschirm bildschirm(kontext);
    // Fetched before the file dialog, during which the page behind the context can disappear.
    PlanSpeicher& speicher = planSpeicherVon(kontext);
    const auto mappe = waehleAusfuellhilfe(kontext, dienste);
    if (!mappe || !bildschirm.da()) return;
    // The store's current document, which may be newer than the page's.
    const PlanPtr gespeichert = speicher.planMitId(seitenPlan->planId());
    const PlanPtr plan = gespeichert ? gespeichert : seitenPlan;

    try {
        // Trial on a copy. Its hints are ignored because the real transfer runs again on the
        // store's document and collects them there.
        Json kopie = kopieJson(plan->dokument());
        uebertrageAusfuellwerte(kopie, *mappe);
        pruefeBerechnung(speicher, kopie);
    } catch (const ImportFehler& e) {
        bildschirm.melde(e.meldung());
        return;
    } catch (const std::exception& e) {
        protokolliere("Ausfüll-Hilfe: Prüfung fehlgeschlagen", e.what());
        bildschirm.melde(gelesenFehler());
        return;
    }

    // A workbook without a plan id gives no warning; only an id that is present and different
    // does.
    const bool ausAnderemPlan = !mappe->planId.empty() && mappe->planId != plan->planId();
    // Asked only after the trial has passed, so a workbook that cannot be used never reaches the
    // question. An unset `bestaetige` counts as no.
    const bool ja = dienste.bestaetige && dienste.bestaetige(plan->planName(), ausAnderemPlan);
    if (!ja || !bildschirm.da()) return;

    UebernahmeErgebnis ergebnis;
    try {
        // The suffix must be the same text that bestaetigeUebernahmeDialog announces as the name
        // of the backup copy.
        ergebnis = wendeAusfuellhilfeAn(speicher, plan->planId(), *mappe, uebersetze("vor Excel-Import"));
    } catch (const std::exception& e) {
        protokolliere("Ausfüll-Hilfe: Übernahme fehlgeschlagen", e.what());
        bildschirm.melde(uebersetze("Die Werte konnten nicht übernommen werden."));
        return;
    }
    // By now the values are applied; a vanished screen only suppresses the message.
    if (!bildschirm.da()) return;
    if (ergebnis.gespeichert)
        zeigeMeldungMitHinweisen(kontext, uebersetze("Die Werte aus der Excel-Datei wurden übernommen."),
                                 ergebnis.hinweise);
    else
        zeigeMeldung(
            kontext,
            uebersetze("Der Plan konnte auf diesem Computer nicht gespeichert werden, zum Beispiel weil der "
                       "Speicherplatz voll ist. Ungesicherte Änderungen gehen beim Schließen des Programms "
                       "verloren. Bitte sichere den Plan jetzt als Datei."));
}

PlanPtr neuerPlanAusAusfuellhilfe(const Kontext& kontext)
{
    return neuerPlanAusAusfuellhilfe(kontext, standardAusfuellDienste(kontext));
}

PlanPtr neuerPlanAusAusfuellhilfe(const Kontext& kontext, const AusfuellDienste& dienste)
{
    const Bildschirm bildschirm(kontext);
    PlanSpeicher& speicher = planSpeicherVon(kontext);
    const auto mappe = waehleAusfuellhilfe(kontext, dienste);
    if (!mappe || !bildschirm.da()) return nullptr;
    try {
        std::vector<std::string> hinweise;
        // Hints are collected through the pointer and shown only once the plan is in the store.
        const Json dokument = planAusMappeAnlegen(lokalisierteVorlage(), *mappe, &hinweise);
        pruefeBerechnung(speicher, dokument);
        PlanPtr plan = speicher.fuegePlanHinzu(kopieJson(dokument));
        // Only the message depends on the screen: the plan has already been added, so it is
        // returned either way.
        if (bildschirm.da())
            zeigeMeldungMitHinweisen(
                kontext, uebersetze("„{0}“ wurde aus der Excel-Datei angelegt.", {plan->planName()}),
                hinweise);
        return plan;
    } catch (const ImportFehler& e) {
        bildschirm.melde(e.meldung());
    } catch (const std::exception& e) {
        protokolliere("Ausfüll-Hilfe: neuer Plan fehlgeschlagen", e.what());
        bildschirm.melde(gelesenFehler());
    }
    return nullptr;
}

// Blocks until the user decides. Closing the window or pressing Escape rejects the dialog and so
// counts as "no".
bool bestaetigeUebernahmeDialog(const Kontext& kontext, const std::string& planName, bool ausAnderemPlan)
{
    QDialog dialog(fensterVon(kontext));
    dialog.setObjectName(QStringLiteral("ausfuellhilfe_dialog"));
    dialog.setModal(true);
    dialog.setWindowTitle(q(uebersetze("Excel-Ausfüll-Hilfe übernehmen")));
    auto* spalte = new QVBoxLayout(&dialog);
    spalte->setContentsMargins(24, 24, 24, 16);
    spalte->setSpacing(16);
    auto* titel = new QLabel(q(uebersetze("Excel-Ausfüll-Hilfe übernehmen")), &dialog);
    titel->setTextFormat(Qt::PlainText);
    titel->setFont(themaSchrift(18, QFont::Bold));
    spalte->addWidget(titel);
    std::string inhalt = uebersetze("Die Werte aus der Datei ersetzen die Werte in „{0}“. Vorher wird die "
                                    "Sicherheitskopie „{0} ({1})“ angelegt.",
                                    {planName, uebersetze("vor Excel-Import")});
    if (ausAnderemPlan)
        inhalt += "\n\n" + uebersetze("Achtung: Die Datei wurde aus einem anderen Plan erstellt.");
    auto* text = new QLabel(q(inhalt), &dialog);
    text->setObjectName(QStringLiteral("ausfuellhilfe_frage"));
    // The text contains the plan's name; as plain text, characters such as < in it are shown
    // instead of being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    spalte->addWidget(text);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(10);
    auto* abbrechen = umrandeterKnopf(q(uebersetze("Abbrechen")), &dialog);
    abbrechen->setObjectName(QStringLiteral("ausfuellhilfe_abbrechen"));
    auto* uebernehmen = gefuellterKnopf(q(uebersetze("Übernehmen")), &dialog);
    uebernehmen->setObjectName(QStringLiteral("ausfuellhilfe_uebernehmen"));
    QObject::connect(abbrechen, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(uebernehmen, &QPushButton::clicked, &dialog, &QDialog::accept);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(uebernehmen);
    spalte->addLayout(knoepfe);
    return dialog.exec() == QDialog::Accepted;
}

void ausfuellHilfeErstellenAktion(const Kontext& kontext, const PlanPtr& plan)
{
    speichereAusfuellhilfe(kontext, plan, standardAusfuellDienste(kontext));
}

void ausgefuellteDateiUebernehmenAktion(const Kontext& kontext, const PlanPtr& plan)
{
    uebernimmAusfuellhilfe(kontext, plan, standardAusfuellDienste(kontext));
}

// Returns the card without a parent, so the caller has to place it in a layout or otherwise own
// it.
QWidget* ausfuellhilfeKarte(const Kontext& kontext, const PlanPtr& plan)
{
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    auto* karte = new Karte(inhalt);
    karte->setObjectName(QStringLiteral("ausfuellhilfe_karte"));
    const Kontext k = kontext.fuer(karte);

    spalte->addWidget(kartenUeberschrift(k, uebersetze("Excel-Ausfüll-Hilfe"), "info.115"));

    auto* knoepfe = new UmbrechendeKnoepfe;
    auto* erstellen = umrandeterKnopf(q(uebersetze("Ausfüll-Hilfe erstellen")));
    erstellen->setObjectName(QStringLiteral("ausfuellhilfe_export"));
    auto* uebernehmen = umrandeterKnopf(q(uebersetze("Ausgefüllte Datei übernehmen")));
    uebernehmen->setObjectName(QStringLiteral("ausfuellhilfe_import"));
    knoepfe->fuegeHinzu(erstellen);
    knoepfe->fuegeHinzu(uebernehmen);
    spalte->addWidget(knoepfe);
    spalte->addWidget(kartenNotiz(
        uebersetze("Erträge, Wareneinsatz, alle Kosten mit Personal und Investitionen in Excel "
                   "ausfüllen: Gründungsjahr je Monat, Folgejahre als Jahreswert. Danach die Datei "
                   "wieder einlesen; vorher entsteht eine Sicherheitskopie des Plans.")));
    // Context and plan are captured by value because the click comes long after this function has
    // returned. With the button as context object, the connection ends when the button is
    // destroyed.
    QObject::connect(erstellen, &QPushButton::clicked, erstellen,
                     [k, plan] { ausfuellHilfeErstellenAktion(k, plan); });
    // `plan` is the state from when the card was built; uebernimmAusfuellhilfe therefore looks up
    // the current one by its id.
    QObject::connect(uebernehmen, &QPushButton::clicked, uebernehmen,
                     [k, plan] { ausgefuellteDateiUebernehmenAktion(k, plan); });
    return karte;
}

} // namespace kwx
