#include "core/datei_ablage.h"

#include "core/diagnose.h"
#include "core/utf8.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

#include <iterator>

#include <fstream>

#include <algorithm>
#include <cctype>
#include <map>

#include <sys/stat.h>

namespace kwx {
namespace {

using test::dateiNamen;
using test::festeUhr;
using test::leseAlles;
using test::schreibe;
using test::TestOrdner;

const LokaleZeit lindnerZeit{2026, 3, 3, 14, 5, 0};

std::string idZur(const LokaleZeit& zeit)
{
    DateiAblage ablage("/gibt/es/nicht", festeUhr(zeit));
    return ablage.neuePlanId();
}

Json plan(const std::string& name)
{
    return Json{{"name", name}, {"startDate", "2026-03-01"}, {"years", 5}};
}

TEST(DateiNameFuerPlan, BereinigtKuerztUndHaengtErstellzeitAn)
{
    const std::string id = idZur(lindnerZeit);
    const std::string hundert(100, 'a');
    std::string umlaute;
    for (int i = 0; i < 100; ++i)
        umlaute += "ä";
    std::string achtzigUmlaute;
    for (int i = 0; i < 80; ++i)
        achtzigUmlaute += "ä";

    struct Fall
    {
        std::optional<std::string> name;
        std::string erwartet;
    };
    const Fall faelle[] = {
        {"Café Lindner", "Café Lindner - 2026-03-03-1405"},
        {"Bio/Laden:Mitte*Nord", "Bio Laden Mitte Nord - 2026-03-03-1405"},
        {"  a <> b\t\n|c?\"d\\e  ", "a b c d e - 2026-03-03-1405"},
        {"no\u00A0break\u3000space", "no break space - 2026-03-03-1405"},
        {hundert, std::string(80, 'a') + " - 2026-03-03-1405"},
        {std::string(79, 'b') + " xyz", std::string(79, 'b') + " - 2026-03-03-1405"},
        {umlaute, achtzigUmlaute + " - 2026-03-03-1405"},
        {". . . ", "Plan - 2026-03-03-1405"},
        {"Ende...", "Ende - 2026-03-03-1405"},
        {"", "Plan - 2026-03-03-1405"},
        {std::nullopt, "Plan - 2026-03-03-1405"},
        {"con.fig", "_con.fig - 2026-03-03-1405"},
        {"..", "Plan - 2026-03-03-1405"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DateiAblage::dateiNameFuerPlan(id, f.name), f.erwartet) << f.name.value_or("<none>");
}

TEST(DateiNameFuerPlan, IdOhneZeitWirdBereinigtAngehaengt)
{
    struct Fall
    {
        std::string id;
        std::string erwartet;
    };
    const Fall faelle[] = {
        {"Altplan", "X - Altplan"},
        {"../../etc/passwd", "X - .. .. etc passwd"},
        {"a\\b\x01"
         "c",
         "X - a b c"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DateiAblage::dateiNameFuerPlan(f.id, "X"), f.erwartet) << f.id;
    EXPECT_EQ(DateiAblage::dateiNameFuerPlan("NUL", std::nullopt), "Plan - NUL");
}

std::string mal(std::string_view teil, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += teil;
    return text;
}

TEST(DateiNameFuerPlan, PasstMitZaehlerUndTmpInEinenDateinamen)
{
    const std::string id = idZur(lindnerZeit);
    const std::string zeit = " - 2026-03-03-1405";
    struct Fall
    {
        std::string id;
        std::string name;
        std::size_t nameZeichen; // characters of the name that remain
    };
    const Fall faelle[] = {
        {id, mal("漢", 77), 72},     // 3 bytes each: 80 characters would be 240 bytes
        {id, mal("😀", 58), 54},      // 4 bytes each
        {id, mal("ä", 80), 80},      // 160 bytes fit
        {mal("x", 300), "Laden", 5}, // an id without a time is cut instead
        {mal("ü", 300), mal("漢", 80), 37},
    };
    for (const auto& f : faelle) {
        const std::string basis = DateiAblage::dateiNameFuerPlan(f.id, f.name);
        EXPECT_LE((basis + " (100000).json.tmp").size(), 255u) << f.name;
        const std::string name = basis.substr(0, basis.find(" - "));
        EXPECT_EQ(dekodiereUtf8(name).size(), f.nameZeichen) << f.name;
        EXPECT_TRUE(istGueltigesUtf8(basis)) << f.name;
        EXPECT_EQ(dekodiereUtf8(name), dekodiereUtf8(f.name).substr(0, f.nameZeichen)) << f.name;
    }
}

TEST(PlanId, TraegtDieErstellzeit)
{
    DateiAblage ablage("/gibt/es/nicht", festeUhr({2026, 3, 3, 14, 5, 9}));
    const std::string id = ablage.neuePlanId();
    EXPECT_EQ(id.size(), 10u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }));
    EXPECT_EQ(zeitAusPlanId(id), (LokaleZeit{2026, 3, 3, 14, 5, 9}));
    std::string gross = id;
    std::transform(gross.begin(), gross.end(), gross.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(zeitAusPlanId(gross), zeitAusPlanId(id));

    // The clock stands still, yet every id is new and later than the one before.
    const std::string zweite = ablage.neuePlanId();
    EXPECT_NE(zweite, id);
    EXPECT_TRUE(zweite.size() > id.size() || zweite > id);
}

TEST(PlanId, OhneGueltigeZeitKeine)
{
    const std::string ids[] = {
        "",
        "abc-def",
        "abc def",
        "ä",
        idZur({2019, 12, 31, 12, 0, 0}),
        idZur({2201, 1, 1, 12, 0, 0}),
        "zzzzzzzzzzzzzzzzzzzzzzzzzzzz",
        "1",
    };
    for (const auto& id : ids)
        EXPECT_FALSE(zeitAusPlanId(id).has_value()) << id;
    EXPECT_TRUE(zeitAusPlanId(idZur({2020, 1, 1, 12, 0, 0})).has_value());
    EXPECT_TRUE(zeitAusPlanId(idZur({2200, 12, 31, 12, 0, 0})).has_value());
}

class AblageTest : public ::testing::Test
{
  protected:
    TestOrdner ordner;
    DateiAblage ablage{ordner.pfad(), festeUhr(lindnerZeit)};

    std::filesystem::path plaene() { return ordner.pfad() / "plaene"; }
    // The details of the log's "Plandatei übersprungen" lines, in their order.
    static std::vector<std::string> uebersprungeneDateien()
    {
        std::vector<std::string> dateien;
        for (const auto& zeile : diagnoseZeilen())
            if (zeile.find("Plandatei übersprungen") != std::string::npos)
                dateien.push_back(zeile.substr(zeile.find("\u00B7") + 3));
        return dateien;
    }
    void TearDown() override
    {
        setzeSchreibHaken({});
        setzeDiagnoseZurueck();
    }
};

TEST_F(AblageTest, PlanDateiKompaktMitIdZuerst)
{
    const std::string id = ablage.neuePlanId();
    const Json dokument =
        Json::parse(R"({"name":"Café Lindner","years":5,"zins":1.0,"_id":"fremd","liste":[1,2]})");
    ASSERT_TRUE(ablage.speicherePlanDatei(id, dokument));

    const auto datei = plaene() / pfadAusUtf8("Café Lindner - 2026-03-03-1405.json");
    EXPECT_EQ(ablage.dateiVon(id), datei);
    EXPECT_EQ(leseAlles(datei),
              R"({"_id":")" + id + R"(","name":"Café Lindner","years":5,"zins":1.0,"liste":[1,2]})");
}

TEST_F(AblageTest, GleicherNameInDerselbenMinuteBekommtZaehler)
{
    const std::string a = ablage.neuePlanId();
    const std::string b = ablage.neuePlanId();
    const std::string c = ablage.neuePlanId();
    for (const auto& id : {a, b, c})
        ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Café Lindner")));
    EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"Café Lindner - 2026-03-03-1405.json",
                                                           "Café Lindner - 2026-03-03-1405 (2).json",
                                                           "Café Lindner - 2026-03-03-1405 (3).json"}));

    // Saving again keeps each plan on its own file.
    Json geaendert = plan("Café Lindner");
    geaendert["years"] = 7;
    ASSERT_TRUE(ablage.speicherePlanDatei(b, geaendert));
    EXPECT_EQ(dateiNamen(plaene()).size(), 3u);
    EXPECT_EQ(
        Json::parse(leseAlles(plaene() / pfadAusUtf8("Café Lindner - 2026-03-03-1405 (2).json")))["years"],
        7);
}

TEST_F(AblageTest, FremdeDateiMitGleichemNamenWirdNichtUeberschrieben)
{
    std::filesystem::create_directories(plaene());
    schreibe(plaene() / "Laden - 2026-03-03-1405.json", "fremd");
    const std::string id = ablage.neuePlanId();
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Laden")));
    EXPECT_EQ(leseAlles(plaene() / "Laden - 2026-03-03-1405.json"), "fremd");
    EXPECT_EQ(ablage.dateiVon(id), plaene() / "Laden - 2026-03-03-1405 (2).json");
}

TEST_F(AblageTest, UmbenennenSchreibtNeuUndLoeschtAlt)
{
    const std::string id = ablage.neuePlanId();
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Alt")));
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Neu")));
    EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"Neu - 2026-03-03-1405.json"}));
    EXPECT_EQ(ablage.dateiVon(id), plaene() / "Neu - 2026-03-03-1405.json");
}

TEST_F(AblageTest, LangeNamenLassenSichAnlegenUndUmbenennen)
{
    const std::string ids[] = {ablage.neuePlanId(), mal("z", 300)};
    for (const auto& id : ids) {
        ASSERT_TRUE(ablage.speicherePlanDatei(id, plan(mal("漢", 77)))) << id;
        ASSERT_TRUE(ablage.speicherePlanDatei(id, plan(mal("😀", 58)))) << id;
        ASSERT_TRUE(ablage.speicherePlanDatei(id, plan(mal("😀", 58) + "!"))) << id;
        EXPECT_TRUE(ablage.loeschePlanDatei(id));
    }
    EXPECT_TRUE(dateiNamen(plaene()).empty());
}

// Windows opens paths of at most 259 UTF-16 units unless its long-path setting is on: in a deep
// application-data folder the file name gives way, the plan's name does not.
TEST(AblageLangerPfad, DateinamenWerdenGekuerztBisDerPfadPasst)
{
    TestOrdner basis;
    const auto ordner =
        basis.pfad() / pfadAusUtf8(mal("ordner", 10)) / pfadAusUtf8(mal("ü", 50)) / pfadAusUtf8(mal("😀", 20));
    std::filesystem::create_directories(ordner);
    auto einheiten = [](const std::filesystem::path& datei) {
        // With the largest counter " (100000)" and ".tmp".
        return zeichenAnzahl(utf8AusPfad(std::filesystem::absolute(datei))) + 9 + 4;
    };
    DateiAblage ablage(ordner, festeUhr(lindnerZeit));
    const std::string id = ablage.neuePlanId();
    for (const std::string& name : {mal("漢", 80), mal("😀", 80), mal("a", 80)}) {
        ASSERT_TRUE(ablage.speicherePlanDatei(id, plan(name)));
        const auto datei = ablage.dateiVon(id);
        ASSERT_TRUE(datei);
        EXPECT_LE(einheiten(*datei), 259u) << name;
        EXPECT_GE(einheiten(*datei), 250u) << name;
        const std::string dateiName = utf8AusPfad(datei->filename());
        EXPECT_TRUE(dateiName.ends_with(" - 2026-03-03-1405.json")) << dateiName;
        EXPECT_TRUE(name.starts_with(dateiName.substr(0, dateiName.find(" - ")))) << dateiName;
    }
    EXPECT_EQ(dateiNamen(ordner / "plaene").size(), 1u);

    DateiAblage neuerStart(ordner);
    const PlanDokumente geladen = neuerStart.ladePlanDateien();
    ASSERT_EQ(geladen.size(), 1u);
    EXPECT_EQ(geladen[0].second["name"], mal("a", 80));
}

TEST_F(AblageTest, UebriggebliebeneDateiDesPlansWirdWiederGenutzt)
{
    // The old file of a rename whose delete failed carries the plan's own id: renaming back reuses it
    // instead of writing " (2)" beside it.
    const std::string id = ablage.neuePlanId();
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Neu")));
    schreibe(plaene() / "Alt - 2026-03-03-1405.json", R"({"_id":")" + id + R"(","name":"Alt","years":1})");
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Alt")));
    EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"Alt - 2026-03-03-1405.json"}));
    EXPECT_EQ(Json::parse(leseAlles(plaene() / "Alt - 2026-03-03-1405.json"))["years"], 5);
}

TEST_F(AblageTest, LoeschenAuchWennDateiSchonFehlt)
{
    const std::string id = ablage.neuePlanId();
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Weg")));
    ASSERT_TRUE(ablage.loeschePlanDatei(id));
    EXPECT_TRUE(dateiNamen(plaene()).empty());
    EXPECT_FALSE(ablage.dateiVon(id).has_value());
    EXPECT_TRUE(ablage.loeschePlanDatei(id));

    // Without a known file the id's own file name is deleted.
    schreibe(plaene() / "Altplan.json", "{}");
    EXPECT_TRUE(ablage.loeschePlanDatei("Altplan"));
    EXPECT_TRUE(dateiNamen(plaene()).empty());
}

TEST_F(AblageTest, BoeseIdsUndNamenBleibenImPlanordner)
{
    const std::string ids[] = {"../../ausbruch", "..", "/etc/passwd", "a\\..\\..\\b", "CON"};
    for (const auto& id : ids) {
        ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("../../" + id))) << id;
        EXPECT_EQ(ablage.dateiVon(id)->parent_path(), plaene()) << id;
    }
    EXPECT_EQ(dateiNamen(ordner.pfad()), (std::set<std::string>{"plaene"}));
    for (const auto& id : ids)
        EXPECT_TRUE(ablage.loeschePlanDatei(id));
    EXPECT_TRUE(dateiNamen(plaene()).empty());
    // The fallback name of an unknown id is cleaned as well.
    std::filesystem::create_directories(ordner.pfad() / "x");
    schreibe(ordner.pfad() / "x" / "opfer.json", "{}");
    EXPECT_TRUE(ablage.loeschePlanDatei("../x/opfer"));
    EXPECT_TRUE(std::filesystem::exists(ordner.pfad() / "x" / "opfer.json"));
}

TEST_F(AblageTest, FehlerMittenImSpeichernLaesstAlteDateiHeil)
{
    const std::string id = ablage.neuePlanId();
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Laden")));
    const auto datei = *ablage.dateiVon(id);
    const std::string vorher = leseAlles(datei);

    const SchreibSchritt schritte[] = {SchreibSchritt::oeffnen, SchreibSchritt::schreiben,
                                       SchreibSchritt::synchronisieren, SchreibSchritt::umbenennen};
    for (const auto schritt : schritte) {
        setzeSchreibHaken(
            [schritt](SchreibSchritt s, const std::filesystem::path&) -> std::optional<std::string> {
                if (s == schritt) return "Platte voll";
                return std::nullopt;
            });
        Json neu = plan("Laden");
        neu["years"] = 9;
        const auto ergebnis = ablage.speicherePlanDatei(id, neu);
        EXPECT_FALSE(ergebnis.ok());
        EXPECT_EQ(ergebnis.fehler, "Platte voll");
        // A failed rename to a new name keeps the old file too.
        EXPECT_FALSE(ablage.speicherePlanDatei(id, plan("Umbenannt")).ok());
        EXPECT_EQ(leseAlles(datei), vorher);
        EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"Laden - 2026-03-03-1405.json"}));
        EXPECT_EQ(ablage.dateiVon(id), datei);
    }
    setzeSchreibHaken({});
    EXPECT_TRUE(ablage.speicherePlanDatei(id, plan("Umbenannt")));
    EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"Umbenannt - 2026-03-03-1405.json"}));
}

TEST_F(AblageTest, SpeichernMeldetFehlerDesDateisystems)
{
    // The plan folder cannot be created where a file is in the way.
    schreibe(plaene(), "im Weg");
    const auto ergebnis = ablage.speicherePlanDatei(ablage.neuePlanId(), plan("Laden"));
    EXPECT_FALSE(ergebnis.ok());
    EXPECT_NE(ergebnis.fehler.find("plaene"), std::string::npos);
    EXPECT_FALSE(ablage.speicherePlanDatei("x", Json::array()).ok());
    // Invalid UTF-8 cannot become JSON text.
    EXPECT_FALSE(DateiAblage(ordner.pfad() / "b").speicherePlanDatei("x", Json{{"name", "\xff"}}).ok());
}

TEST_F(AblageTest, LadenNimmtNurGutePlaeneUndRichtetAlteDateienEin)
{
    std::filesystem::copy(KWX_TEST_DATEN "/core/daten/ablage/gemischt", plaene(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(plaene() / "ordner.json");
    setzePruefmodusAn(true);

    const PlanDokumente geladen = ablage.ladePlanDateien();

    ASSERT_EQ(geladen.size(), 3u);
    EXPECT_EQ(geladen[0].first, "Altplan");
    EXPECT_EQ(geladen[0].second, Json::parse(R"({"name":"Alter Plan","years":3})"));
    EXPECT_EQ(geladen[1].first, "mg8v3k2p1a");
    EXPECT_EQ(geladen[1].second.dump(),
              R"({"name":"Café Lindner","startDate":"2026-03-01","years":5,"zins":1.0})");
    EXPECT_EQ(geladen[2].first, "Zahl-Id");
    EXPECT_FALSE(geladen[2].second.contains("_id"));

    // Files without a text id now carry it and their regular name; broken and foreign files stay
    // untouched; the temporary file of a save cut off before this start is gone.
    EXPECT_EQ(dateiNamen(plaene()),
              (std::set<std::string>{"Alter Plan - Altplan.json", "Lindner - 2026-03-03-1405.json",
                                     "Zahl-Id - Zahl-Id.json", "kaputt.json", "leer.json", "liste.json",
                                     "text.json", "notiz.txt", "GROSS.JSON", "ordner.json"}));
    EXPECT_EQ(leseAlles(plaene() / "Alter Plan - Altplan.json"),
              R"({"_id":"Altplan","name":"Alter Plan","years":3})");
    EXPECT_EQ(ablage.dateiVon("Altplan"), plaene() / "Alter Plan - Altplan.json");
    EXPECT_EQ(ablage.dateiVon("mg8v3k2p1a"), plaene() / "Lindner - 2026-03-03-1405.json");

    const std::vector<std::string> uebersprungen = uebersprungeneDateien();
    EXPECT_EQ(uebersprungen, (std::vector<std::string>{
                                 "GROSS.JSON: endet nicht auf .json", "notiz.txt: endet nicht auf .json",
                                 "ordner.json: keine reguläre Datei", "kaputt.json: kein gültiges JSON",
                                 "leer.json: kein gültiges JSON", "liste.json: kein JSON-Objekt",
                                 "text.json: kein JSON-Objekt"}));

    // A second start finds the same plans and rewrites nothing.
    DateiAblage zweite(ordner.pfad());
    EXPECT_EQ(zweite.ladePlanDateien(), geladen);
}

// A copy put into the plan folder, broken or an older backup with a fresh file time, never takes
// the place of the plan: no file is deleted, the copy becomes a plan of its own under a new id.
TEST_F(AblageTest, KopieMitGleicherIdBleibtEinEigenerPlan)
{
    std::filesystem::create_directories(plaene());
    const std::string id = idZur(lindnerZeit);
    ASSERT_TRUE(ablage.speicherePlanDatei(id, Json{{"name", "Gut"}, {"years", 5}, {"stand", 2}}));
    const std::filesystem::path original = *ablage.dateiVon(id);
    const std::string originalText = leseAlles(original);
    // Both sort before the original and read as newer; the first holds no readable plan.
    schreibe(plaene() / "Gut - 2026-03-03-1405 (Kopie).json", R"({"_id":")" + id + R"(","name":"Gut"})");
    schreibe(plaene() / "Alt - 2026-03-03-1405.json", R"({"_id":")" + id + R"(","name":"Alt","stand":1})");
    const auto spaeter = std::filesystem::last_write_time(original) + std::chrono::hours(1);
    std::filesystem::last_write_time(plaene() / "Gut - 2026-03-03-1405 (Kopie).json", spaeter);
    std::filesystem::last_write_time(plaene() / "Alt - 2026-03-03-1405.json", spaeter);
    setzePruefmodusAn(true);

    DateiAblage start(ordner.pfad(), festeUhr(lindnerZeit));
    const PlanDokumente geladen = start.ladePlanDateien();
    ASSERT_EQ(geladen.size(), 3u);
    std::set<std::string> ids;
    std::map<std::string, std::string> idNachStand;
    for (const auto& [planId, dokument] : geladen) {
        ids.insert(planId);
        idNachStand[dokument.contains("stand") ? dokument["stand"].dump() : "-"] = planId;
    }
    EXPECT_EQ(ids.size(), 3u);
    ASSERT_EQ(idNachStand.size(), 3u);
    // The broken copy under an irregular name never keeps the id; the plan's file keeps its content.
    EXPECT_NE(idNachStand["-"], id);
    EXPECT_EQ(start.dateiVon(idNachStand["2"]), original);
    Json originalMitId = Json::parse(originalText);
    originalMitId["_id"] = idNachStand["2"];
    EXPECT_EQ(leseAlles(original), originalMitId.dump());
    EXPECT_EQ(dateiNamen(plaene()).size(), 3u);

    // The copies now carry their new ids: the next start finds the same three plans and changes nothing.
    DateiAblage zweite(ordner.pfad(), festeUhr(lindnerZeit));
    EXPECT_EQ(zweite.ladePlanDateien(), geladen);
    EXPECT_EQ(dateiNamen(plaene()).size(), 3u);
}

TEST_F(AblageTest, GleichesDokumentUnterZweiNamenWirdEinPlanUndDasAndereBeiseitegelegt)
{
    // What a crash between the two writes of a rename leaves (the old file got the new text first),
    // and a file of the start-up rewrite that still has no id beside its rewritten copy.
    std::filesystem::create_directories(plaene());
    schreibe(plaene() / "X - T (2).json", R"({"_id":"p1","name":"X","stand":2})");
    schreibe(plaene() / "X - T.json", R"({"_id":"p1","name":"X","stand":2})");
    schreibe(plaene() / "p2.json", R"({"name":"Y","stand":1})");
    schreibe(plaene() / "Y - p2.json", R"({"_id":"p2","name":"Y","stand":1})");
    const auto alt = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(plaene() / "X - T.json", alt);
    std::filesystem::last_write_time(plaene() / "p2.json", alt);
    setzePruefmodusAn(true);

    const auto geladen = ablage.ladePlanDateien();
    ASSERT_EQ(geladen.size(), 2u);
    EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"X - T (2).json", "Y - p2.json", "doppelt"}));
    EXPECT_EQ(dateiNamen(plaene() / "doppelt"), (std::set<std::string>{"X - T.json", "p2.json"}));
    EXPECT_EQ(std::count_if(
                  diagnoseZeilen().begin(), diagnoseZeilen().end(),
                  [](const std::string& z) { return z.find("Doppelte Plandatei beiseitegelegt") != z.npos; }),
              2);

    // A rename first gives the old file the new text, then writes the new file, which reads as newer
    // than the old one however coarse the file times are; then the old file goes.
    std::optional<std::string> alterText;
    std::filesystem::file_time_type alteZeit;
    setzeSchreibHaken(
        [&](SchreibSchritt schritt, const std::filesystem::path& tmp) -> std::optional<std::string> {
            if (schritt == SchreibSchritt::umbenennen && tmp.filename() == "Z - p1.json.tmp") {
                alterText = leseAlles(plaene() / "X - T (2).json");
                alteZeit = std::filesystem::last_write_time(plaene() / "X - T (2).json");
            }
            return std::nullopt;
        });
    ASSERT_TRUE(ablage.speicherePlanDatei("p1", plan("Z")));
    EXPECT_GT(std::filesystem::last_write_time(*ablage.dateiVon("p1")), alteZeit);
    EXPECT_EQ(alterText, leseAlles(*ablage.dateiVon("p1")));
    EXPECT_FALSE(std::filesystem::exists(plaene() / "X - T (2).json"));
}

// A folder with many plans is read on several threads; what it finds, skips and logs stays in file
// order, and of two files of one id the earlier name keeps it.
TEST_F(AblageTest, LadenVielerDateienBleibtInDateiReihenfolge)
{
    std::filesystem::create_directories(plaene());
    const auto nummer = [](int i) {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", i);
        return std::string(text);
    };
    for (int i = 0; i < 200; ++i) {
        const std::string n = nummer(i);
        if (i == 30 || i == 150)
            schreibe(plaene() / ("f" + n + ".json"), "{kaputt");
        else if (i == 120)
            schreibe(plaene() / ("f" + n + ".json"), R"({"_id":"p010","name":"Doppelt"})");
        else
            schreibe(plaene() / ("f" + n + ".json"), R"({"_id":"p)" + n + R"(","name":"Plan )" + n + "\"}");
    }
    const auto zeit = std::filesystem::last_write_time(plaene() / "f010.json");
    std::filesystem::last_write_time(plaene() / "f120.json", zeit);
    setzePruefmodusAn(true);

    const PlanDokumente geladen = ablage.ladePlanDateien();

    ASSERT_EQ(geladen.size(), 198u);
    std::vector<std::string> erwartet;
    for (int i = 0; i < 200; ++i)
        if (i != 30 && i != 150) erwartet.push_back(i == 120 ? geladen[119].first : "p" + nummer(i));
    std::vector<std::string> ids;
    for (const auto& [id, dokument] : geladen)
        ids.push_back(id);
    EXPECT_EQ(ids, erwartet);
    EXPECT_EQ(geladen[10].second["name"], "Plan 010");
    EXPECT_EQ(geladen[119].second["name"], "Doppelt");
    EXPECT_EQ(ablage.dateiVon("p010"), plaene() / "f010.json");
    EXPECT_EQ(ablage.dateiVon(geladen[119].first), plaene() / "f120.json");
    EXPECT_EQ(ablage.dateiVon("p199"), plaene() / "f199.json");

    const std::vector<std::string> uebersprungen = uebersprungeneDateien();
    EXPECT_EQ(uebersprungen,
              (std::vector<std::string>{"f030.json: kein gültiges JSON", "f150.json: kein gültiges JSON"}));
}

TEST_F(AblageTest, LadenUeberspringtZuGrosseUndZuTiefeDateienMitEintrag)
{
    std::filesystem::create_directories(plaene());
    schreibe(plaene() / "gross.json",
             R"({"_id":"g","name":")" + std::string(hoechstePlanDateiGroesse, 'a') + R"("})");
    schreibe(plaene() / "tief.json",
             R"({"_id":"t","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    schreibe(plaene() / "gut.json", R"({"_id":"gut","name":"Gut"})");
    // 100,000 cost categories: inserting into an ordered object searches its keys, so the parse
    // alone would take minutes.
    std::string kosten = R"({"_id":"b","kosten":{)";
    for (int i = 0; i < 100000; ++i)
        kosten += "\"k" + std::to_string(i) + "\":[],";
    schreibe(plaene() / "breit.json", kosten + R"("k":[]}})");
    setzePruefmodusAn(true);

    const auto geladen = ablage.ladePlanDateien();
    ASSERT_EQ(geladen.size(), 1u);
    EXPECT_EQ(geladen[0].first, "gut");
    const std::vector<std::string> uebersprungen = uebersprungeneDateien();
    ASSERT_EQ(uebersprungen.size(), 3u);
    EXPECT_EQ(uebersprungen[0], "breit.json: zu viele Einträge in einem Objekt");
    EXPECT_TRUE(uebersprungen[1].starts_with("gross.json: Datei ist zu groß")) << uebersprungen[1];
    EXPECT_EQ(uebersprungen[2], "tief.json: zu tief verschachtelt");
    EXPECT_EQ(dateiNamen(plaene()).size(), 4u); // nothing deleted
}

#ifndef _WIN32
// FIFOs and symbolic links are POSIX entries; Windows has neither in this form.
// Nothing in the plan folder makes the start wait or read a plan from what is no plan file.
TEST_F(AblageTest, LadenUeberspringtWasKeinePlandateiIstMitEintrag)
{
    std::filesystem::create_directories(plaene() / "ordner.json");
    ASSERT_EQ(::mkfifo((plaene() / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink(plaene() / "fehlt.json", plaene() / "haengt.json");
    std::filesystem::create_symlink(plaene() / "schleife.json", plaene() / "schleife.json");
    for (const char* name : {"X.JSON", "x.json ", "gut.json"})
        schreibe(plaene() / name, R"({"_id":")" + std::string(name) + R"(","name":"N"})");
    setzePruefmodusAn(true);

    const auto geladen = ablage.ladePlanDateien();
    ASSERT_EQ(geladen.size(), 1u);
    EXPECT_EQ(geladen[0].first, "gut.json");
    const std::vector<std::string> uebersprungen = uebersprungeneDateien();
    EXPECT_EQ(uebersprungen, (std::vector<std::string>{
                                 "X.JSON: endet nicht auf .json", "fifo.json: keine reguläre Datei",
                                 "haengt.json: keine reguläre Datei", "ordner.json: keine reguläre Datei",
                                 "schleife.json: keine reguläre Datei", "x.json : endet nicht auf .json"}));
}
#endif

TEST_F(AblageTest, LadenEntferntAlteTemporaereDateienEigenerArt)
{
    std::filesystem::create_directories(plaene());
    const auto vorher = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name : {"A - 2026.json.tmp", "B.json.tmp", "fremd.tmp", "frisch.json.tmp"}) {
        schreibe(plaene() / name, "{");
        if (std::string_view(name) != "frisch.json.tmp")
            std::filesystem::last_write_time(plaene() / name, vorher);
    }
    // A save of another instance that is still under way.
    std::filesystem::last_write_time(plaene() / "frisch.json.tmp",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::minutes(1));
    ablage.ladePlanDateien();
    EXPECT_EQ(dateiNamen(plaene()), (std::set<std::string>{"fremd.tmp", "frisch.json.tmp"}));
}

// The start reads plan files up to its limit; a save never writes a bigger one, so no plan that was
// saved (an import, an edit) vanishes at the next start.
TEST_F(AblageTest, SpeichernUeberDerGrenzeDesStartsWirdAbgelehnt)
{
    const std::string id = idZur(lindnerZeit);
    ASSERT_TRUE(ablage.speicherePlanDatei(id, plan("Gut")));
    const std::string vorher = leseAlles(*ablage.dateiVon(id));
    Json gross = plan("Gut");
    gross["notiz"] = std::string(hoechstePlanDateiGroesse, 'a');
    const DateiErgebnis e = ablage.speicherePlanDatei(id, gross);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.fehler.starts_with(planZuGrossFehler)) << e.fehler;
    EXPECT_EQ(leseAlles(*ablage.dateiVon(id)), vorher);
    EXPECT_EQ(dateiNamen(plaene()).size(), 1u);

    gross["notiz"] = std::string(hoechstePlanDateiGroesse - 200, 'a');
    ASSERT_TRUE(ablage.speicherePlanDatei(id, gross));
    DateiAblage start(ordner.pfad());
    EXPECT_EQ(start.ladePlanDateien().size(), 1u);
}

// Files that would take far more memory together than the start may hold: it reads what fits beside
// the real plans, skips the rest with a log line and deletes nothing. (The frame is small here, so
// the test parses little; `LadeSpeicher` checks the real one with files at the size limit.)
TEST_F(AblageTest, LadenBleibtImSpeicherrahmenUndLaesstRealePlaene)
{
    std::filesystem::create_directories(plaene());
    // 64 KB of empty lists take 1.2 MB parsed.
    std::string leer = "[";
    while (leer.size() < 64u * 1024u)
        leer += "[],";
    leer += "[]]";
    for (const char* name : {"a", "b", "c", "d"})
        schreibe(plaene() / (std::string(name) + ".json"),
                 R"({"_id":")" + std::string(name) + R"(","name":"Groß","x":)" + leer + "}");
    std::ifstream ein(KWX_ASSETS "/musterdaten.json", std::ios::binary);
    const Json muster = Json::parse(std::string(std::istreambuf_iterator<char>(ein), {}));
    for (const char* name : {"m1", "m2"}) {
        Json datei = {{"_id", name}};
        datei.update(muster);
        schreibe(plaene() / (std::string(name) + ".json"), datei.dump());
    }
    setzePruefmodusAn(true);

    const auto geladen = ablage.ladePlanDateien(3u * 1024u * 1024u);
    std::vector<std::string> ids;
    for (const auto& [id, dokument] : geladen)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "m1", "m2"}));
    EXPECT_EQ(uebersprungeneDateien(),
              (std::vector<std::string>{"c.json: zu viel für den Arbeitsspeicher des Starts (1 MB)",
                                        "d.json: zu viel für den Arbeitsspeicher des Starts (1 MB)"}));
    EXPECT_EQ(dateiNamen(plaene()).size(), 6u);
    DateiAblage start(ordner.pfad());
    EXPECT_EQ(start.ladePlanDateien().size(), 6u);
}

// File names of raw bytes exist on POSIX only; tests/core/win32 has Windows' own broken names.
#ifndef _WIN32
TEST_F(AblageTest, DateinamenOhneGueltigesUtf8GebenGueltigePlanIds)
{
    std::filesystem::create_directories(plaene());
    // FF FE, and two Latin-1 names that clean to the same text.
    for (const char* name : {"\xFF\xFE.json", "Caf\xE9.json", "Caf\xF8.json"})
        schreibe(plaene() / std::filesystem::path(name), R"({"name":"Alt","years":3})");

    const auto geladen = ablage.ladePlanDateien();
    ASSERT_EQ(geladen.size(), 3u);
    std::set<std::string> ids;
    for (const auto& [id, dokument] : geladen) {
        EXPECT_TRUE(istGueltigesUtf8(id)) << id;
        ids.insert(id);
        // Each was rewritten with its id under a regular name, and saves again.
        EXPECT_TRUE(ablage.speicherePlanDatei(id, dokument)) << id;
    }
    EXPECT_EQ(ids, (std::set<std::string>{"\uFFFD\uFFFD", "Caf\uFFFD", "Caf\uFFFD (2)"}));
    for (const auto& name : dateiNamen(plaene()))
        EXPECT_TRUE(name.starts_with("Alt - ")) << name;
    EXPECT_EQ(dateiNamen(plaene()).size(), 3u);
}
#endif

TEST_F(AblageTest, LadenLeererOderFehlenderOrdner)
{
    EXPECT_TRUE(ablage.ladePlanDateien().empty());
    EXPECT_TRUE(std::filesystem::is_directory(plaene()));
}

} // namespace
} // namespace kwx
