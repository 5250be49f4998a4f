#include "core/json.h"

#include <gtest/gtest.h>

#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace kwx {
namespace {

// One document after another through the same store: every text must be exactly the encoder's,
// whatever changed since the document before.
TEST(JsonTextVorrat, JederTextWieDump)
{
    struct Schritt
    {
        const char* name;
        std::function<void(Json&)> aendere;
    };
    const Schritt schritte[] = {
        {"unverändert", [](Json&) {}},
        {"Wert in einer Liste", [](Json& d) { d["erloese"][1]["preis"][2] = 4.25; }},
        {"1 statt 1.0", [](Json& d) { d["erloese"][1]["preis"][2] = 4; }},
        {"-0.0 statt 0.0", [](Json& d) { d["erloese"][0]["preis"][0] = -0.0; }},
        {"Zeile angehängt",
         [](Json& d) {
             d["erloese"].push_back({{"name", "Neu"}});
         }},
        {"Zeile entfernt", [](Json& d) { d["erloese"].erase(0); }},
        {"Schlüssel im Objekt getauscht",
         [](Json& d) {
             d["kosten"].erase("raum");
             d["kosten"]["raum"] = Json::array({1, 2});
         }},
        {"Liste wird Zahl", [](Json& d) { d["erloese"] = 7; }},
        {"Zahl wird Liste", [](Json& d) { d["erloese"] = Json::array({Json::object()}); }},
        {"Mitglied vorn eingefügt",
         [](Json& d) {
             Json neu = {{"_vorn", "ä \"x\""}};
             for (auto& [k, v] : d.items())
                 neu[k] = v;
             d = neu;
         }},
        {"großer Integer", [](Json& d) { d["zahl"] = 18446744073709551615ull; }},
        {"negativer Integer gleichen Betrags", [](Json& d) { d["zahl"] = -1; }},
        {"NaN als null", [](Json& d) { d["zahl"] = std::nan(""); }},
        {"leere Liste und leeres Objekt",
         [](Json& d) {
             d["kosten"] = Json::object();
             d["leer"] = Json::array();
         }},
    };
    Json dokument = {
        {"name", "Plan"},
        {"years", 3},
        {"erloese", {{{"name", "A"}, {"preis", {1.0, 2.5, 3}}}, {{"name", "B"}, {"preis", {0.0, 1.5, 2}}}}},
        {"kosten", {{"raum", {{{"betrag", {100.5}}}}}, {"fahrzeug", Json::array()}}},
        {"zahl", 1}};
    JsonTextVorrat vorrat;
    for (const Schritt& s : schritte) {
        s.aendere(dokument);
        EXPECT_EQ(vorrat.text(dokument), dokument.dump()) << s.name;
    }
    EXPECT_EQ(vorrat.text(Json::array({1, 2})), "[1,2]");
    EXPECT_THROW(vorrat.text({{"name", std::string("\xff")}}), Json::exception);
}

// A failed encoding may already have taken texts over from the document before; the next text must
// still be whole. The members given in front come first, also before no member at all.
TEST(JsonTextVorrat, NachFehlerUndMitVorspann)
{
    Json dokument = {{"erloese", {{{"preis", {1.5, 2}}}, {{"preis", {3.25}}}}}, {"name", "Plan"}};
    JsonTextVorrat vorrat;
    ASSERT_EQ(vorrat.text(dokument), dokument.dump());
    Json kaputt = dokument;
    kaputt["name"] = std::string("\xff");
    EXPECT_THROW(vorrat.text(kaputt), Json::exception);
    EXPECT_EQ(vorrat.text(dokument), dokument.dump());
    // A member name the encoder refuses, after members whose texts were taken over.
    kaputt = dokument;
    kaputt[std::string("\xff")] = 1;
    EXPECT_THROW(vorrat.text(kaputt), Json::exception);
    EXPECT_EQ(vorrat.text(dokument), dokument.dump());

    EXPECT_EQ(vorrat.text(dokument, "\"_id\":\"p1\""), "{\"_id\":\"p1\"," + dokument.dump().substr(1));
    EXPECT_EQ(vorrat.text(Json::object(), "\"_id\":\"p1\""), "{\"_id\":\"p1\"}");
    EXPECT_THROW(vorrat.text(Json::array(), "\"_id\":\"p1\""), std::invalid_argument);
}

TEST(Json, GleichAufsBit)
{
    struct Fall
    {
        Json a, b;
        bool gleich;
    };
    const Fall faelle[] = {
        {{{"a", {1.5, -2.0, 3}}, {"b", "x"}}, {{"a", {1.5, -2.0, 3}}, {"b", "x"}}, true},
        {Json::array({1}), Json::array({1.0}), false},
        {Json::array({0.0}), Json::array({-0.0}), false},
        {Json::array({1, 2}), Json::array({1, 2, 3}), false},
        {{{"a", 1}, {"b", 2}}, {{"b", 2}, {"a", 1}}, false},
        {{{"a", "x"}}, {{"a", "y"}}, false},
        {nullptr, nullptr, true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(gleichAufsBit(f.a, f.b), f.gleich) << f.a.dump() << " / " << f.b.dump();
}

// What an edit changed, member by member and entry by entry, and whether the texts differ at all.
TEST(JsonAenderung, FindetGeaenderteGliederUndEintraege)
{
    const Json alt =
        Json::parse(R"({"name":"A","liste":[1.5,2.5,{"x":1}],"objekt":{"a":[1],"b":2},"zahl":3})");
    struct Fall
    {
        const char* name;
        std::function<void(Json&)> aendere;
        bool vergleichbar;
        std::vector<std::string> gleicheGlieder;
        // (member, entry, alike to the bit)
        std::vector<std::tuple<std::string, std::size_t, bool>> eintraege;
    };
    const Fall faelle[] = {
        {"nichts", [](Json&) {}, true, {"name", "liste", "objekt", "zahl"}, {{"liste", 0, true}}},
        {"Listeneintrag",
         [](Json& d) { d["liste"][1] = 9.0; },
         true,
         {"name", "objekt", "zahl"},
         {{"liste", 0, true}, {"liste", 1, false}, {"liste", 2, true}}},
        {"1 statt 1.0 im Objekt",
         [](Json& d) { d["objekt"]["a"][0] = 1.0; },
         true,
         {"name", "liste", "zahl"},
         {{"objekt", 0, false}, {"objekt", 1, true}}},
        {"Text", [](Json& d) { d["name"] = "B"; }, true, {"liste", "objekt", "zahl"}, {{"name", 0, false}}},
        {"Liste länger",
         [](Json& d) { d["liste"].push_back(1); },
         true,
         {"name", "objekt", "zahl"},
         {{"liste", 0, false}}},
        {"Schlüssel im Objekt vertauscht",
         [](Json& d) { d["objekt"] = Json::parse(R"({"b":2,"a":[1]})"); },
         true,
         {"name", "liste", "zahl"},
         {{"objekt", 1, false}}},
        {"Glied dazu", [](Json& d) { d["neu"] = 1; }, false, {}, {{"zahl", 0, false}}},
        {"Glieder vertauscht",
         [](Json& d) {
             const Json zahl = d["zahl"];
             d.erase("zahl");
             d.erase("name");
             d["zahl"] = zahl;
             d["name"] = "A";
         },
         false,
         {},
         {{"liste", 0, false}}},
    };
    for (const Fall& f : faelle) {
        Json neu = alt;
        f.aendere(neu);
        const JsonAenderung a(neu, alt);
        EXPECT_EQ(a.gleicherText(), neu.dump() == alt.dump()) << f.name;
        EXPECT_EQ(a.vergleichbar(), f.vergleichbar) << f.name;
        for (const char* glied : {"name", "liste", "objekt", "zahl"}) {
            const bool erwartet =
                std::find(f.gleicheGlieder.begin(), f.gleicheGlieder.end(), glied) != f.gleicheGlieder.end();
            EXPECT_EQ(a.gliedGleich(glied), erwartet) << f.name << ": " << glied;
        }
        for (const auto& [glied, i, gleich] : f.eintraege)
            EXPECT_EQ(a.eintragGleich(glied, i), gleich) << f.name << ": " << glied << "[" << i << "]";
    }

    // A signed integer prints as the unsigned one the parser made: a changed member, the same text.
    Json neu = alt;
    neu["zahl"] = std::int64_t{3};
    const JsonAenderung ohneVorzeichen(neu, alt);
    EXPECT_TRUE(ohneVorzeichen.gleicherText());
    EXPECT_FALSE(ohneVorzeichen.gliedGleich("zahl"));

    JsonAenderung markiert(alt, alt);
    markiert.markiereGlied("liste");
    EXPECT_FALSE(markiert.eintragGleich("liste", 0));
    EXPECT_TRUE(markiert.gliedGleich("name"));
    markiert.markiereAlles();
    EXPECT_FALSE(markiert.gliedGleich("name"));

    // Text the encoder refuses fails where the edit put it.
    Json kaputt = alt;
    kaputt["liste"][2]["x"] = "Caf\xe9";
    EXPECT_THROW(JsonAenderung(kaputt, alt), std::exception);
}

// Copying into a document of another shape gives the same document as a fresh copy; into one of the
// same shape the lists already there are kept.
TEST(Json, KopiereInPlatz)
{
    const Json quelle = {{"name", "Plan"},
                         {"erloese", {{{"name", "A"}, {"preis", {1.5, 2, -0.0}}}, {{"name", "B"}}}},
                         {"kosten", {{"raum", Json::array()}}},
                         {"zahl", 7}};
    const Json ziele[] = {
        quelle,
        Json(),
        Json::array({1, 2}),
        {{"name", 3},
         {"erloese", {{{"name", "A"}, {"preis", {9.5, "x", 1, 4}}}}},
         {"kosten", 1},
         {"zahl", 7}},
        {{"zahl", 7}, {"name", "Plan"}, {"erloese", Json::array()}, {"kosten", Json::object()}},
        {{"name", "Plan"},
         {"erloese", {{{"preis", {1.0}}}, 5, 6}},
         {"kosten", {{"raum", {1}}}},
         {"zahl", 7.5}},
    };
    for (const Json& z : ziele) {
        Json ziel = z;
        kopiereInPlatz(ziel, quelle);
        EXPECT_EQ(ziel.dump(), quelle.dump()) << z.dump();
    }
    Json ziel = quelle;
    ziel["erloese"][0]["preis"][0] = 8.0;
    const Json* preise = ziel["erloese"][0]["preis"].get_ref<const Json::array_t&>().data();
    kopiereInPlatz(ziel, quelle);
    EXPECT_EQ(ziel.dump(), quelle.dump());
    EXPECT_EQ(ziel["erloese"][0]["preis"].get_ref<const Json::array_t&>().data(), preise);
}

// The size figure counts what the encoder writes: escapes in full, a character beyond the basic
// plane as two units, 1.0 with its decimal.
TEST(Json, AufbauFehlerVorDemLesen)
{
    const auto objekt = [](std::size_t mitglieder) {
        std::string text = "{";
        for (std::size_t i = 0; i < mitglieder; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[1,2]";
        return text + "}";
    };
    struct Fall
    {
        std::string text;
        std::optional<std::string_view> grund;
    };
    const Fall faelle[] = {
        {std::string(64, '[') + std::string(64, ']'), std::nullopt},
        {std::string(65, '[') + std::string(65, ']'), jsonZuTiefGrund},
        {"[\"" + std::string(100, '[') + "\\\"\"]", std::nullopt}, // brackets and an escaped quote in a text
        {objekt(hoechsteJsonSchluessel), std::nullopt},
        {objekt(hoechsteJsonSchluessel + 1), jsonZuBreitGrund},
        {"[" + objekt(3) + "," + objekt(hoechsteJsonSchluessel + 1) + "]", jsonZuBreitGrund},
        // Commas of a list and of the texts inside an object do not count.
        {"{\"a\":[" + std::string(20000, '0').replace(1, 19998, std::string(19998, ',')) + "],\"b\":\"" +
             std::string(20000, ',') + "\"}",
         std::nullopt},
        {std::string(100, '[') + objekt(hoechsteJsonSchluessel + 1) + std::string(100, ']'), jsonZuTiefGrund},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(jsonAufbauFehler(f.text), f.grund) << f.text.substr(0, 80);
}

// Heap bytes of a parsed value as its lists, objects and texts hold them (what they were given as
// they grew), with glibc's block sizes.
std::size_t belegt(const Json& wert)
{
    const auto block = [](std::size_t n) {
        return std::max<std::size_t>(32, (n + 8 + 15) & ~std::size_t{15});
    };
    const auto text = [&](const std::string& t) { return t.capacity() > 15 ? block(t.capacity() + 1) : 0; };
    std::size_t summe = 0;
    if (wert.is_string()) summe += block(sizeof(std::string)) + text(wert.get_ref<const std::string&>());
    if (wert.is_array()) {
        const auto& liste = wert.get_ref<const Json::array_t&>();
        summe += block(sizeof liste) + (liste.capacity() == 0 ? 0 : block(liste.capacity() * sizeof(Json)));
        for (const Json& w : liste)
            summe += belegt(w);
    }
    if (wert.is_object()) {
        const auto& objekt = wert.get_ref<const Json::object_t&>();
        summe += block(sizeof objekt) +
                 (objekt.capacity() == 0 ? 0 : block(objekt.capacity() * sizeof(Json::object_t::value_type)));
        for (const auto& [schluessel, w] : objekt)
            summe += text(schluessel) + belegt(w);
    }
    return summe;
}

// The estimate from the text never falls below what the parsed value holds, and is exact where
// nothing was copied on the way; a text of empty lists costs many times a plan's text.
TEST(JsonAufbau, SchaetztDenSpeicherDesGelesenenWertes)
{
    std::string leer = "[";
    for (int i = 0; i < 3000; ++i)
        leer += "[],";
    leer += "[]]";
    struct Fall
    {
        std::string text;
        bool genau;
    };
    const Fall faelle[] = {
        {leer, true},
        {R"(["kurz","ein Text über fünfzehn Bytes",{"ein Schlüssel über fünfzehn":"x"},1.5,null,[[1,2,3]]])",
         true},
        {R"({"a":[1,2,3,4,5],"b":{"c":[true,false]},"d":"e","f":"sechzehn Zeichen!"})", false},
        {"[\"\\\"\\u00e4 Text mit Escapes, lang genug\"]", false},
    };
    for (const Fall& f : faelle) {
        const JsonAufbau aufbau = pruefeJsonAufbau(f.text);
        const std::size_t gemessen = belegt(Json::parse(f.text));
        if (f.genau)
            EXPECT_EQ(aufbau.speicher, gemessen) << f.text.substr(0, 60);
        else
            EXPECT_GE(aufbau.speicher, gemessen) << f.text.substr(0, 60);
        EXPECT_GE(aufbau.spitze, aufbau.speicher);
    }
    EXPECT_GT(pruefeJsonAufbau(leer).speicher, 15 * leer.size());
}

// Growing an object copies its members: a large member before the fifth key is there twice for a
// moment, a large list is not.
TEST(JsonAufbau, SpitzeZaehltDieKopieBeimWachsenEinesObjekts)
{
    std::string liste = "[";
    for (int i = 0; i < 3000; ++i)
        liste += "[],";
    liste += "[]]";
    const JsonAufbau vorn = pruefeJsonAufbau(R"({"a":)" + liste + R"(,"b":1,"c":2,"d":3,"e":4})");
    EXPECT_GE(vorn.spitze, 2 * vorn.speicher - 1000);
    const JsonAufbau allein = pruefeJsonAufbau(R"({"a":)" + liste + "}");
    EXPECT_EQ(allein.spitze, allein.speicher);
}

TEST(JsonTextZeichen, ZaehltWieDerText)
{
    const Json werte[] = {
        Json(),
        Json::parse(R"({"name":"Bäckerei \"Süd\" 🥐","n":[1.0,1,-0.0,1e300,0.1],"leer":{}})"),
        Json("Zeile\nzwei\u0001"),
        Json(std::numeric_limits<double>::quiet_NaN()),
    };
    for (const Json& wert : werte)
        EXPECT_EQ(jsonTextZeichen(wert), zeichenAnzahl(wert.dump())) << wert.dump();
    EXPECT_THROW(jsonTextZeichen(Json(std::string("\xFF"))), Json::type_error);
}

} // namespace
} // namespace kwx
