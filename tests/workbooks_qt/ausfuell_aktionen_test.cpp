/*
 * Runs the workbook import and export actions of the Qt layer end to end against a plan store,
 * with the dialogs replaced by recorded answers. A test sets the answers in its Lauf, writes a
 * workbook to the temporary file and calls an action. It then compares the message shown, the
 * questions asked, the files handed over and the plans in the store. The workbooks come from the
 * export code itself and are edited through openpyxl, so reading and writing are checked against
 * each other.
 */
#include "workbooks/qt/ausfuell_aktionen.h"

#include "../bildschirmfoto_ordner.h"
#include "../core_qt/bildschirm_test_hilfen.h"
#include "../workbooks/ausfuell_test_hilfen.h"
#include "../workbooks/export_plaene.h"
#include "core/qt/meldung.h"
#include "workbooks/ausfuell_hilfe.h"
#include "workbooks/ausfuell_lesen.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

namespace kwx {
namespace {

// One plan store with the sample plan and recording platform services.
struct Lauf
{
    // Members are initialised in this order: datei takes its path from ordner and gewaehlt copies
    // datei, so neither may move above its source. The temporary directory disappears with the
    // Lauf.
    test::BildschirmUmgebung u;
    QTemporaryDir ordner;
    std::string datei = ordner.filePath("mappe.xlsx").toStdString();
    // The answer of the file dialog; nullopt stands for a cancelled dialog.
    std::optional<std::string> gewaehlt = datei;
    bool dialogScheitert = false;
    bool bestaetigen = true;
    // One entry per confirmation asked: the plan's name, and true when the workbook was made from
    // a different plan.
    std::vector<std::pair<std::string, bool>> fragen;
    std::vector<SpeicherDialogAnfrage> gespeichert;
    // The content of each save request, copied out of the request at the same index in
    // gespeichert.
    std::vector<std::string> bytes;
    Datum heute{2026, 6, 10};
    // The plan as it was added. Tests fetch the state after an import from the store again, by
    // this plan's id.
    PlanPtr plan;

    Lauf()
    {
        plan = u.speicher.fuegePlanHinzu(test::musterDokument());
        u.fenster->show(); // messages show only in a visible window
    }

    // The lambdas hold this and read the fields when they are called, so a test may change an
    // answer right up to the action. The Lauf must outlive the services it returns.
    AusfuellDienste dienste()
    {
        AusfuellDienste d;
        d.waehleDatei = [this](const std::string&, const std::optional<std::string>&) {
            // The failure comes before the answer, so dialogScheitert wins whatever gewaehlt
            // holds.
            if (dialogScheitert) throw std::runtime_error("kein Dialog");
            return gewaehlt;
        };
        d.bestaetige = [this](const std::string& name, bool anderer) {
            fragen.emplace_back(name, anderer);
            return bestaetigen;
        };
        d.teilen = [this] {
            TeilenUmgebung t;
            t.speicherDialog = [this](const SpeicherDialogAnfrage& a) {
                gespeichert.push_back(a);
                bytes.push_back(*a.bytes);
                return SpeicherDialogErgebnis::gespeichert;
            };
            t.zeigeMeldung = [this](const std::string& m) { zeigeMeldung(u.kontext(), m); };
            return t;
        };
        d.heute = [this] { return heute; };
        return d;
    }

    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before an action opens it. Binary mode keeps the ZIP bytes unchanged on Windows.
    void schreibe(const std::string& inhalt) { std::ofstream(datei, std::ios::binary) << inhalt; }

    // Returns the text of the current message and hides it. Each message is thus read once, and a
    // second call without a new message gives "(keine)".
    std::string meldung()
    {
        QWidget* m = aktuelleMeldung(u.fenster.get());
        if (m == nullptr) return "(keine)";
        const std::string text = m->findChild<QLabel*>(QStringLiteral("meldung_text"))->text().toStdString();
        verbergeMeldung(u.fenster.get());
        return text;
    }

    std::vector<std::string> planNamen()
    {
        std::vector<std::string> namen;
        for (const auto& p : u.speicher.sichtbarePlaene())
            namen.push_back(p->planName());
        return namen;
    }

    void uebernimm() { uebernimmAusfuellhilfe(u.kontext(), plan, dienste()); }
};

// Deriving from Lauf gives each test a fresh store and lets its body use the fields and helpers
// directly.
struct AusfuellTest : ::testing::Test, Lauf
{
};

// Exports the plan, edits the workbook, imports it, then undoes the import. The edit mixes
// accepted values with one impossible date to show that a bad cell is reported and skipped while
// the others are taken.
TEST_F(AusfuellTest, RundreiseMitOpenpyxlSicherungUndRueckgaengig)
{
    speichereAusfuellhilfe(u.kontext(), plan, dienste());
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(gespeichert[0].dateiName, "Café Lindenblüte - plan1 - Ausfuell-Hilfe.xlsx");
    EXPECT_EQ(gespeichert[0].titel, "Excel-Datei speichern");
    EXPECT_EQ(meldung(), "Excel-Datei gespeichert.");

    // The export is read back to learn the rows of the cells to edit, so the test doesn't depend
    // on a fixed sheet layout. The second value of a place is its row number.
    const AusfuellMappe eigen = leseAusfuellhilfe(bytes[0]);
    const int zeile = eigen.orte.at("erloese/0#menge").second;
    const int inv = eigen.orte.at("investitionen/6").second;
    // H receives a plain number for one month and S a German formatted text for the third year.
    // Month 13 in the investment row lies outside the calendar and must lead to the notice checked
    // below.
    const auto geaendert =
        test::mitOpenpyxlGeaendert(bytes[0], "mappe['Unternehmen']['C4'] = 'Café am Markt'\n"
                                             "mappe['Erträge']['H" +
                                                 std::to_string(zeile) +
                                                 "'] = 777\n"
                                                 "mappe['Erträge']['S" +
                                                 std::to_string(zeile) +
                                                 "'] = '12.000,00'\n"
                                                 "mappe['Investitionen']['C" +
                                                 std::to_string(inv) + "'] = 13\n");
    ASSERT_TRUE(geaendert);
    schreibe(*geaendert);
    // Copied before the import, as the reference for the backup and for the undo.
    const Json alt = plan->dokument();

    uebernimm();
    // The question carries the old name although the workbook holds a new one, because it is asked
    // before anything is applied. The flag is false since the workbook carries this plan's id.
    EXPECT_EQ(fragen, (std::vector<std::pair<std::string, bool>>{{"Café Lindenblüte", false}}));
    EXPECT_EQ(meldung(), "Die Werte aus der Excel-Datei wurden übernommen.\nInvestition „Terrassenmöbel und "
                         "Sonnenschirme“: Monat und Jahr liegen nicht im Planungszeitraum, das Datum blieb "
                         "unverändert.");
    const PlanPtr neu = u.speicher.planMitId(plan->planId());
    EXPECT_EQ(neu->dokument()["name"], "Café am Markt");
    EXPECT_EQ(neu->dokument()["erloese"][0]["menge"][3].get<double>(), 777.0);
    double jahr3 = 0.0;
    // Months 24 to 35 are the third year. Its total is spread over twelve values, so the sum is
    // compared with a small tolerance.
    for (int i = 24; i < 36; ++i)
        jahr3 += neu->dokument()["erloese"][0]["menge"][static_cast<std::size_t>(i)].get<double>();
    EXPECT_NEAR(jahr3, 12000.0, 1e-6);
    EXPECT_EQ(planNamen(),
              (std::vector<std::string>{"Café am Markt", "Café Lindenblüte (vor Excel-Import)"}));
    // The plan that doesn't have the original id is the backup; it must still hold the revenue
    // from before the import.
    for (const auto& p : u.speicher.sichtbarePlaene()) {
        if (p->planId() != plan->planId()) {
            EXPECT_EQ(p->dokument()["erloese"], alt["erloese"]);
        }
    }

    // One undo step restores the plan; the backup copy stays.
    u.speicher.rueckgaengig(plan->planId());
    EXPECT_EQ(u.speicher.planMitId(plan->planId())->dokument(), alt);
    // No further step is left, so the whole import counted as a single change.
    EXPECT_FALSE(u.speicher.kannRueckgaengig(plan->planId()));
    EXPECT_EQ(planNamen().size(), 2u);

    // Read back once more: a second backup of the same name.
    uebernimm();
    EXPECT_EQ(planNamen().size(), 3u);
}

// Each row of the table prepares its own Lauf, runs the import and states the message, the number
// of plans and whether the plan changed. Two plans mean that the backup was made. The last row is
// the one where the import stays applied, because its failure comes when the changed plan is
// saved.
TEST_F(AusfuellTest, FehlerfaelleLassenDenPlanUnveraendert)
{
    const std::string eigen = erstelleAusfuellhilfe(plan->dokument(), false, Waehrung::eur, plan->planId());
    // The series grow from 36 to 48 months together with the year count, so the workbook is
    // consistent in itself and differs from the plan in its period alone.
    Json laenger = test::musterDokument();
    test::verlaengereReihen(laenger, 36, 48);
    laenger["years"] = 4;
    struct Fall
    {
        const char* name;
        // Works on the Lauf of its own case; the captured workbooks belong to the test and outlive
        // the table.
        std::function<void(Lauf&)> vorbereiten;
        std::string meldung;
        std::size_t plaene;
        bool geaendert;
    };
    const std::string gelesen = "Die Datei konnte nicht gelesen werden.";
    // The rows follow the course of an import: choosing the file, reading it, comparing the
    // period, confirming, backing up, saving. The oversized file is no workbook either, so its
    // message shows that the size is checked before the content.
    const Fall faelle[] = {
        {"abgebrochen", [](Lauf& t) { t.gewaehlt = std::nullopt; }, "(keine)", 1, false},
        {"Dialog scheitert", [](Lauf& t) { t.dialogScheitert = true; }, gelesen, 1, false},
        {"Datei fehlt", [](Lauf& t) { t.gewaehlt = t.datei + ".fehlt"; }, gelesen, 1, false},
        {"leer", [](Lauf& t) { t.schreibe(""); },
         "Die Datei ist leer (0 Byte) und wurde offenbar unvollständig gespeichert. Bitte lade eine andere "
         "Sicherung.",
         1, false},
        {"keine Mappe", [](Lauf& t) { t.schreibe("{\"name\": 1}"); },
         "Diese Datei ist keine Excel-Ausfüll-Hilfe aus KWX Zentavo.", 1, false},
        {"zu groß", [](Lauf& t) { t.schreibe(std::string(21u * 1024u * 1024u, 'x')); },
         "Die Datei ist größer als 20 MB und wird nicht eingelesen.", 1, false},
        {"andere Periode", [&](Lauf& t) { t.schreibe(erstelleAusfuellhilfe(laenger)); },
         "Gründungsjahr, Gründungsmonat oder Planjahre in der Datei passen nicht zu diesem Plan (04/2027, 3 "
         "Jahre). "
         "Lies die Datei als neuen Plan ein oder erstelle die Ausfüll-Hilfe aus diesem Plan neu.",
         1, false},
        {"Bestätigung abgebrochen",
         [&](Lauf& t) {
             t.schreibe(eigen);
             // The workbook itself is fine; refusing the question must leave neither a backup nor
             // a message.
             t.bestaetigen = false;
         },
         "(keine)", 1, false},
        {"Sicherung scheitert",
         [&](Lauf& t) {
             t.schreibe(eigen);
             // The id the backup receives in a store that so far holds one plan. When the backup
             // can't be stored, the import stops before it touches the plan.
             t.u.scheitert.insert("plan2");
         },
         "Die Werte konnten nicht übernommen werden.", 1, false},
        {"Plan nicht gespeichert",
         [&](Lauf& t) {
             t.schreibe(eigen);
             // The backup has a different id and is still stored. The plan's own save fails, so
             // the new values remain in the running program and the message warns about them.
             t.u.scheitert.insert(t.plan->planId());
         },
         "Der Plan konnte auf diesem Computer nicht gespeichert werden, zum Beispiel weil der Speicherplatz "
         "voll ist. Ungesicherte Änderungen gehen beim Schließen des Programms verloren. Bitte sichere den "
         "Plan jetzt als Datei.",
         2, true},
    };
    for (const auto& f : faelle) {
        // A fresh store per case, so plan counts, ids and failing saves don't carry over.
        Lauf t;
        const Json vorher = t.plan->dokument();
        f.vorbereiten(t);
        t.uebernimm();
        EXPECT_EQ(t.meldung(), f.meldung) << f.name;
        EXPECT_EQ(t.u.speicher.sichtbarePlaene().size(), f.plaene) << f.name;
        // The sample's unnamed lines become "-" when the workbook is applied.
        EXPECT_EQ(t.u.speicher.planMitId(t.plan->planId())->dokument() != vorher, f.geaendert) << f.name;
        // Undo must be possible exactly when the document changed; an aborted import may leave no
        // empty step behind.
        EXPECT_EQ(t.u.speicher.kannRueckgaengig(t.plan->planId()), f.geaendert) << f.name;
    }
}

// First checks that a foreign plan id in the workbook reaches the confirmation as true, then opens
// the real dialog and checks the warning it shows for that flag.
TEST_F(AusfuellTest, MappeAusAnderemPlanWarntImDialog)
{
    schreibe(erstelleAusfuellhilfe(plan->dokument(), false, Waehrung::eur, "anderer-plan"));
    uebernimm();
    EXPECT_EQ(fragen, (std::vector<std::pair<std::string, bool>>{{"Café Lindenblüte", true}}));

    std::string text;
    // The dialog blocks its caller in an event loop of its own. The timer must therefore be queued
    // first; it fires inside that loop and presses the button.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Read before the click, since accepting the dialog ends it and its label may go with it.
        text = dialog->findChild<QLabel*>(QStringLiteral("ausfuellhilfe_frage"))->text().toStdString();
        dialog->findChild<QPushButton*>(QStringLiteral("ausfuellhilfe_uebernehmen"))->click();
    });
    EXPECT_TRUE(bestaetigeUebernahmeDialog(u.kontext(), "Plan B", true));
    EXPECT_EQ(
        text,
        "Die Werte aus der Datei ersetzen die Werte in „Plan B“. Vorher wird die Sicherheitskopie „Plan B "
        "(vor Excel-Import)“ angelegt.\n\nAchtung: Die Datei wurde aus einem anderen Plan erstellt.");
}

// Covers a workbook made without a plan: its suggested start date, creating a plan from it, and
// refusing it when founding data is missing.
TEST_F(AusfuellTest, LeereMappeImDezemberUndNeuerPlanDaraus)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    // The suggested start is the month after today, so from December both values must roll over:
    // 12/2026 becomes 1/2027, not month 13.
    heute = Datum{2026, 12, 31};
    speichereLeereAusfuellhilfeMappe(u.kontext(), dienste());
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(gespeichert[0].dateiName, "KWX ZK - Ausfuell-Hilfe.xlsx");
    const AusfuellMappe leer = leseAusfuellhilfe(bytes[0]);
    EXPECT_EQ(leer.planId, "");
    EXPECT_EQ(zellwert(leer, "startJahr", 2), AusfuellWert(2027.0));
    EXPECT_EQ(zellwert(leer, "startMonat", 2), AusfuellWert(1.0));
    // Takes the notice about the saved file away, so that later checks see the messages of the
    // import.
    meldung();

    // C4 is the company name, emptied to test the default name; C7 is the number of years, set to
    // 4.
    const auto ausgefuellt = test::mitOpenpyxlGeaendert(
        bytes[0], "mappe['Unternehmen']['C4'] = None\nmappe['Unternehmen']['C7'] = 4\n");
    ASSERT_TRUE(ausgefuellt);
    // openpyxl keeps no formula results; the spreadsheet program calculates them when it saves.
    const auto berechnet = test::vonLibreOfficeGespeichert(*ausgefuellt);
    ASSERT_TRUE(berechnet);
    schreibe(*berechnet);
    const PlanPtr neu = neuerPlanAusAusfuellhilfe(u.kontext(), dienste());
    // The streamed part is evaluated on failure alone, so on success the message is still there
    // for the next check.
    ASSERT_NE(neu, nullptr) << meldung();
    EXPECT_EQ(meldung(), "„Mein Unternehmen“ wurde aus der Excel-Datei angelegt.");
    EXPECT_EQ(neu->planName(), "Mein Unternehmen");
    EXPECT_EQ(neu->planStartJahr(), 2027);
    EXPECT_EQ(neu->planJahre(), 4);
    // The sample plan and the new one.
    EXPECT_EQ(u.speicher.sichtbarePlaene().size(), 2u);

    // A workbook without founding data adds nothing.
    schreibe(*test::vonLibreOfficeGespeichert(
        *test::mitOpenpyxlGeaendert(bytes[0], "mappe['Unternehmen']['C5'] = None\n")));
    EXPECT_EQ(neuerPlanAusAusfuellhilfe(u.kontext(), dienste()), nullptr);
    EXPECT_EQ(meldung(),
              "Bitte Gründungsjahr und Gründungsmonat (1 bis 12) auf dem Blatt „Unternehmen“ angeben.");
    EXPECT_EQ(u.speicher.sichtbarePlaene().size(), 2u);
}

TEST_F(AusfuellTest, KarteMitBeidenKnoepfen)
{
    // The card is created without a parent, so the test owns it; the buttons are its children and
    // go with it.
    std::unique_ptr<QWidget> karte(ausfuellhilfeKarte(u.kontext(), plan));
    for (const auto& [schluessel, text] :
         {std::pair{"ausfuellhilfe_export", "Ausfüll-Hilfe erstellen"},
          std::pair{"ausfuellhilfe_import", "Ausgefüllte Datei übernehmen"}}) {
        auto* knopf = karte->findChild<QPushButton*>(QString::fromLatin1(schluessel));
        ASSERT_NE(knopf, nullptr) << schluessel;
        EXPECT_TRUE(knopf->isEnabled());
        EXPECT_EQ(knopf->text().toStdString(), text);
    }
    // Side by side when wide, one below the other when narrow.
    auto* erstellen = karte->findChild<QPushButton*>(QStringLiteral("ausfuellhilfe_export"));
    auto* importieren = karte->findChild<QPushButton*>(QStringLiteral("ausfuellhilfe_import"));
    // Equal y positions mean one row. 700 pixels leave room for both buttons, 220 force them below
    // each other.
    for (const auto& [breite, nebeneinander] : {std::pair{700, true}, std::pair{220, false}}) {
        karte->resize(breite, 300);
        karte->show();
        // Lets the layout handle the new width before the positions are read; otherwise they could
        // still be those of the previous size.
        QApplication::processEvents();
        EXPECT_EQ(erstellen->y() == importieren->y(), nebeneinander) << breite;
        // The picture is for looking at; its content isn't compared.
        karte->grab().save(test::bildschirmfotoOrdner() +
                           QStringLiteral("/ausfuell_karte_%1.png").arg(breite));
    }
}

} // namespace
} // namespace kwx
