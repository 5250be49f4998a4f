/*
 * Tests the way from the export page to the finished PDF: file names, the switches that choose
 * sections, the presets of the reports, and the preview that renders, saves and prints.
 * ExportSeiteTest builds the page from the stored plan, clicks its switches and reads rows and
 * buttons back; its shared SeitenZustand carries the choices over each rebuild. PdfVorschauTest
 * passes a generator to the preview and waits until it has left the loading state before checking
 * anything. Some hooks and modes are process-wide (cards, the scenario handler, the check mode),
 * so tests that set them put them back.
 */
#include "../input/eingabe_test_hilfen.h"

#include "core/diagnose.h"
#include "core/plan_speicher.h"
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "reports/datei_name.h"
#include "reports/export_seite.h"
#include "reports/pdf_vorschau.h"
#include "results/szenarien_pdf.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/segment_auswahl.h"
#include "shell/hilfe/dokument_ansicht.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kwx {
namespace {

TEST(PdfDateiname, BereinigtPlanNameUndStamm)
{
    struct Fall
    {
        std::string name, stamm, erwartet;
    };
    // Runs of characters outside the allowed set become one underscore, and underscores at the
    // edges of the name go. In "Ñandú 2027" the first letter leaves an edge that is trimmed, while
    // "ú" and the blank merge, giving "and_2027". German umlauts and "ß" stay, other accented
    // letters do not. If nothing is left, the name becomes "Plan".
    const std::vector<Fall> faelle = {
        {"Café Lindenblüte", "Finanzplan", "Finanzplan_Caf_Lindenblüte.pdf"},
        {"Bäckerei Müßig", "Finanzplan", "Finanzplan_Bäckerei_Müßig.pdf"},
        {"  A & B -- (GbR)  ", "Fachkundige Stelle", "Fachkundige_Stelle_A_B_GbR.pdf"},
        {"Ñandú 2027", "Planungsszenarien", "Planungsszenarien_and_2027.pdf"},
        {"ÉÈ !!", "Finanzplan", "Finanzplan_Plan.pdf"},
        {"", "Finanzplan", "Finanzplan_Plan.pdf"},
        // A stem without a character of the class stays one underscore, untrimmed.
        {"Kav'jarnja", "Фінансовий план", "__Kav_jarnja.pdf"},
        {"Plan", "_Bericht_", "_Bericht__Plan.pdf"},
        // A name of 10,000 characters is cut to 80, and an underscore at the cut goes.
        {std::string(10000, 'a'), "Finanzplan", "Finanzplan_" + std::string(80, 'a') + ".pdf"},
        {std::string(79, 'b') + " c" + std::string(9000, 'd'), "Finanzplan",
         "Finanzplan_" + std::string(79, 'b') + ".pdf"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(pdfDateiname(f.name, f.stamm), f.erwartet) << f.name;
}

TEST(PdfDateiname, StammeDerDreiBerichteAufDeutsch)
{
    // The stems are translated texts, so the language has to be set before the names are built.
    setzeAktuelleSprache(Sprache::de);
    const Json dokument = {{"name", "Café Lindenblüte"}};
    // Built directly from a document holding just a name, without the migrations; the file name
    // needs nothing else from the plan.
    const Plan plan("p", std::make_shared<Json>(dokument));
    EXPECT_EQ(pdfDateiname(plan), "Finanzplan_Caf_Lindenblüte.pdf");
    EXPECT_EQ(pdfDateiname(plan, uebersetze("Fachkundige Stelle")), "Fachkundige_Stelle_Caf_Lindenblüte.pdf");
    EXPECT_EQ(pdfDateiname(plan, uebersetze("Planungsszenarien")), "Planungsszenarien_Caf_Lindenblüte.pdf");
}

// Drives a real export page inside the window of the base fixture. A test changes the plan with
// bearbeite(), rebuilds with zeige() and then looks up rows and buttons by their object names.
class ExportSeiteTest : public test::EingabeTest
{
  protected:
    // Belongs to this pointer and is also a child of the window in the base fixture. Members of
    // the derived class are destroyed first, so the page is gone before its parent and is not
    // deleted twice.
    std::unique_ptr<ExportSeite> seite;
    // Outlives each single page: zeige() hands the same object to the next one, so switches set
    // before a rebuild are still set after it.
    SeitenZustandPtr zustand = std::make_shared<SeitenZustand>();

    void SetUp() override
    {
        test::EingabeTest::SetUp();
        setzeAktuelleSprache(Sprache::de);
    }
    // The check mode is global and would otherwise stay on for the tests that follow.
    void TearDown() override { setzePruefmodusAn(false); }

    // Changes the plan in the store, not in the page; the tests call zeige() afterwards to build
    // the page from the new version.
    void bearbeite(const std::function<void(Json&)>& aenderung)
    {
        u.speicher.aktualisierePlan(id, aenderung);
    }
    void zeige()
    {
        // The old page goes before the new one is created, so the window does not hold two pages
        // with the same object names.
        seite.reset();
        seite = std::make_unique<ExportSeite>(u.kontext(), plan(), zustand);
        seite->setParent(u.fenster.get());
        seite->resize(1000, 800);
        seite->show();
        // Comes last because the callers look up elements as soon as this returns.
        test::warteAufbau();
    }
    // The current build's element (the former one stays hidden until it is deleted).
    SchalterZeile* zeile(const char* schluessel)
    {
        // Gives null for a row that was not built, which the tests use to tell a missing row from
        // a disabled one.
        return finde<SchalterZeile>(QString::fromLatin1(schluessel), seite.get());
    }
    QPushButton* knopf(const char* schluessel)
    {
        return finde<QPushButton>(QString::fromLatin1(schluessel), seite.get());
    }
    // Collects the labels at any depth below w, including hidden ones; w itself is not among them.
    std::vector<std::string> texte(QWidget* w)
    {
        std::vector<std::string> t;
        for (auto* l : w->findChildren<QLabel*>())
            t.push_back(l->text().toStdString());
        return t;
    }
    // Compares the whole text of a label, so part of a sentence does not count as shown.
    bool zeigt(QWidget* w, const std::string& text)
    {
        const auto t = texte(w);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

// Covers the first state of the page and the rule for the create button: it is enabled as long as
// at least one chosen section can give content. Explanations are stored as on from the start, but
// without a text in the plan their row is disabled and shows off.
TEST_F(ExportSeiteTest, StartwerteUndFreigabeVonPdfErstellen)
{
    zeige();
    const std::vector<std::pair<const char*, bool>> start = {
        {"abschnitt_deckblatt", true},
        {"abschnitt_deckblattKompakt", true},
        {"abschnitt_erlaeuterungen", false}, // no explanation text: disabled, shows off
        {"abschnitt_grafiken", true},
        {"abschnitt_guv", true},
        {"abschnitt_liquiditaet", true},
        {"abschnitt_darlehen", true},
        {"abschnitt_kennzahlen", true},
        {"abschnitt_kapitalbedarf", true},
        {"abschnitt_persoenlicheKosten", false},
        {"abschnitt_tragfaehigkeit", false},
        {"abschnitt_szenarien", false},
        {"abschnitt_eingabenImDetail", false}};
    for (const auto& [schluessel, an] : start) {
        // Stops before the next line would dereference a missing row.
        ASSERT_NE(zeile(schluessel), nullptr) << schluessel;
        EXPECT_EQ(zeile(schluessel)->istAn(), an) << schluessel;
    }
    EXPECT_FALSE(zeile("abschnitt_erlaeuterungen")->isEnabled());
    EXPECT_TRUE(
        zeigt(zeile("abschnitt_erlaeuterungen"), "Noch kein Text erfasst (unter Erlöse oder Wareneinsatz)"));
    EXPECT_TRUE(knopf("pdf_erstellen")->isEnabled());
    EXPECT_EQ(finde<SegmentAuswahl>(QStringLiteral("export_darstellung"), seite.get())->gewaehlt(), 0);

    // Every section off: the explanations switch alone counts only with a text.
    ExportSeiteZustand& z = seite->zustand();
    // These seven are the rows that start as on, apart from the compact cover and the
    // explanations. Each click switches one off and changes the shared state.
    for (const char* s :
         {"abschnitt_deckblatt", "abschnitt_grafiken", "abschnitt_guv", "abschnitt_liquiditaet",
          "abschnitt_darlehen", "abschnitt_kennzahlen", "abschnitt_kapitalbedarf"})
        QTest::mouseClick(zeile(s)->schalter(), Qt::LeftButton);
    // The stored choice is still on, yet the button is disabled: the plan has no text, so this
    // choice does not count.
    EXPECT_TRUE(z.erlaeuterungen);
    EXPECT_FALSE(knopf("pdf_erstellen")->isEnabled());
    // Display and compact cover do not count.
    z.monate = true;
    EXPECT_FALSE(istBerichtAbschnittGewaehlt(z, *plan()));
    bearbeite([](Json& d) { d["erlaeuterung"] = "  Ein Café am Markt.  "; });
    zeige();
    EXPECT_TRUE(zeile("abschnitt_erlaeuterungen")->isEnabled());
    // Nothing was clicked here; the row shows the stored choice as soon as the plan has a text.
    EXPECT_TRUE(zeile("abschnitt_erlaeuterungen")->istAn());
    EXPECT_TRUE(knopf("pdf_erstellen")->isEnabled());
    // The new page picks up the monthly display from the shared state, so the second segment is
    // selected.
    EXPECT_EQ(finde<SegmentAuswahl>(QStringLiteral("export_darstellung"), seite.get())->gewaehlt(), 1);
}

TEST_F(ExportSeiteTest, KompaktesDeckblattFolgtDemDeckblatt)
{
    zeige();
    // Written straight into the state, without a click. The row reads it again when the click on
    // the cover updates the page.
    seite->zustand().deckblattKompakt = false;
    QTest::mouseClick(zeile("abschnitt_deckblatt")->schalter(), Qt::LeftButton);
    EXPECT_FALSE(zeile("abschnitt_deckblattKompakt")->isEnabled());
    // Without the cover the row shows off whatever is stored; the value set below then proves that
    // showing and storing are separate.
    EXPECT_FALSE(zeile("abschnitt_deckblattKompakt")->istAn());
    // The disabled row keeps the stored value; on again it shows it.
    seite->zustand().deckblattKompakt = true;
    QTest::mouseClick(zeile("abschnitt_deckblatt")->schalter(), Qt::LeftButton);
    EXPECT_TRUE(zeile("abschnitt_deckblattKompakt")->isEnabled());
    EXPECT_TRUE(zeile("abschnitt_deckblattKompakt")->istAn());
}

TEST_F(ExportSeiteTest, RechtsformUndPersoenlicheKosten)
{
    // The sample: a sole trader with the personal costs taken over.
    zeige();
    EXPECT_TRUE(zeile("abschnitt_tragfaehigkeit")->isEnabled());
    EXPECT_TRUE(knopf("pdf_fachkundige_stelle")->isEnabled());
    EXPECT_TRUE(zeigt(seite.get(), "Kompakt: Deckblatt, 3 Jahre Rentabilität und Liquidität, Kapitalbedarf, "
                                   "persönliche Kosten und Tragfähigkeit."));

    // The plan stays that of a sole trader but no longer takes over the private costs, so the row
    // remains visible, disabled and with its reason.
    bearbeite([](Json& d) { d["privatUebernehmen"] = false; });
    // Set past the disabled row, to show that the row and the report options both ignore a stored
    // choice that does not fit the plan.
    seite->zustand().tragfaehigkeit = true;
    zeige();
    EXPECT_FALSE(zeile("abschnitt_tragfaehigkeit")->isEnabled());
    EXPECT_FALSE(zeile("abschnitt_tragfaehigkeit")->istAn());
    EXPECT_TRUE(
        zeigt(zeile("abschnitt_tragfaehigkeit"), "Nur wenn die persönlichen Kosten übernommen werden"));
    EXPECT_FALSE(knopf("pdf_fachkundige_stelle")->isEnabled());
    EXPECT_TRUE(zeigt(seite.get(),
                      "Dafür die persönlichen Kosten in die Liquiditätsplanung übernehmen (Seite "
                      "„Persönliche Kosten“)."));
    // The hidden switch still enables "PDF erstellen" but the report leaves the section out.
    EXPECT_FALSE(berichtOptionenAusAuswahl(seite->zustand(), *plan()).tragfaehigkeit);

    // For a corporation these rows and the button are not built at all, hence the comparison with
    // null instead of a check for disabled.
    bearbeite([](Json& d) { d["kapitalgesellschaft"] = true; });
    seite->zustand().persoenlicheKosten = true;
    zeige();
    EXPECT_EQ(zeile("abschnitt_persoenlicheKosten"), nullptr);
    EXPECT_EQ(zeile("abschnitt_tragfaehigkeit"), nullptr);
    EXPECT_EQ(knopf("pdf_fachkundige_stelle"), nullptr);
    // A choice made before the legal form changed stays in the state; it is filtered when the
    // options are derived from it.
    EXPECT_FALSE(berichtOptionenAusAuswahl(seite->zustand(), *plan()).persoenlicheKosten);
}

// Unlike the explanations, the loans row stays enabled and on without content; just its hint
// changes. A report of this section alone would end in LeererBericht.
TEST_F(ExportSeiteTest, DarlehenBleibtOhneDarlehenWaehlbar)
{
    zeige();
    EXPECT_FALSE(zeigt(zeile("abschnitt_darlehen"), "Der Plan enthält keine Darlehen"));
    bearbeite([](Json& d) {
        d["ratendarlehen"] = Json::array();
        d["annuitaetendarlehen"] = Json::array();
    });
    zeige();
    EXPECT_TRUE(zeile("abschnitt_darlehen")->isEnabled());
    EXPECT_TRUE(zeile("abschnitt_darlehen")->istAn());
    EXPECT_TRUE(zeigt(zeile("abschnitt_darlehen"), "Der Plan enthält keine Darlehen"));
}

// The switch and the stored key have opposite senses: the switch shows cents, the key
// "excelOhneCent" leaves them out. Switching off stores true, and switching on removes the key
// instead of storing false, so the plan returns to its first form.
TEST_F(ExportSeiteTest, CentSchalterSchreibtInDenPlanUndRueckgaengigStelltIhnWiederHer)
{
    zeige();
    auto* cent = seite->findChild<SchalterZeile*>(QStringLiteral("excel_cent"));
    ASSERT_NE(cent, nullptr);
    EXPECT_TRUE(cent->istAn());
    QTest::mouseClick(cent->schalter(), Qt::LeftButton);
    // A missing key gives null here, which is not equal to true, so the check fails if nothing was
    // written.
    EXPECT_EQ(dokument().value("excelOhneCent", Json()), Json(true));
    zeige();
    cent = seite->findChild<SchalterZeile*>(QStringLiteral("excel_cent"));
    EXPECT_FALSE(cent->istAn());
    QTest::mouseClick(cent->schalter(), Qt::LeftButton);
    EXPECT_FALSE(dokument().contains("excelOhneCent"));
    // Takes back just the last change, the removal of the key, so the value true from the first
    // click is there again.
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument().value("excelOhneCent", Json()), Json(true));
    zeige();
    EXPECT_FALSE(seite->findChild<SchalterZeile*>(QStringLiteral("excel_cent"))->istAn());
}

// Cards come from factories registered from outside; a visible card without one is replaced by a
// placeholder. The check card appears in check mode only, even when its factory is registered.
TEST_F(ExportSeiteTest, KartenDerArbeitsmappenUndDiePruefkarteNurImPruefmodus)
{
    zeige();
    // Two placeholders in normal mode, with no factory registered. Registering the first card
    // below reduces them to one; the check card has no part in this count.
    EXPECT_EQ(seite->findChildren<QLabel*>(QStringLiteral("export_karte_nicht_verfuegbar")).size(), 2);
    setzeExportKarte(ExportKarte::ausfuellhilfe, [](const Kontext&, const PlanPtr&) {
        auto* k = new QLabel(QStringLiteral("Ausfüll-Karte"));
        k->setObjectName(QStringLiteral("test_karte"));
        return k;
    });
    setzeExportKarte(ExportKarte::pruefmappe, [](const Kontext&, const PlanPtr&) {
        auto* k = new QLabel(QStringLiteral("Prüf-Karte"));
        k->setObjectName(QStringLiteral("test_pruefkarte"));
        return k;
    });
    zeige();
    EXPECT_EQ(seite->findChildren<QLabel*>(QStringLiteral("export_karte_nicht_verfuegbar")).size(), 1);
    EXPECT_NE(seite->findChild<QLabel*>(QStringLiteral("test_karte")), nullptr);
    EXPECT_EQ(seite->findChild<QLabel*>(QStringLiteral("test_pruefkarte")), nullptr);
    // Takes effect with the next build of the page; TearDown switches it off again.
    setzePruefmodusAn(true);
    zeige();
    EXPECT_NE(seite->findChild<QLabel*>(QStringLiteral("test_pruefkarte")), nullptr);
    // The factories are global, so they are removed for the tests that follow. The checks above do
    // not abort the test on failure, and these lines are reached all the same.
    setzeExportKarte(ExportKarte::ausfuellhilfe, nullptr);
    setzeExportKarte(ExportKarte::pruefmappe, nullptr);
}

// Fixes which sections the two presets switch on and, just as important, which stay off: a new
// default in BerichtOptionen would otherwise slip into these reports. One sets its own title and
// three years, the other leaves both without a value.
TEST(BerichtOptionen, VorgabenDerDreiBerichte)
{
    // Needed because the title is compared as German text.
    setzeAktuelleSprache(Sprache::de);
    const BerichtOptionen f = optionenFachkundigeStelle(false, true);
    EXPECT_TRUE(f.deckblatt && f.guv && f.liquiditaet && f.kapitalbedarf && f.tragfaehigkeit &&
                f.persoenlicheKosten && f.erlaeuterungen);
    EXPECT_FALSE(f.grafiken || f.darlehen || f.eingabenImDetail || f.monate || f.szenarien || f.kennzahlen ||
                 f.deckblattKompakt);
    EXPECT_EQ(f.jahre, 3);
    EXPECT_EQ(f.titel, "Finanzplan für die fachkundige Stelle");

    const BerichtOptionen s = szenarienBerichtOptionen();
    EXPECT_TRUE(s.szenarien && s.deckblattKompakt);
    EXPECT_FALSE(s.deckblatt || s.grafiken || s.guv || s.liquiditaet || s.darlehen || s.eingabenImDetail ||
                 s.monate || s.kennzahlen || s.kapitalbedarf || s.tragfaehigkeit || s.persoenlicheKosten ||
                 s.erlaeuterungen);
    EXPECT_FALSE(s.jahre.has_value() || s.titel.has_value());
}

// Opens the preview with a generator given by the test, so a test can count calls, supply a real
// report or raise an error.
class PdfVorschauTest : public test::EingabeTest
{
  protected:
    void SetUp() override
    {
        test::EingabeTest::SetUp();
        setzeAktuelleSprache(Sprache::de);
    }
    std::unique_ptr<DokumentAnsicht> oeffne(BerichtErzeuger erzeuger)
    {
        // The factory returns a plain pointer; the test takes ownership and deletes the view at
        // the end of its scope.
        std::unique_ptr<DokumentAnsicht> v(bauePdfVorschau(u.kontext(), plan(), std::move(erzeuger)));
        v->resize(900, 700);
        v->show();
        // Returns once loading has ended, whether it succeeded or failed, or after 30 seconds. The
        // callers then check which state was reached. ASSERT is not possible in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->zustand() != DokumentAnsicht::Zustand::laedt; }, 30000));
        return v;
    }
};

// Shows that the preview saves exactly what it rendered: the generator runs once, and neither a
// later edit nor saving runs it again.
TEST_F(PdfVorschauTest, SpeichertDieGezeigtenBytes)
{
    // The generator refers to these variables, so they are declared before the view and outlive
    // it.
    int aufrufe = 0;
    QByteArray erzeugt;
    BerichtErzeuger bericht = erzeugeBerichtPdf(plan(), szenarienBerichtOptionen());
    auto v = oeffne([&](const QPageLayout& format) {
        ++aufrufe;
        erzeugt = bericht(format);
        return erzeugt;
    });
    ASSERT_EQ(v->zustand(), DokumentAnsicht::Zustand::fertig);
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("doku_titel"))->text(), QStringLiteral("PDF-Vorschau"));
    auto* pdf = v->findChild<QPdfDocument*>();
    EXPECT_GE(pdf->pageCount(), 1);

    // Editing the plan afterwards leaves the preview as it was.
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Anders"; });

    std::string gespeichert, name, meldung;
    TeilenUmgebung umgebung;
    // Stands in for the system dialog and records what it would receive. The bytes arrive through
    // a pointer and are copied here for the comparison after the click.
    umgebung.speicherDialog = [&](const SpeicherDialogAnfrage& a) {
        gespeichert = *a.bytes;
        name = a.dateiName;
        return SpeicherDialogErgebnis::gespeichert;
    };
    umgebung.zeigeMeldung = [&](const std::string& t) { meldung = t; };
    v->setzeTeilenUmgebung(umgebung);
    auto* speichern = v->findChild<QToolButton*>(QStringLiteral("doku_speichern"));
    ASSERT_TRUE(speichern->isVisible());
    EXPECT_TRUE(v->findChild<QToolButton*>(QStringLiteral("doku_drucken"))->isVisible());
    speichern->click();
    EXPECT_EQ(gespeichert, erzeugt.toStdString());
    // Still the old name, although the plan in the store was renamed after the preview opened.
    EXPECT_EQ(name, "Finanzplan_Caf_Lindenblüte.pdf");
    EXPECT_EQ(meldung, "Dokument gespeichert.");
    // Checked again at the end: saving used the bytes already there.
    EXPECT_EQ(aufrufe, 1);
}

// A cover in portrait and a table page in landscape go through one print job. Printing into a PDF
// file makes the orientation of each page measurable without a printer.
TEST_F(PdfVorschauTest, DrucktJedeSeiteInIhrerAusrichtung)
{
    BerichtOptionen o;
    o.deckblatt = true;
    o.guv = true;
    auto v = oeffne(erzeugeBerichtPdf(plan(), o));
    ASSERT_EQ(v->zustand(), DokumentAnsicht::Zustand::fertig);
    // Removes its folder at the end of the scope. The document that reads the file is declared
    // later and so is closed before that.
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("druck.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(datei);
    v->druckeAuf(drucker);
    QPdfDocument gedruckt;
    gedruckt.load(datei);
    ASSERT_EQ(gedruckt.pageCount(), 2);
    EXPECT_LT(gedruckt.pagePointSize(0).width(), gedruckt.pagePointSize(0).height());
    EXPECT_GT(gedruckt.pagePointSize(1).width(), gedruckt.pagePointSize(1).height());
}

// Runs the whole way from the action in the results area: the registered handler opens the preview
// in a window of its own, and the test has to find that window.
TEST_F(PdfVorschauTest, SzenarienberichtNurMitDenPlanungsszenarien)
{
    setzeSzenarienAlsPdf(oeffneSzenarienPdf);
    szenarienAlsPdf(u.kontext(), plan());
    // Removed as soon as the call has returned, before any assertion could end the test and leave
    // the handler registered.
    setzeSzenarienAlsPdf(nullptr);
    DokumentAnsicht* v = nullptr;
    // The call gives no pointer back, so the view is searched among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<DokumentAnsicht*>(w); d && d->isVisible()) v = d;
    ASSERT_NE(v, nullptr);
    // Nothing else in the test deletes the window, so it is taken over here, right after the check
    // for null.
    std::unique_ptr<DokumentAnsicht> besitz(v);
    EXPECT_EQ(v->dateiName(), "Planungsszenarien_Caf_Lindenblüte.pdf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->zustand() != DokumentAnsicht::Zustand::laedt; }, 30000));
    ASSERT_EQ(v->zustand(), DokumentAnsicht::Zustand::fertig);
    const auto seiten = test::seitenTexte(v->bytes());
    ASSERT_GE(seiten.size(), 2u);
    EXPECT_TRUE(test::enthaelt(seiten[0], "Planungsszenarien"));
    EXPECT_TRUE(test::enthaelt(seiten[0], "Kontostand am Monatsende"));
    // The profit and loss table must not appear on any page, as the preset leaves that section
    // off.
    for (const std::string& s : seiten)
        EXPECT_FALSE(test::enthaelt(s, "Gewinn- und Verlustrechnung"));
}

TEST_F(PdfVorschauTest, ZeigtDenFehlerDesErzeugersStattDerSeiten)
{
    // The return type has to be written out: a body that only throws would be deduced as void and
    // would not fit the generator type.
    auto v = oeffne([](const QPageLayout&) -> QByteArray { throw LeererBericht(); });
    EXPECT_EQ(v->zustand(), DokumentAnsicht::Zustand::fehlgeschlagen);
    // The label joins a general first line with the message of the exception, so the user sees the
    // reason as well.
    EXPECT_EQ(
        v->findChild<QLabel*>(QStringLiteral("doku_fehler"))->text().toStdString(),
        "Das PDF konnte nicht erstellt werden.\nDie gewählten Abschnitte enthalten für diesen Plan nichts.");
    // Without a document there is nothing to save, and this error offers no button for another
    // try.
    EXPECT_FALSE(v->findChild<QToolButton*>(QStringLiteral("doku_speichern"))->isVisible());
    EXPECT_FALSE(v->findChild<QPushButton*>(QStringLiteral("doku_erneut"))->isVisible());
}

} // namespace
} // namespace kwx
