/*
 * Sends plan documents through export and import and expects the same JSON back, then feeds
 * damaged or foreign texts to the reader and compares the reason it gives. The last test creates
 * the sample plan twice through a plan store whose file access is replaced by callbacks on a map.
 * Nothing is saved to disk that way, and the map shows how many plans were stored.
 */
#include "calc/plan_datei.h"

#include "calc/rechenergebnis.h"
#include "core/datei_ablage.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kwx {
namespace {

Json ladeFixture(const std::string& name)
{
    return ladeJsonObjektDatei(std::filesystem::path(KWX_TEST_DATEN) / "core/daten/export" / name);
}

// Turns the reader's outcome into one comparable string: the message of a PlanFormatFehler, or an
// empty string if the text was accepted. An exception of another type is not caught and fails the
// test.
std::string fehlerText(std::string_view text)
{
    try {
        lesePlanDatei(text);
    } catch (const PlanFormatFehler& e) {
        return e.what();
    }
    return "";
}

TEST(PlanExport, RundreiseGibtJedesDokumentByteGleichZurueck)
{
    NeuerPlanAngaben angaben;
    angaben.jahre = 3;
    angaben.start = Datum{2027, 3, 1};
    angaben.name = "Neu";
    const std::vector<Json> dokumente{ladeFixture("plan.json"), ladeAssetJson("assets/musterdaten.json"),
                                      neuerPlanAusVorlage(ladeAssetJson("assets/vorlage.json"), angaben)};
    for (const Json& dokument : dokumente) {
        const Json gelesen = lesePlanDatei(exportText("id-1", dokument));
        // Comparing the dumped text is stricter than comparing values: a number that came back as
        // 3.0 instead of 3 would be equal as JSON but differs here.
        EXPECT_EQ(gelesen.dump(1), dokument.dump(1));
        EXPECT_FALSE(gelesen.contains("_format"));
    }
}

TEST(PlanExport, DateiMitBomLiestWieOhne)
{
    const Json dokument = ladeFixture("plan.json");
    const std::string text = exportText("x", dokument);
    // One leading byte order mark is tolerated; two are rejected in the table below.
    EXPECT_EQ(lesePlanDatei("\xEF\xBB\xBF" + text).dump(), dokument.dump());
}

TEST(PlanExport, AbgelehnteDateienNennenIhrenGrund)
{
    const std::string gut = exportText("x", ladeFixture("plan.json"));
    // Each call parses the good export afresh, so a case differs from it in a single key. The
    // value is itself JSON text: 2 gives a number, "2" in quotes gives a string.
    const auto mit = [&](const std::string& schluessel, const std::string& wert) {
        Json d = Json::parse(gut);
        d[schluessel] = Json::parse(wert);
        return d.dump();
    };
    // Balanced brackets and valid plan keys leave the depth of 200 arrays as the only reason to
    // refuse this text.
    std::string tief = "{\"startDate\":\"2027-01-01\",\"years\":1,\"x\":";
    tief += std::string(200, '[') + std::string(200, ']') + "}";
    struct Fall
    {
        std::string name;
        std::string text;
        std::string grund;
    };
    // A missing startDate or years means "kein Plan", while a years value that is present but
    // unusable means an incomplete one. An empty reason marks texts that must be accepted, such as
    // a version given as a string.
    const Fall faelle[] = {
        {"kein JSON", "Das ist kein Plan", "keine JSON-Datei"},
        {"leer", "", "keine JSON-Datei"},
        {"abgeschnitten", gut.substr(0, gut.size() / 2), "keine JSON-Datei"},
        {"zwei BOM", "\xEF\xBB\xBF\xEF\xBB\xBF" + gut, "keine JSON-Datei"},
        {"zu tief verschachtelt", tief, "keine JSON-Datei"},
        {"Liste", "[1, 2, 3]", "kein Plan"},
        {"ohne years", "{\"startDate\": \"2027-01-01\"}", "kein Plan"},
        {"ohne startDate", "{\"years\": 3}", "kein Plan"},
        {"Version 2", mit("_version", "2"), "neuere Version"},
        {"Version 1.5", mit("_version", "1.5"), "neuere Version"},
        {"years als Text", mit("years", "\"3\""), "unvollständiger Plan"},
        {"years null", mit("years", "null"), "unvollständiger Plan"},
        {"years riesig", mit("years", "1e12"), "unvollständiger Plan"},
        {"Reihe zu kurz", mit("years", "2"), "unvollständiger Plan"},
        {"ohne kosten", "{\"startDate\": \"2027-01-01\", \"years\": 1}", "unvollständiger Plan"},
        {"Version als Text", mit("_version", "\"2\""), ""},
        {"ohne Version",
         [&] {
             Json d = Json::parse(gut);
             d.erase("_version");
             return d.dump();
         }(),
         ""},
        {"anderes Format", mit("_format", "\"Fremd\""), ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(fehlerText(f.text), f.grund) << f.name;
}

// The callbacks hold the map by reference, so it must outlive the store. Returning nullopt reports
// success. Ids end in the current map size, 20270101-10000 and then 20270101-10001, and stay
// distinct as long as nothing is deleted.
PlanSpeicher speicherImSpeicher(std::map<std::string, Json>& dateien)
{
    PlanDateiZugriff zugriff;
    zugriff.speichere = [&dateien](const std::string& id, const Json& d) -> std::optional<std::string> {
        dateien[id] = d;
        return std::nullopt;
    };
    zugriff.loesche = [&dateien](const std::string& id) -> std::optional<std::string> {
        dateien.erase(id);
        return std::nullopt;
    };
    zugriff.neuePlanId = [&dateien] { return "20270101-1000" + std::to_string(dateien.size()); };
    return PlanSpeicher(std::move(zugriff));
}

TEST(PlanVorlage, MusterZweimalLadenGibtZweiPlaene)
{
    std::map<std::string, Json> dateien;
    PlanSpeicher speicher = speicherImSpeicher(dateien);
    const PlanPtr erster = legeMusterplanAn(speicher);
    const PlanPtr zweiter = legeMusterplanAn(speicher);
    ASSERT_TRUE(erster && zweiter);
    EXPECT_NE(erster->planId(), zweiter->planId());
    EXPECT_EQ(erster->planName(), "Café Lindenblüte (Muster)");
    EXPECT_EQ(zweiter->planName(), erster->planName());
    EXPECT_EQ(dateien.size(), 2u);
    EXPECT_EQ(speicher.sichtbarePlaene().size(), 2u);
    // The sample calculates, and its export file reads back unchanged.
    EXPECT_NO_THROW(erster->ergebnis());
    EXPECT_EQ(lesePlanDatei(exportiereAlsJson(speicher, erster->planId())).dump(), erster->dokument().dump());
}

} // namespace
} // namespace kwx
