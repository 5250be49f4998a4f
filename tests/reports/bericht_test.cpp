/*
 * Renders plans to PDF bytes with erstelleBericht and checks the result by reading those bytes
 * back. Qt's PDF module gives the page sizes, the metadata and the text of each page; qpdf gives
 * the raw document entries where a text getter would hide a difference. A test builds a plan from
 * JSON, switches sections on in BerichtOptionen and then compares page count, page order and
 * extracted strings. The expected strings are German, so the fixture sets the language before
 * anything is rendered. Rendering also sets the current currency and the cent display from the
 * plan, and one test reads that shared state afterwards.
 */
#include "reports/bericht.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/szenarien.h"
#include "core/sprache.h"
#include "core/waehrung.h"
#include "reports/bericht_tabellen.h"
#include "tests/bildschirmfoto_ordner.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>

// qpdf 11 asks its users to choose the smart-pointer transition level.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace kwx {
namespace {

using test::seitenTexte;

using test::enthaelt;

// Switches on the three table sections and leaves the other options at their defaults; a test that
// needs a cover adds it to the result.
BerichtOptionen nurTabellen()
{
    BerichtOptionen o;
    o.guv = o.liquiditaet = o.darlehen = true;
    return o;
}

// GoogleTest creates a new fixture object for each test, so the resources are loaded anew each
// time. The helper seiten() joins rendering and text extraction for tests that do not need the
// bytes themselves.
class BerichtTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        setzeAktuelleSprache(Sprache::de);
        ressourcen = ladeBerichtRessourcen();
    }
    std::vector<std::string> seiten(const PlanPtr& plan, const BerichtOptionen& o)
    {
        return seitenTexte(erstelleBericht(plan, o, ressourcen));
    }
    BerichtRessourcen ressourcen;
};

TEST_F(BerichtTest, MusterplanSeitenfolgeKopfFussUndZahlen)
{
    const PlanPtr plan = test::musterPlan();
    BerichtOptionen o = nurTabellen();
    o.deckblatt = true;
    const QByteArray pdf = erstelleBericht(plan, o, ressourcen);
    const auto texte = seitenTexte(pdf);
    // One cover and two table pages. The assertion ends the test on another count, because the
    // code below indexes pages 0 to 2.
    ASSERT_EQ(texte.size(), 3u);

    test::GelesenesPdf gelesen(pdf);
    QPdfDocument& dokument = gelesen.dokument;
    EXPECT_LT(dokument.pagePointSize(0).width(), dokument.pagePointSize(0).height()) << "Deckblatt hochkant";
    EXPECT_GT(dokument.pagePointSize(1).width(), dokument.pagePointSize(1).height()) << "Tabellen quer";
    EXPECT_EQ(dokument.metaData(QPdfDocument::MetaDataField::Author).toString(),
              QStringLiteral("Café Lindenblüte"));
    EXPECT_EQ(dokument.metaData(QPdfDocument::MetaDataField::Title).toString(),
              QStringLiteral("Finanzplan Café Lindenblüte"));

    EXPECT_TRUE(enthaelt(texte[0], "Eckdaten"));
    // The cover counts as a page but carries no number: the first table page, at index 1, reads
    // "Seite 2 von 3".
    EXPECT_FALSE(enthaelt(texte[0], "Seite 1"));
    for (std::size_t s = 1; s < texte.size(); ++s) {
        EXPECT_TRUE(enthaelt(texte[s], "Finanzplan Café Lindenblüte"));
        EXPECT_TRUE(enthaelt(texte[s], "April 2027 bis Dezember 2029"));
        EXPECT_TRUE(enthaelt(texte[s], "Seite " + std::to_string(s + 1) + " von 3"));
        EXPECT_TRUE(enthaelt(texte[s], "Alle Beträge in EUR · Erstellt am "));
        // Extraction puts one blank between cells, and the newline in the expected string proves
        // that 2029 is the last column.
        EXPECT_TRUE(enthaelt(texte[s], "Position 2027 2028 2029\n"))
            << "Kopfzeile der Tabelle auf Seite " << s + 1;
    }
    EXPECT_TRUE(enthaelt(texte[1], "Gewinn- und Verlustrechnung"));
    // The expected rows are computed from the same plan, so this checks that each row reaches the
    // page complete, not that its figures are right.
    for (const TabellenZeile& z : guvTabelle(*plan, jahresSpalten(*plan)))
        test::pruefeZeile(texte[1], z);
    // The liquidity plan continues on page 3 under its repeated header.
    EXPECT_TRUE(enthaelt(texte[2], "Kumulierte Über-/Unterdeckung (= Kontostand am Ende)"));
    EXPECT_TRUE(enthaelt(texte[2], "Darlehen"));
}

// The author is the plan's name, also an empty one: the entry is there, holding "".
TEST_F(BerichtTest, LeererPlanNameGibtLeerenAutor)
{
    Json dokument = test::ladeJson(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    dokument["name"] = "";
    const QByteArray pdf = erstelleBericht(test::planAus(dokument), nurTabellen(), ressourcen);
    QPDF gelesen;
    // qpdf reads from the passed memory without copying it, so pdf has to outlive gelesen.
    gelesen.processMemoryFile("bericht.pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
    QPDFObjectHandle info = gelesen.getTrailer().getKey("/Info");
    ASSERT_TRUE(info.isDictionary());
    ASSERT_TRUE(info.hasKey("/Author"));
    EXPECT_TRUE(info.getKey("/Author").isString());
    EXPECT_EQ(info.getKey("/Author").getUTF8Value(), "");
    // The blank between the fixed word and the name stays, even though the name is empty.
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Finanzplan ");
}

// A section that is switched on counts only if the plan has content for it. With both loan lists
// emptied, a report of the loans alone ends in LeererBericht, in the yearly and in the monthly
// form.
TEST_F(BerichtTest, NichtsGewaehltGibtMeldungStattLeeremPdf)
{
    Json dokument = test::vollerPlan(3, false);
    dokument["ratendarlehen"] = Json::array();
    dokument["annuitaetendarlehen"] = Json::array();
    const PlanPtr plan = test::planAus(dokument);
    BerichtOptionen o;
    o.darlehen = true;
    for (bool monate : {false, true}) {
        o.monate = monate;
        // Caught by hand because the message is compared too; ADD_FAILURE covers the case that the
        // call returns normally.
        try {
            erstelleBericht(plan, o, ressourcen);
            ADD_FAILURE() << "kein Fehler";
        } catch (const LeererBericht& e) {
            EXPECT_STREQ(e.what(), "Die gewählten Abschnitte enthalten für diesen Plan nichts.");
        }
    }
    o.erlaeuterungen = true;
    // Blanks, tabs and line breaks alone count as no explanation, so adding that section changes
    // nothing.
    dokument["erlaeuterung"] = "  \n \t\n";
    EXPECT_THROW(erstelleBericht(test::planAus(dokument), o, ressourcen), LeererBericht);
}

// The number of years shown is held between one and the length of the plan. The plan runs 14 years
// from March 2026, so 3 ends in 2028, 0 still shows 2026, and both 20 and no value end in 2039.
TEST_F(BerichtTest, GezeigteJahre)
{
    const PlanPtr plan = test::planAus(test::vollerPlan());
    struct Fall
    {
        std::optional<int> jahre;
        const char* zeitraum;
        const char* letzteSpalte;
        const char* fehlt;
    };
    const Fall faelle[] = {
        {3, "März 2026 bis Dezember 2028", "2028", "2029"},
        {0, "März 2026 bis Dezember 2026", "2026", "2027"},
        {20, "März 2026 bis Dezember 2039", "2039", "2040"},
        {std::nullopt, "März 2026 bis Dezember 2039", "2039", "2040"},
    };
    for (const Fall& f : faelle) {
        BerichtOptionen o;
        o.guv = true;
        o.jahre = f.jahre;
        const auto texte = seiten(plan, o);
        ASSERT_FALSE(texte.empty());
        EXPECT_TRUE(enthaelt(texte[0], f.zeitraum)) << f.zeitraum;
        // The year must stand directly before the line break that leads to the first row, which
        // makes it the last column of the header.
        EXPECT_TRUE(enthaelt(texte[0], " " + std::string(f.letzteSpalte) + "\nUmsatzerlöse")) << f.zeitraum;
        EXPECT_FALSE(enthaelt(texte[0], " " + std::string(f.fehlt) + "\n")) << f.zeitraum;
    }
}

TEST_F(BerichtTest, CentUndWaehrungFolgenDemPlan)
{
    Json dokument = test::ladeJson(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    BerichtOptionen o;
    o.guv = true;
    EXPECT_TRUE(enthaelt(seiten(test::planAus(dokument), o)[0], " 195.158,40 "));
    EXPECT_TRUE(berichtMitCent());

    dokument["excelOhneCent"] = true;
    dokument["waehrung"] = "CHF";
    // Set to another currency first, so that finding CHF afterwards proves the report took it from
    // the plan.
    setzeAktuelleWaehrung(Waehrung::eur);
    const auto texte = seiten(test::planAus(dokument), o);
    // The blank after the number matters: without it "195.158,40" would match as well.
    EXPECT_TRUE(enthaelt(texte[0], " 195.158 "));
    EXPECT_FALSE(enthaelt(texte[0], "195.158,40"));
    EXPECT_TRUE(enthaelt(texte[0], "Alle Beträge in CHF"));
    EXPECT_FALSE(berichtMitCent());
    EXPECT_EQ(aktuelleWaehrung(), Waehrung::chf);

    // A string in place of the boolean does not switch the cents off.
    dokument["excelOhneCent"] = "ja";
    EXPECT_TRUE(enthaelt(seiten(test::planAus(dokument), o)[0], " 195.158,40 "));
}

TEST_F(BerichtTest, MonatsdarstellungEineSeiteJeJahrUndTabelle)
{
    const PlanPtr plan = test::planAus(test::vollerPlan(5, false));
    BerichtOptionen o;
    o.guv = o.liquiditaet = o.monate = true;
    const auto texte = seiten(plan, o);
    // Two tables of five years each: all years of the first table come before those of the second.
    // For j = 2, the year 2028 is at index 2 and again at index 7.
    ASSERT_EQ(texte.size(), 10u);
    for (int j = 0; j < 5; ++j) {
        const std::string jahr = std::to_string(2026 + j);
        EXPECT_TRUE(enthaelt(texte[static_cast<std::size_t>(j)], "Gewinn- und Verlustrechnung " + jahr));
        EXPECT_TRUE(enthaelt(texte[static_cast<std::size_t>(j) + 5], "Liquiditätsplan " + jahr));
        EXPECT_TRUE(enthaelt(texte[static_cast<std::size_t>(j)], "Position Jan Feb "));
        EXPECT_TRUE(enthaelt(texte[static_cast<std::size_t>(j)], " Nov Dez Jahr"));
    }
}

TEST_F(BerichtTest, ErlaeuterungenHochkantZwischenDeckblattUndTabellen)
{
    Json dokument = test::vollerPlan(3, false);
    dokument["erlaeuterung"] = "\n Erste Zeile  \n\n  Zweite Zeile\n";
    BerichtOptionen o;
    o.deckblatt = o.erlaeuterungen = o.guv = true;
    const auto texte = seiten(test::planAus(dokument), o);
    ASSERT_EQ(texte.size(), 3u);
    EXPECT_TRUE(enthaelt(texte[1], "Erläuterungen zum Finanzplan"));
    EXPECT_TRUE(enthaelt(texte[1], "Erste Zeile"));
    EXPECT_TRUE(enthaelt(texte[1], "Zweite Zeile"));
    EXPECT_TRUE(enthaelt(texte[1], "Seite 2 von 3"));
    EXPECT_TRUE(enthaelt(texte[2], "Gewinn- und Verlustrechnung"));

    // With the section off its page disappears, although the plan still has the text.
    o.erlaeuterungen = false;
    EXPECT_EQ(seiten(test::planAus(dokument), o).size(), 2u);
}

TEST_F(BerichtTest, WasWaereWennImKopf)
{
    Json dokument = test::vollerPlan(3, false);
    dokument["szenarioRechner"] = {{"aktiv", true}, {"umsatz", -10}, {"material", 0},
                                   {"personal", 0}, {"kosten", 0},   {"verzug", 0}};
    const PlanPtr plan = test::planAus(dokument);
    BerichtOptionen o;
    o.guv = o.deckblatt = true;
    const PlanPtr variante = plan->planMitWasWaereWenn();
    ASSERT_TRUE(variante->istWasWaereWenn);
    const QByteArray pdf = erstelleBericht(variante, o, ressourcen);
    // Leaves the PDF on disk for viewing; if the file cannot be opened, the test goes on without
    // it.
    QFile datei(test::bildschirmfotoOrdner() + "/bericht_was_waere_wenn.pdf");
    if (datei.open(QIODevice::WriteOnly)) datei.write(pdf);
    const auto texte = seitenTexte(pdf);
    EXPECT_TRUE(enthaelt(texte[0], "Szenariorechnung: "));
    EXPECT_TRUE(enthaelt(texte[1], "Szenariorechnung"));
    // The stored plan has an active scenario too, but only the variant made by planMitWasWaereWenn
    // carries the mark in its report.
    for (const std::string& t : seiten(plan, o))
        EXPECT_FALSE(enthaelt(t, "Szenariorechnung"));
}

} // namespace
} // namespace kwx
