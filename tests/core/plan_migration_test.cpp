/*
 * Checks the steps that bring an old plan document up to date: filling seasonal series, moving
 * commission markers into series, turning the founder's grant of a corporation into funding,
 * adding the flag for private amounts and translating names taken from templates. The steps change
 * the JSON in place, and oeffnePlanEintrag runs them together before it builds the plan. Running
 * them again must change nothing, because a document is opened many times. After an edit, the
 * previous document or a JsonAenderung lets filling and translating skip what stayed the same,
 * with the result of a full run.
 */
#include "core/plan_migration.h"
#include "core/utf8.h"

#include "core/plan_lesen.h"
#include "core/sprache.h"
#include "core/uebersetzung.h"

#include <fstream>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kwx;

namespace {

Json ladeAlt()
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/core/daten/plan_alt.json");
    return Json::parse(ein);
}

// Value of month j: year index j / 12 in the hundreds, month j % 12 below.
Json reihe(int jahre, double basis = 0)
{
    Json r = Json::array();
    for (int j = 0; j < jahre * 12; ++j) {
        // The value tells its own position: j = 26 is year index 2, month 2, and gives 202.
        // Without a base the entries are integers, with one they become floating point, so a test
        // can see whether a fill keeps the number type.
        const int wert = (j / 12) * 100 + j % 12;
        r.push_back(basis == 0 ? Json(wert) : Json(basis + wert));
    }
    return r;
}

Json saisonZeile(int saison, int jahre)
{
    // Quantities are whole numbers and prices end in .5, which makes the two series
    // distinguishable in a failed comparison.
    Json z = {{"name", "Eis"}, {"saison", saison}, {"menge", reihe(jahre)}, {"preis", reihe(jahre, 0.5)}};
    return z;
}

Json saisonDokument(int jahre, const Json& zeile)
{
    return {{"years", jahre}, {"erloese", Json::array({zeile})}};
}

} // namespace

TEST(FortschreibenSaison, jahrZweiWaechstJedesJahrEinmalMehrAufCent)
{
    Json zeile = saisonZeile(2, 5);
    // The rate applies to the price series; menge has none and shows plain repetition in the same
    // run.
    zeile["steigerung"] = {{"preis", 0.1}};
    Json& preis = zeile["preis"];
    // Plan year 2 covers the indexes 12 to 23. These three months get values whose growth is easy
    // to follow by hand.
    preis[12] = 10;
    preis[13] = 12.34;
    preis[14] = 0.05;
    Json d = saisonDokument(5, zeile);
    fortschreibenSaison(d);
    const Json& p = d["erloese"][0]["preis"];
    struct Fall
    {
        int monat;
        double wert;
    };
    // Growth is computed from the value of year 2, not from the rounded year before. Month 14
    // shows it: 0.05 x 1.21 = 0.0605 gives 0.06 in month 38, whereas 0.06 x 1.1 = 0.066 would give
    // 0.07. Years 1 and 2 stay untouched.
    const Fall faelle[] = {{24, 11},    {36, 12.1},  {48, 13.31}, // x1.1, x1.21, x1.331
                           {25, 13.57}, {37, 14.93}, {49, 16.42}, //
                           {26, 0.06},  {38, 0.06},  {50, 0.07},  // 0.055 rounds away from zero
                           {12, 10},    {0, 0.5},    {11, 11.5}};
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(p[f.monat].get<double>(), f.wert) << "Monat " << f.monat;
    // Quantities without a rate repeat plan year 2 unchanged, whole numbers stay whole.
    const Json& m = d["erloese"][0]["menge"];
    for (int k = 2; k < 5; ++k)
        for (int l = 0; l < 12; ++l)
            EXPECT_EQ(m[k * 12 + l], Json(100 + l));
    // A detour over floating point would print 106.0 here and change the document's text without
    // need.
    EXPECT_TRUE(m[30].is_number_integer());

    const Json einmal = d;
    // The years after the season are derived from year 2, which the fill does not alter, so a
    // second run has to give the same text.
    fortschreibenSaison(d);
    EXPECT_EQ(d.dump(), einmal.dump());
}

TEST(FortschreibenSaison, aendertNichtsAusserhalbDerGrenzen)
{
    struct Fall
    {
        const char* was;
        int saison;
        int jahre;
        int laenge; // entries of the series, in years
    };
    // Seasons 1 and 5 are not filled. A season equal to the plan's length has no later year, and a
    // series of 48 entries is too short for a plan of 60 months; it is left alone rather than
    // partly filled.
    const Fall faelle[] = {
        {"saison 1", 1, 5, 5},
        {"saison 5", 5, 6, 6},
        {"saison gleich Laufzeit", 3, 3, 3},
        {"Reihe zu kurz", 2, 5, 4},
    };
    for (const Fall& f : faelle) {
        // The series length is set apart from the plan's years so that the last case can have too
        // few entries.
        Json zeile = saisonZeile(f.saison, f.laenge);
        zeile["steigerung"] = {{"preis", 0.1}};
        Json d = saisonDokument(f.jahre, zeile);
        const Json vorher = d;
        fortschreibenSaison(d);
        EXPECT_EQ(d, vorher) << f.was;
    }
}

TEST(FortschreibenSaison, fuelltUnterpositionenPersonalUndKosten)
{
    // The season also works in sub-items, staff and cost categories. The season 2.7 is cut to 2.
    Json d = {{"years", 3},
              {"wareneinkauf",
               Json::array({{{"name", "Gruppe"}, {"unterpositionen", Json::array({saisonZeile(2, 3)})}}})},
              {"personal", Json::array({{{"saison", 2},
                                         {"anzahl", reihe(3)},
                                         {"gehalt", reihe(3, 3000)},
                                         {"steigerung", {{"gehalt", 0.02}}}}})},
              {"kosten", {{"raumkosten", Json::array({{{"saison", 2.7}, {"betrag", reihe(3, 800)}}})}}}};
    // Entries beyond the plan stay as they are.
    d["kosten"]["raumkosten"][0]["betrag"].push_back("extra");
    fortschreibenSaison(d);
    EXPECT_EQ(d["wareneinkauf"][0]["unterpositionen"][0]["preis"][24], Json(100.5));
    // Month 35 repeats month 23, which holds 100 + 11 = 111. The cost series adds its base of 800
    // and gives 911.
    EXPECT_EQ(d["personal"][0]["anzahl"][35], Json(111));
    EXPECT_DOUBLE_EQ(d["personal"][0]["gehalt"][24].get<double>(), 3162); // 3100 x 1.02
    EXPECT_EQ(d["kosten"]["raumkosten"][0]["betrag"][35], Json(911));
    EXPECT_EQ(d["kosten"]["raumkosten"][0]["betrag"][36], Json("extra"));
}

TEST(FortschreibenSaison, falscheTypenScheitern)
{
    Json zeile = saisonZeile(2, 3);
    // A number written as text is not converted, even when it would be readable.
    zeile["saison"] = "2";
    Json d = saisonDokument(3, zeile);
    EXPECT_THROW(fortschreibenSaison(d), PlanLeseFehler);

    zeile = saisonZeile(2, 3);
    zeile["steigerung"] = {{"preis", "10 %"}};
    d = saisonDokument(3, zeile);
    EXPECT_THROW(fortschreibenSaison(d), PlanLeseFehler);

    d = saisonDokument(3, saisonZeile(2, 3));
    d["years"] = "drei";
    EXPECT_THROW(fortschreibenSaison(d), PlanLeseFehler);
}

// An edit of a filled document: filling with the document before must give exactly the fill from
// scratch, whatever the edit touched.
TEST(FortschreibenSaison, mitVorherigemDokumentWieOhne)
{
    struct Fall
    {
        const char* name;
        std::function<void(Json&)> bearbeite;
    };
    // The edit of month 40 hits a value that is itself filled: the fill must notice it and write
    // the quantity of month 16 back. The inserted line moves the seasonal line to another index,
    // and the shorter plan changes how far the fill reaches.
    const Fall faelle[] = {
        {"nichts", [](Json&) {}},
        {"Wert im Saisonjahr", [](Json& d) { d["erloese"][0]["preis"][14] = 9.99; }},
        {"Wert in einem Folgejahr", [](Json& d) { d["erloese"][0]["menge"][40] = 1; }},
        {"Steigerung",
         [](Json& d) {
             d["erloese"][0]["steigerung"] = {{"preis", 0.07}};
         }},
        {"Saisonjahr", [](Json& d) { d["erloese"][0]["saison"] = 3; }},
        {"Unterposition", [](Json& d) { d["erloese"][0]["unterpositionen"][0]["preis"][13] = 2.5; }},
        {"andere Zeile", [](Json& d) { d["erloese"][1]["name"] = "Kaffee"; }},
        {"Zeile vorn eingefügt", [](Json& d) { d["erloese"].insert(d["erloese"].begin(), d["erloese"][1]); }},
        {"Laufzeit",
         [](Json& d) {
             // The series are cut to 4 x 12 = 48 entries along with the years. The sub-item is
             // removed because this loop does not shorten its series.
             d["years"] = 4;
             for (Json& z : d["erloese"])
                 for (const char* r : {"menge", "preis"})
                     z[r].erase(z[r].begin() + 48, z[r].end());
             d["erloese"][0].erase("unterpositionen");
         }},
    };
    Json zeile = saisonZeile(2, 5);
    zeile["steigerung"] = {{"preis", 0.1}};
    Json unter = saisonZeile(2, 5);
    zeile["unterpositionen"] = Json::array({unter});
    Json vorher = saisonDokument(5, zeile);
    // A line without a season stands beside the seasonal one, so there is a neighbour that the
    // fill has to leave alone.
    Json ohneSaison = saisonZeile(2, 5);
    ohneSaison.erase("saison");
    vorher["erloese"].push_back(ohneSaison);
    // The previous document must already be filled. Lines equal to it are skipped, and skipping is
    // right only if they need no fill.
    fortschreibenSaison(vorher);
    for (const Fall& f : faelle) {
        Json bearbeitet = vorher;
        f.bearbeite(bearbeitet);
        Json erwartet = bearbeitet;
        // The fill without a previous document sets the expected text for both shortcuts.
        fortschreibenSaison(erwartet);
        Json mitAenderung = bearbeitet;
        // The difference is taken before the fill, while the document still holds the bare edit.
        const JsonAenderung aenderung(mitAenderung, vorher);
        fortschreibenSaison(bearbeitet, &vorher);
        EXPECT_EQ(bearbeitet.dump(), erwartet.dump()) << f.name;
        fortschreibenSaison(mitAenderung, &vorher, &aenderung);
        EXPECT_EQ(mitAenderung.dump(), erwartet.dump()) << f.name << " (nach Änderung)";
    }

    // Lines told alike are left as they are, not compared.
    Json ungefuellt = vorher;
    ungefuellt["erloese"][0]["preis"][40] = 0.5;
    // Comparing vorher with itself yields a difference that reports no change, so the altered
    // month 40 is not looked at. The caller therefore has to pass a difference that matches the
    // document. The temporary pointer lives until the call has returned.
    fortschreibenSaison(ungefuellt, &vorher, std::make_unique<JsonAenderung>(vorher, vorher).get());
    EXPECT_EQ(ungefuellt["erloese"][0]["preis"][40], 0.5);
}

TEST(MigriereProvision, markerUndAltesKennzeichen)
{
    struct Fall
    {
        Json zeile;
        std::string name;
        bool mitSatz;
    };
    // A marker is cut from the name and the blanks around it shrink to one, but a name made of the
    // marker alone stays, as it would be empty otherwise. The old flag goes before the marker.
    // Null counts as absent, both for the flag and for a stored series.
    const Fall faelle[] = {
        {{{"name", "Beratung /P"}}, "Beratung", true},
        {{{"name", "/P"}}, "/P", true},
        {{{"name", "Shop /P  Online"}, {"provisionspflichtig", false}}, "Shop Online", false},
        {{{"name", "Vermittlung"}, {"provisionspflichtig", true}}, "Vermittlung", true},
        {{{"name", "Kaffee"}, {"provisionspflichtig", nullptr}}, "Kaffee", false},
        {{{"name", "Tee /P"}, {"provision", nullptr}}, "Tee", true},
    };
    for (const Fall& f : faelle) {
        Json d = {{"years", 1},
                  {"provision", {{"satz", Json(std::vector<double>(12, 0.1))}}},
                  {"erloese", Json::array({f.zeile})}};
        migriereProvision(d);
        const Json& z = d["erloese"][0];
        EXPECT_EQ(z["name"], f.name) << f.zeile.dump();
        EXPECT_FALSE(z.contains("provisionspflichtig")) << f.zeile.dump();
        // A line without commission gets twelve zeros, not a missing series, so it is recognised
        // as migrated next time.
        EXPECT_EQ(z["provision"], Json(std::vector<double>(12, f.mitSatz ? 0.1 : 0.0))) << f.zeile.dump();
    }
}

TEST(MigriereProvision, satzreiheAufPlanlaengeUndVorhandeneReiheBleibt)
{
    // The rates cover 48 months of a plan with 60, and the plan names its own marker.
    Json d = {{"years", 5},
              {"provisionsKennung", "*"},
              {"provision", {{"satz", Json(std::vector<int>(48, 1))}}},
              {"erloese", Json::array({{{"name", "Abo*"}},
                                       "kein Objekt",
                                       {{"name", "Alt*"}, {"provision", Json::array({0.3})}}})},
              {"sonstigeErtraege", Json::array({{{"name", "Miete*"}}})}};
    migriereProvision(d);
    const Json& p = d["erloese"][0]["provision"];
    // 5 x 12 = 60 entries. Index 47 is the last one with a rate, and from 48 on zeros fill up the
    // plan's length.
    ASSERT_EQ(p.size(), 60u);
    EXPECT_EQ(p[47], Json(1.0));
    EXPECT_EQ(p[48], Json(0.0));
    EXPECT_EQ(d["erloese"][0]["name"], "Abo");
    EXPECT_EQ(d["erloese"][1], "kein Objekt");
    // A line that has a series is not migrated again, so even the marker in its name remains.
    // Other income is not touched by this step at all.
    EXPECT_EQ(d["erloese"][2], (Json{{"name", "Alt*"}, {"provision", Json::array({0.3})}}));
    EXPECT_EQ(d["sonstigeErtraege"][0], (Json{{"name", "Miete*"}}));
}

TEST(MigriereProvision, falscheTypenScheitern)
{
    Json d = {{"years", 1}, {"provisionsKennung", 5}, {"provision", Json::object()}};
    EXPECT_THROW(migriereProvision(d), PlanLeseFehler);
    d = {{"years", 1},
         {"provision", Json::object()},
         {"erloese", Json::array({{{"provisionspflichtig", "ja"}}})}};
    EXPECT_THROW(migriereProvision(d), PlanLeseFehler);
    d = {{"years", 1}, {"provision", {{"satz", Json::array({0.1, "x"})}}}};
    EXPECT_THROW(migriereProvision(d), PlanLeseFehler);
    // A plan length of this size must be refused before a series of twelve entries per year is
    // built from it.
    d = {{"years", 1e12}, {"provision", Json::object()}};
    EXPECT_THROW(migriereProvision(d), PlanLeseFehler);
}

TEST(MigriereFoerdermittel, zuschussDerKapitalgesellschaftWirdFoerdermittel)
{
    const Json zahlungen =
        Json::parse(R"([{"datum":"2026-01-01","betrag":1500},{"datum":"2026-02-01","betrag":1500}])");
    Json gmbh = {{"kapitalgesellschaft", true}, {"gruenderzuschuss", zahlungen}};
    migriereFoerdermittel(gmbh);
    // The grant's list is emptied but kept, and its payments move as they are into one new funding
    // entry.
    EXPECT_EQ(gmbh["gruenderzuschuss"], Json::array());
    ASSERT_EQ(gmbh["foerdermittel"].size(), 1u);
    EXPECT_EQ(gmbh["foerdermittel"][0], (Json{{"name", "Fördermittel"}, {"zahlungen", zahlungen}}));

    Json einzel = {{"kapitalgesellschaft", false}, {"gruenderzuschuss", zahlungen}};
    migriereFoerdermittel(einzel);
    EXPECT_EQ(einzel["gruenderzuschuss"], zahlungen);
    // Other legal forms keep the grant; they merely get the empty list that a document of today's
    // form has.
    EXPECT_EQ(einzel["foerdermittel"], Json::array());

    // A funding member that is no list cannot take the new entry, so the step throws instead of
    // overwriting it.
    Json falsch = {
        {"kapitalgesellschaft", true}, {"gruenderzuschuss", zahlungen}, {"foerdermittel", "keine"}};
    EXPECT_THROW(migriereFoerdermittel(falsch), PlanLeseFehler);
}

TEST(ErgaenzePrivatUebernehmen, ausMonatsbetraegenUndVorhandenerWertBleibt)
{
    struct Fall
    {
        const char* dokument;
        Json erwartet;
    };
    // The presence of the key counts, not its value: a stored null or false stays although 150 a
    // month would give true. Amounts that are missing or null count as nothing.
    const Fall faelle[] = {
        {R"({"privat":{"positionen":[{"monatlich":0},{"monatlich":150}]}})", true},
        {R"({"privat":{"positionen":[{"monatlich":0},{"monatlich":null},{}]}})", false},
        {R"({})", false},
        {R"({"privatUebernehmen":null,"privat":{"positionen":[{"monatlich":150}]}})", nullptr},
        {R"({"privatUebernehmen":false,"privat":{"positionen":[{"monatlich":150}]}})", false},
    };
    for (const Fall& f : faelle) {
        Json d = Json::parse(f.dokument);
        ergaenzePrivatUebernehmen(d);
        EXPECT_EQ(d["privatUebernehmen"], f.erwartet) << f.dokument;
    }
    Json falsch = Json::parse(R"({"privat":{"positionen":[1]}})");
    EXPECT_THROW(ergaenzePrivatUebernehmen(falsch), PlanLeseFehler);
}

TEST(OeffnePlanEintrag, bringtAltesDokumentEinmalAufStand)
{
    auto d = std::make_shared<Json>(ladeAlt());
    // Without templates no name is localised, so the names below come from the other steps.
    const PlanPtr plan = oeffnePlanEintrag("20260101-120000", d, {});
    EXPECT_EQ(plan->planId(), "20260101-120000");
    // The plan holds the very document that was passed in, so the caller sees the migration in its
    // own object.
    EXPECT_EQ(&plan->dokument(), d.get());
    EXPECT_EQ(plan->abweichungen(), nullptr);
    EXPECT_EQ(plan->zahlungsverzugMonate(), 0);

    EXPECT_EQ((*d)["privatUebernehmen"], true);
    EXPECT_EQ((*d)["erloese"][0]["name"], "Vermittlung");
    EXPECT_EQ((*d)["gruenderzuschuss"], Json::array());
    EXPECT_EQ((*d)["foerdermittel"][0]["zahlungen"].size(), 2u);

    const PlanModell& m = plan->modellDesPlans();
    EXPECT_DOUBLE_EQ(m.erloese[0].provision[3], 0.1);
    // The second line has no commission and reads as zero from its filled series.
    EXPECT_DOUBLE_EQ(m.erloese[1].provision[3], 0);
    EXPECT_TRUE(m.gruenderzuschuss.empty());

    // Opening the migrated document a second time must leave its text unchanged, character for
    // character.
    const std::string einmal = d->dump();
    oeffnePlanEintrag("20260101-120000", d, {});
    EXPECT_EQ(d->dump(), einmal);
}

namespace {

// A small table: plain names, a numbered name and the funding entry's name.
const char* const tabelle = R"({
"Beratung": ["Consulting", "Conseil"],
"Miete": ["Rent", "Loyer"],
"Mitarbeiter {0}": ["Employee {0}", " Employé {0} "],
"Fördermittel": ["Funding", "Subventions"]
})";

class Lokalisierung : public testing::Test
{
  protected:
    void SetUp() override
    {
        // One asset delivers the table; the others are reported as missing, so no further names
        // come in. The first text of an entry is English, the second French.
        ladeUebersetzungen([](std::string_view asset) -> std::optional<std::string> {
            if (asset == "assets/uebersetzungen_app.json") return tabelle;
            return std::nullopt;
        });
    }
    void TearDown() override
    {
        // Language and table are global. Without this reset the tests that follow would run in
        // another language.
        setzeAktuelleSprache(Sprache::de);
        ladeUebersetzungen([](std::string_view) -> std::optional<std::string> { return std::nullopt; });
    }

    // " Miete " has blanks around it because names are compared trimmed.
    const Json vorlage = Json::parse(R"({"erloese":[{"name":"Beratung"},{"name":"Miete"}],
        "personal":[{"name":"Mitarbeiter 1"},{"name":"Mitarbeiter 2"}],
        "kosten":{"raumkosten":[{"name":" Miete "}]}})");
};

} // namespace

TEST_F(Lokalisierung, vorlagennamenFolgenDerSprache)
{
    Json d = Json::parse(R"({"erloese":[{"name":"Beratung "},{"name":"Untermiete"}],
        "personal":[{"name":"Mitarbeiter 1"},{"name":"Mitarbeiter 3"}],
        "kosten":{"raumkosten":[{"name":"Miete","betrag":[1]}]}})");
    setzeAktuelleSprache(Sprache::en);
    // A name is replaced when it equals a known variant of the template's name at the same place.
    // "Beratung " matches after trimming, while "Untermiete" matches nothing and is kept as the
    // user's own.
    lokalisiereUebernommeneNamen(d, vorlage);
    EXPECT_EQ(d["erloese"][0]["name"], "Consulting");
    EXPECT_EQ(d["erloese"][1]["name"], "Untermiete"); // changed by the user
    EXPECT_EQ(d["personal"][0]["name"], "Employee 1");
    EXPECT_EQ(d["personal"][1]["name"], "Mitarbeiter 3"); // another number is no variant
    EXPECT_EQ(d["kosten"]["raumkosten"][0]["name"], "Rent");

    // From one translation to another, and back to German.
    setzeAktuelleSprache(Sprache::fr);
    lokalisiereUebernommeneNamen(d, vorlage);
    EXPECT_EQ(d["erloese"][0]["name"], "Conseil");
    // The translation is written with the blanks it has in the table. The repeated run below still
    // recognises it, since the comparison trims.
    EXPECT_EQ(d["personal"][0]["name"], " Employé 1 ");
    const Json einmal = d;
    lokalisiereUebernommeneNamen(d, vorlage);
    EXPECT_EQ(d, einmal);

    setzeAktuelleSprache(Sprache::it); // no Italian entry: German
    lokalisiereUebernommeneNamen(d, vorlage);
    EXPECT_EQ(d["erloese"][0]["name"], "Beratung");
    EXPECT_EQ(d["personal"][0]["name"], "Mitarbeiter 1");
    EXPECT_EQ(d["kosten"]["raumkosten"][0]["name"], "Miete");
}

TEST_F(Lokalisierung, nummerierteNamenUndVarianten)
{
    // A number is split off when the table knows the name with "{0}" in its place. "Büro 2" has no
    // such entry and stays whole.
    EXPECT_EQ(zerlegeNummeriertenName("Mitarbeiter 12"),
              (std::pair<std::string, std::optional<std::string>>{"Mitarbeiter {0}", "12"}));
    EXPECT_EQ(zerlegeNummeriertenName("Miete"),
              (std::pair<std::string, std::optional<std::string>>{"Miete", {}}));
    EXPECT_EQ(zerlegeNummeriertenName("Büro 2"),
              (std::pair<std::string, std::optional<std::string>>{"Büro 2", {}}));
    // The variants are the German name and its translations with the number put in, here without
    // the blanks of the table.
    EXPECT_EQ(sprachVarianten("Mitarbeiter 2", "Mitarbeiter {0}", "2"),
              (std::set<std::string>{"Mitarbeiter 2", "Employee 2", "Employé 2"}));
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(uebersetzeName("Mitarbeiter 7"), "Employee 7");
    EXPECT_EQ(uebersetzeName("Miete"), "Rent");
    EXPECT_EQ(uebersetzeName(""), "");
    // A name without an entry comes back unchanged, not empty.
    EXPECT_EQ(uebersetzeName("Lager 4"), "Lager 4");

    // The document holds French names while the language is English: the template leads from one
    // translation straight to the other, without a German step in the document.
    Json d = Json::parse(R"({"personal":[{"name":"Employé 1"},{"name":"Employé 2"}]})");
    lokalisiereUebernommeneNamen(d, vorlage);
    EXPECT_EQ(d["personal"][0]["name"], "Employee 1");
    EXPECT_EQ(d["personal"][1]["name"], "Employee 2");
}

TEST_F(Lokalisierung, oeffnePlanEintragLokalisiertUndBenenntFoerdermittel)
{
    auto d = std::make_shared<Json>(ladeAlt());
    (*d)["kosten"]["raumkosten"][0]["name"] = "Miete";
    setzeAktuelleSprache(Sprache::en);
    // The first of the two templates is empty, so the match has to be found in the second.
    oeffnePlanEintrag("p", d, {Json::object(), vorlage});
    EXPECT_EQ((*d)["kosten"]["raumkosten"][0]["name"], "Rent");
    // The funding entry is created during this opening and is named in the current language at
    // once.
    EXPECT_EQ((*d)["foerdermittel"][0]["name"], "Funding");
    const std::string einmal = d->dump();
    oeffnePlanEintrag("p", d, {Json::object(), vorlage});
    EXPECT_EQ(d->dump(), einmal);
}

// After an edit only what it changed is localised again; the rest was localised when the document
// before was opened under the same language.
TEST_F(Lokalisierung, nachEinerAenderungNurDasGeaenderte)
{
    setzeAktuelleSprache(Sprache::en);
    Json vorher = Json::parse(R"({"erloese":[{"name":"Consulting"},{"name":"Miete"}],
        "personal":[{"name":"Employee 1"},{"name":"x"}],"kosten":{"raumkosten":[{"name":"Rent"}]}})");
    Json neu = vorher;
    neu["personal"][1]["name"] = "Mitarbeiter 2";
    neu["kosten"]["raumkosten"][0]["name"] = "Loyer";
    // The difference and the copy for the full run are both taken before the first localisation,
    // so the two runs start from the same edit.
    JsonAenderung aenderung(neu, vorher);
    Json voll = neu;
    lokalisiereUebernommeneNamen(neu, vorlage, aenderung);
    EXPECT_EQ(neu["personal"][1]["name"], "Employee 2");
    EXPECT_EQ(neu["kosten"]["raumkosten"][0]["name"], "Rent");
    EXPECT_EQ(neu["erloese"][1]["name"], "Miete"); // left alone: not looked at again
    // Where the rest was localised, the same as localising everything.
    lokalisiereUebernommeneNamen(voll, vorlage);
    // The full run also translated this untouched line. Setting it back leaves the edited names as
    // the subject of the comparison.
    voll["erloese"][1]["name"] = "Miete";
    EXPECT_EQ(neu, voll);

    // Members that no longer line up are all localised.
    Json umgestellt =
        Json::parse(R"({"personal":[{"name":"Mitarbeiter 1"}],"erloese":[{"name":"Beratung"}]})");
    // Here personal comes before erloese, unlike in the previous document, so the members cannot
    // be paired by position.
    lokalisiereUebernommeneNamen(umgestellt, vorlage, JsonAenderung(umgestellt, vorher));
    EXPECT_EQ(umgestellt["erloese"][0]["name"], "Consulting");
    EXPECT_EQ(umgestellt["personal"][0]["name"], "Employee 1");
}

TEST(TrimmeLeerraum, auchUnicodeLeerzeichen)
{
    struct Fall
    {
        const char* text;
        const char* erwartet;
    };
    // The no-break space, the em space and the ideographic space are removed at the ends, but
    // blanks inside a name remain. The last letter of "Café" has two bytes, neither of which may
    // be taken for a blank.
    const Fall faelle[] = {{"  Miete\t", "Miete"},
                           {"\u00a0Miete\u2003", "Miete"},
                           {"Miete  Büro", "Miete  Büro"},
                           {" \u3000 ", ""},
                           {"Café", "Café"},
                           {"", ""}};
    for (const Fall& f : faelle)
        EXPECT_EQ(trimmeLeerraum(f.text), f.erwartet) << f.text;
}
