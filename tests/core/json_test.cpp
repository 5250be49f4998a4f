#include "core/json.h"

#include <gtest/gtest.h>

#include "core/utf8.h"

#include <functional>
#include <limits>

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

// The size figure counts what the encoder writes: escapes in full, a character beyond the basic
// plane as two units, 1.0 with its decimal.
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
