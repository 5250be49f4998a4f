/*
 * Builds whole reports as PDFs from sample plans and checks the text read back from their pages:
 * order of sections, rows, page breaks and wording. A test typically changes the plan's JSON,
 * switches on single sections in BerichtOptionen and looks for exact lines, where a "\n" in the
 * expected text also fixes what follows a row. Language, currency and cents are global settings
 * that shape those texts, so the fixture sets them before each test. A report whose one chosen
 * section has nothing to show is expected to throw LeererBericht.
 */
#include "reports/bericht_abschnitte.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/kapitalbedarf.h"
#include "calc/szenarien.h"
#include "core/sprache.h"
#include "core/waehrung.h"
#include "reports/bericht_tabellen.h"
#include "reports/export_seite.h"
#include "tests/bildschirmfoto_ordner.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <regex>
#include <sstream>

namespace kwx {
namespace {

using test::enthaelt;

// Switches on the sections these tests look for; the layout options monate and deckblattKompakt
// are left to the tests that vary them.
BerichtOptionen alles()
{
    BerichtOptionen o;
    o.deckblatt = o.guv = o.liquiditaet = o.darlehen = o.erlaeuterungen = true;
    o.kapitalbedarf = o.tragfaehigkeit = o.persoenlicheKosten = o.kennzahlen = o.szenarien = true;
    o.eingabenImDetail = true;
    return o;
}

// All pages' text, pages separated by form feeds.
std::string gesamtText(const QByteArray& pdf)
{
    // The form feed also follows the last page. It keeps an expected text with plain line breaks
    // from matching across two pages.
    std::string alle;
    for (const std::string& s : test::seitenTexte(pdf))
        alle += s + "\f";
    return alle;
}

class AbschnitteTest : public testing::Test
{
  protected:
    // Runs before each test, so a language left changed by one test does not reach the next one in
    // this fixture.
    void SetUp() override
    {
        setzeAktuelleSprache(Sprache::de);
        setzeAktuelleWaehrung(Waehrung::eur);
        setzeBerichtMitCent(true);
        ressourcen = ladeBerichtRessourcen();
    }
    BerichtRessourcen ressourcen;
};

TEST_F(AbschnitteTest, VollerBerichtInFesterReihenfolgeMitDenZahlenDerRechnung)
{
    const PlanPtr plan = test::musterPlan();
    const QByteArray pdf = erstelleBericht(plan, alles(), ressourcen);
    // The file is kept for viewing; if it cannot be opened, the checks on the PDF in memory still
    // run.
    QFile datei(test::bildschirmfotoOrdner() + "/bericht_muster_alles.pdf");
    if (datei.open(QIODevice::WriteOnly)) datei.write(pdf);
    const std::string alle = gesamtText(pdf);
    // Each search starts at the previous heading's position, so a heading that appears just before
    // it is not found and the order is checked too. ASSERT stops at a miss, since npos would be a
    // useless start for the next search.
    std::size_t pos = 0;
    for (const char* kopf : {"Gewinn- und Verlustrechnung", "Liquiditätsplan", "Darlehen", "Kapitalbedarf",
                             "Persönliche Kosten (Privatentnahmen)", "Tragfähigkeit (Lebensunterhalt)",
                             "Kennzahlen", "Planungsszenarien", "Eingaben im Detail"}) {
        const std::size_t neu = alle.find(kopf, pos);
        ASSERT_NE(neu, std::string::npos) << kopf;
        pos = neu;
    }
    const auto spalten = jahresSpalten(*plan);
    // The expected rows come from the same table functions as the calculation, so the test
    // compares the report with the plan's figures without fixed numbers.
    for (const TabellenZeile& z : guvTabelle(*plan, spalten))
        test::pruefeZeile(alle, z);
    // Rows without values, such as headings, have no figures to compare and are left out.
    for (const TabellenZeile& z : liquiditaetsTabelle(*plan, spalten))
        if (z.werte) test::pruefeZeile(alle, z);
    EXPECT_TRUE(enthaelt(alle, "Anlaufphase April 2027 bis "));
    EXPECT_TRUE(enthaelt(alle, "Gegenrechnung ohne Gründungszuschuss"));
    EXPECT_TRUE(enthaelt(alle, "Berechnung des Kapitaldienstdeckungsgrads"));
}

TEST_F(AbschnitteTest, PdfOhneBeanstandung)
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // qpdf is an external tool, so its absence skips the test instead of failing it.
    if (qpdf.isEmpty()) GTEST_SKIP() << "qpdf fehlt";
    const std::vector<PlanPtr> plaene{test::musterPlan(), test::planAus(test::vollerPlan()),
                                      test::planAus(test::vollerPlan(14, false))};
    // Two layouts for three plans give six files, from bericht_pruefung_0_jahre.pdf to
    // bericht_pruefung_2_monate.pdf. The compact cover sheet is switched together with the monthly
    // columns.
    for (bool monate : {false, true}) {
        BerichtOptionen o = alles();
        o.monate = monate;
        o.deckblattKompakt = monate;
        for (std::size_t i = 0; i < plaene.size(); ++i) {
            const PlanPtr& plan = plaene[i];
            // Kept with the screenshots for a look at the pages.
            const QString pfad =
                test::bildschirmfotoOrdner() +
                QStringLiteral("/bericht_pruefung_%1_%2.pdf").arg(i).arg(monate ? "monate" : "jahre");
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(erstelleBericht(plan, o, ressourcen));
            // Closing flushes the buffer; qpdf opens the file from another process and might
            // otherwise see a cut-off PDF.
            datei.close();
            QProcess pruefung;
            pruefung.start(qpdf, {QStringLiteral("--check"), pfad});
            // The exit code means something only once the process has ended, hence ASSERT. qpdf
            // also returns a non-zero code for mere warnings, so these fail the test too.
            ASSERT_TRUE(pruefung.waitForFinished(30000));
            EXPECT_EQ(pruefung.exitCode(), 0)
                << plan->planName() << pruefung.readAllStandardOutput().toStdString();
        }
    }
}

// The laid-out pages of whole reports: the capital need stays on one page with its heading, and no
// page starts a scenario group without its label.
TEST_F(AbschnitteTest, UmbruecheLassenKeineKleinenStueckeZurueck)
{
    const std::vector<PlanPtr> plaene{test::musterPlan(), test::planAus(test::vollerPlan(14))};
    // Matches a scenario row by its start, the name followed by a number, and so not the column
    // heading "Annahmen Worst Case Best Case". The bracket works on single bytes: the minus sign
    // U+2212 matches through its first byte, which the en dash shares.
    static const std::regex variante(R"(^(Worst|Base|Best) Case [−\-0-9])");
    for (const PlanPtr& plan : plaene)
        for (const BerichtOptionen& o : {alles(), optionenFachkundigeStelle(false, false)}) {
            const auto seiten = test::seitenTexte(erstelleBericht(plan, o, ressourcen));
            const std::string wo = plan->planName() + (o.szenarien ? ", alles" : ", fachkundige Stelle");
            // The labels come from the same rows that the comparison table is built on, so renamed
            // groups need no change here.
            std::vector<std::string> gruppen;
            for (const TabellenZeile& z : szenarioVergleichsZeilen(*plan))
                if (z.art == ZeilenArt::gruppe) gruppen.push_back(z.bezeichnung);
            // Counts for the whole report, unlike gruppeGesehen, which starts again on each page.
            bool ueberschrift = false;
            for (std::size_t s = 0; s < seiten.size(); ++s) {
                std::istringstream zeilen(seiten[s]);
                // Starts as false on each page, so a label on the page before does not help. Once
                // a label was seen it stays true, which limits the check to rows above the first
                // label of a page.
                bool gruppeGesehen = false;
                for (std::string zeile; std::getline(zeilen, zeile);) {
                    // The whole line has to match, so the word inside a sentence or a longer
                    // heading does not count.
                    if (zeile == "Kapitalbedarf") {
                        ueberschrift = true;
                        // Looks for each label on the page that has the heading; a table pushed to
                        // the next page would fail here.
                        for (const KapitalbedarfsZeile& k : kapitalbedarfsZeilen(*plan, kapitalbedarf(*plan)))
                            EXPECT_TRUE(enthaelt(seiten[s], k.bezeichnung))
                                << wo << ": \"" << k.bezeichnung << "\" nicht bei der Überschrift";
                    }
                    // A reader may join the label with the first row of its group.
                    for (const std::string& g : gruppen)
                        if (zeile == g || zeile.rfind(g + " ", 0) == 0) gruppeGesehen = true;
                    if (std::regex_search(zeile, variante)) {
                        EXPECT_TRUE(gruppeGesehen) << wo << ", Seite " << s + 1 << ": " << zeile;
                    }
                }
            }
            // The heading must be there exactly when the section was chosen. Without this check, a
            // report lacking it would pass because nothing was compared.
            EXPECT_EQ(ueberschrift, o.kapitalbedarf) << wo;
        }
}

TEST_F(AbschnitteTest, NegativeTexteUndDscr)
{
    // A hyphen or the minus sign U+2212 counts as negative when a number follows. A lone "-", "-x"
    // and the en dash for a missing value do not.
    for (const auto& [text, negativ] : std::vector<std::pair<std::string, bool>>{{"\u22121.234", true},
                                                                                 {"-0,50x", true},
                                                                                 {"-", false},
                                                                                 {"-x", false},
                                                                                 {"1,20x", false},
                                                                                 {"\u2013", false}})
        EXPECT_EQ(istNegativerBetragText(text), negativ) << text;
    EXPECT_EQ(dscrText(-0.5), "-0,50x");
    EXPECT_EQ(dscrText(1.2), "1,20x");
    EXPECT_EQ(dscrText(std::nullopt), "\u2013");
    // The decimal mark follows the global language: -0,50x becomes -0.50x. The language is set
    // back afterwards for tests outside this fixture, which do not run its SetUp.
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(dscrText(-0.5), "-0.50x");
    setzeAktuelleSprache(Sprache::de);
}

TEST_F(AbschnitteTest, KapitalbedarfTexte)
{
    Json dokument = test::vollerPlan(3, false);
    const PlanPtr plan = test::planAus(dokument);
    // The month index counts from 0 at January 2026: 2 is March, and 13 is one year and one month
    // on, February 2027.
    EXPECT_EQ(monatJahrText(*plan, 2), "März 2026");
    EXPECT_EQ(monatJahrText(*plan, 13), "Februar 2027");
    // A shortfall of up to half a euro gives no warning; 0.51 does. The expected text has a
    // non-breaking space before the euro sign.
    EXPECT_FALSE(fehlbetragsWarnung(0.5));
    EXPECT_EQ(fehlbetragsWarnung(0.51).value_or(""),
              "Laut Liquiditätsplan fehlen im ungünstigsten Monat 0,51\u00a0€.");
}

TEST_F(AbschnitteTest, PersoenlicheKostenNachFormularzeile)
{
    // Maps form rows to group numbers. Rows such as 20, 32 and 54 belong to no group and give -1.
    for (const auto& [zeile, gruppe] : std::vector<std::pair<double, int>>{{10, 0},
                                                                           {19, 0},
                                                                           {20, -1},
                                                                           {23, 1},
                                                                           {32, -1},
                                                                           {33, 2},
                                                                           {42, 3},
                                                                           {48, 4},
                                                                           {51, 5},
                                                                           {53, 5},
                                                                           {54, -1}})
        EXPECT_EQ(privatGruppe(zeile), gruppe) << zeile;

    Json dokument = test::vollerPlan(3, false);
    // One entry for each rule: the name is trimmed, a zero amount is dropped, row 20 has no group
    // and is left out, and a negative amount counts as income. The yearly column is twelve times
    // the monthly one, so 900 gives 10.800,00 and -300 gives -3.600,00.
    dokument["privat"]["positionen"] =
        Json::array({{{"name", " Miete "}, {"monatlich", 900}, {"zeile", 10}},
                     {{"name", "Auto leer"}, {"monatlich", 0}, {"zeile", 33}},
                     {{"name", "Ohne Gruppe"}, {"monatlich", 50}, {"zeile", 20}},
                     {{"name", "Nebenjob"}, {"monatlich", -300}, {"zeile", 51}}});
    BerichtOptionen o;
    o.persoenlicheKosten = true;
    const std::string text = gesamtText(erstelleBericht(test::planAus(dokument), o, ressourcen));
    EXPECT_TRUE(enthaelt(text, "Wohnen und Haushalt\nMiete 900,00 10.800,00\n"));
    EXPECT_TRUE(
        enthaelt(text, "Private Einnahmen (mindern die Entnahme)\nNebenjob \u2212300,00 \u22123.600,00\n"));
    EXPECT_FALSE(enthaelt(text, "Auto"));
    EXPECT_FALSE(enthaelt(text, "Ohne Gruppe"));
    EXPECT_TRUE(enthaelt(text, "Persönlicher Bedarf "));

    // Without entries the total follows the column heading directly, so no group label may be left
    // standing alone.
    dokument["privat"]["positionen"] = Json::array();
    const std::string leer = gesamtText(erstelleBericht(test::planAus(dokument), o, ressourcen));
    EXPECT_TRUE(enthaelt(leer, "Position je Monat je Jahr\nPersönlicher Bedarf "));

    // A corporation has no section for personal costs. As it is the one section chosen here,
    // nothing remains to print and the report throws.
    dokument["kapitalgesellschaft"] = true;
    EXPECT_THROW(erstelleBericht(test::planAus(dokument), o, ressourcen), LeererBericht);
}

TEST_F(AbschnitteTest, TragfaehigkeitUeberDieGezeigtenJahre)
{
    BerichtOptionen o;
    o.tragfaehigkeit = true;
    // The plan covers five years but the report shows three, so the columns and the stated period
    // both have to end in 2028.
    o.jahre = 3;
    const std::string text =
        gesamtText(erstelleBericht(test::planAus(test::vollerPlan(5, false)), o, ressourcen));
    EXPECT_TRUE(
        enthaelt(text, "Tragfähigkeit (Lebensunterhalt)\nPosition 2026 2027 2028\nGewinn nach Steuern "));
    EXPECT_TRUE(enthaelt(text, "Lebensunterhalt dauerhaft gedeckt ab: "));
    EXPECT_TRUE(enthaelt(text, "März 2026 bis Dezember 2028"));

    // A plan that does not take the personal costs over has no viability section.
    Json dokument = test::vollerPlan(5, false);
    dokument["privatUebernehmen"] = false;
    EXPECT_THROW(erstelleBericht(test::planAus(dokument), o, ressourcen), LeererBericht);
}

TEST_F(AbschnitteTest, SzenarienMitUndOhneWasWaereWenn)
{
    Json dokument = test::vollerPlan(3, false);
    BerichtOptionen o;
    o.szenarien = true;
    // Kept as separate pages, because the test checks which page a table is on.
    const auto allein = test::seitenTexte(erstelleBericht(test::planAus(dokument), o, ressourcen));
    // The checks below index the second page, so the test must stop here if there is none.
    ASSERT_GE(allein.size(), 2u);
    // The line break right after "Best Case" shows that there is no third column.
    EXPECT_TRUE(enthaelt(allein[0], "Annahmen Worst Case Best Case\n"));
    EXPECT_FALSE(enthaelt(allein[0], "Was wäre wenn?"));
    EXPECT_TRUE(enthaelt(allein[1], "Position 2026 2027 2028\nUmsatzerlöse\nWorst Case "))
        << "Vergleich auf neuer Seite";

    // With another section in front, the scenarios must start on a page of their own: nothing of
    // them on the first page, the heading on the second.
    o.guv = true;
    const auto danach = test::seitenTexte(erstelleBericht(test::planAus(dokument), o, ressourcen));
    ASSERT_GE(danach.size(), 3u);
    EXPECT_FALSE(enthaelt(danach[0], "Planungsszenarien"));
    EXPECT_TRUE(enthaelt(danach[1], "Planungsszenarien"));

    // Sets the third column's values: material 5 shows as +5 % for Fremdleistungen and verzug 3 as
    // "3 Monate". The -10 for umsatz leaves Sonstige Erträge at 0 % in that column.
    dokument["szenarioRechner"] = {{"aktiv", true}, {"umsatz", -10}, {"material", 5},
                                   {"personal", 0}, {"kosten", 0},   {"verzug", 3}};
    // Switched off again so that the assumptions are back on the first page, where mit[0] looks
    // for them.
    o.guv = false;
    const PlanPtr variante = test::planAus(dokument)->planMitWasWaereWenn();
    const auto mit = test::seitenTexte(erstelleBericht(variante, o, ressourcen));
    EXPECT_TRUE(enthaelt(mit[0], "Annahmen Worst Case Best Case Was wäre wenn?\n"));
    EXPECT_TRUE(enthaelt(mit[0], "Sonstige Erträge \u221210 % +10 % 0 %\n"));
    EXPECT_TRUE(enthaelt(mit[0], "Fremdleistungen +10 % \u221210 % +5 %\n"));
    EXPECT_TRUE(enthaelt(mit[0], "Kunden zahlen später \u2013 \u2013 3 Monate"));

    // Without a delay the row would have nothing to say in any column, so it has to disappear.
    dokument["szenarioRechner"]["verzug"] = 0;
    const auto ohneVerzug =
        test::seitenTexte(erstelleBericht(test::planAus(dokument)->planMitWasWaereWenn(), o, ressourcen));
    EXPECT_FALSE(enthaelt(ohneVerzug[0], "Kunden zahlen später"));
}

TEST_F(AbschnitteTest, EingabenImDetail)
{
    Json dokument = test::vollerPlan(3, true);
    // Depreciation years are rounded for display, 4.6 to 5 and 0.4 to 0, but just a true 0 reads
    // "sofort". Entries without a date or with a price of 0 are left out.
    dokument["investitionen"] =
        Json::array({{{"name", "Sofort"}, {"datum", "2026-03-01"}, {"nettopreis", 700}, {"afaJahre", 0}},
                     {{"name", "Fünf"}, {"datum", "2026-04-01"}, {"nettopreis", 9000}, {"afaJahre", 4.6}},
                     {{"name", "Null"}, {"datum", "2026-04-01"}, {"nettopreis", 900}, {"afaJahre", 0.4}},
                     {{"name", "Ohne Datum"}, {"nettopreis", 900}, {"afaJahre", 3}},
                     {{"name", "Ohne Preis"}, {"datum", "2026-04-01"}, {"nettopreis", 0}}});
    // A name made of spaces counts as missing; the report then prints "Fördermittel" in its place.
    dokument["foerdermittel"] = Json::array(
        {{{"name", "  "}, {"zahlungen", Json::array({{{"datum", "2026-06-01"}, {"betrag", 8000}}})}}});
    // The amount sits in the sub-item, 500 a month and so 6.000,00 a year, while the parent's own
    // series is 0.
    dokument["kosten"]["raumkosten"] = Json::array(
        {{{"name", "Miete"},
          {"ustSatz", 0.19},
          {"betrag", test::reihe(3, 0)},
          {"unterpositionen", Json::array({{{"name", "Miete"}, {"betrag", test::reihe(3, 500)}}})}}});
    BerichtOptionen o;
    o.eingabenImDetail = true;
    const std::string text = gesamtText(erstelleBericht(test::planAus(dokument), o, ressourcen));
    EXPECT_TRUE(enthaelt(text, "Sofort Mär 2026 700,00 € sofort\n"));
    EXPECT_TRUE(enthaelt(text, "Fünf Apr 2026 9.000,00 € 5 Jahre\n"));
    EXPECT_TRUE(enthaelt(text, "Null Apr 2026 900,00 € 0 Jahre\n"));
    EXPECT_FALSE(enthaelt(text, "Ohne Datum"));
    EXPECT_FALSE(enthaelt(text, "Ohne Preis"));
    EXPECT_TRUE(enthaelt(text, "Fördermittel Mär 2026 1.950,00 €\n"))
        << "Gründungszuschuss einer Kapitalgesellschaft";
    EXPECT_TRUE(enthaelt(text, "Fördermittel Jun 2026 8.000,00 €\n"));
    EXPECT_TRUE(enthaelt(text, "Ratendarlehen Mär 2026 40.000,00 € 4,5 % 96 Monate monatlich\n"));
    EXPECT_TRUE(enthaelt(text, "Annuitätendarlehen Apr 2026 60.000,00 € 5 % Tilgung 2,5 % monatlich"));
    // The leading line break makes sure that nothing stands before the name: the sub-item has the
    // same name as its parent and must not appear as "Miete" twice in one row.
    EXPECT_TRUE(enthaelt(text, "\nMiete 6.000,00 6.000,00 6.000,00\n")) << "Name beginnt mit der Gruppe";
    EXPECT_FALSE(enthaelt(text, "Persönliche Kosten")) << "Kapitalgesellschaft";
}

} // namespace
} // namespace kwx
