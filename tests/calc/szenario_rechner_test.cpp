/*
 * Checks the slider settings on their way from the plan's JSON into a settings struct, and from
 * there back to JSON, into deviations for the calculation and into a readable summary. The struct
 * holds whole percentages, while the deviations are shares, so 20 becomes 0.2. The summary depends
 * on the language set for the whole process, so the translation test has to restore it.
 */
#include "calc/szenario_rechner.h"

#include "core/sprache.h"
#include "core/uebersetzung.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The summary uses the typographic minus sign U+2212, not a hyphen.
const std::string M = "\u2212";

TEST(SzenarioRechner, LesenMitVorgaben)
{
    struct Fall
    {
        const char* dokument;
        SzenarioRechnerEinstellung erwartet;
    };
    // The values in braces follow the field order active, revenue, material, personnel, costs,
    // delay. A missing, null or wrongly shaped entry gives the default struct. A fractional delay
    // is cut, not rounded: 2.9 becomes 2.
    const Fall faelle[] = {
        {R"({})", {}},
        {R"({"szenarioRechner": null})", {}},
        {R"({"szenarioRechner": {"aktiv": null, "umsatz": null, "verzug": null}})", {}},
        {R"({"szenarioRechner": {"aktiv": true, "umsatz": -10, "verzug": 2}})", {true, -10, 0, 0, 0, 2}},
        {R"({"szenarioRechner": {"aktiv": false, "umsatz": 0.4, "material": 5, "personal": -2.5, "kosten": 15,
            "verzug": 2.9}})",
         {false, 0.4, 5, -2.5, 15, 2}},
        // Types other than bool and number read as off / 0; the delay is kept as stored (bounded only
        // where the calculation uses it), cut only to what an int holds.
        {R"({"szenarioRechner": {"aktiv": 1, "umsatz": "10"}})", {}},
        {R"({"szenarioRechner": {"verzug": -3}})", {false, 0, 0, 0, 0, -3}},
        {R"({"szenarioRechner": {"verzug": 500}})", {false, 0, 0, 0, 0, 500}},
        {R"({"szenarioRechner": {"verzug": 1e300}})", {false, 0, 0, 0, 0, 2147483647}},
        {R"({"szenarioRechner": [1, 2]})", {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(szenarioRechnerAusPlan(Json::parse(f.dokument)), f.erwartet) << f.dokument;
}

TEST(SzenarioRechner, JsonInFesterReihenfolge)
{
    // Percentages are stored as floating-point numbers and print as -10.0, while the delay is an
    // integer and prints as 2. The text comparison also fixes the order of the keys.
    const auto json = szenarioRechnerAlsJson({true, -10, 0, 2.5, 0, 2});
    EXPECT_EQ(json.dump(),
              R"({"aktiv":true,"umsatz":-10.0,"material":0.0,"personal":2.5,"kosten":0.0,"verzug":2})");
    const auto zurueck = szenarioRechnerAusPlan(Json{{"szenarioRechner", json}});
    EXPECT_EQ(szenarioRechnerAlsJson(zurueck), json);
}

TEST(SzenarioRechner, Abweichungen)
{
    // The material slider drives both goods and external services, the cost slider applies to
    // every cost category, and other income has no slider and stays at 0. The delay of 2 does not
    // show up in the deviations checked here.
    const auto a = abweichungenAusSzenarioRechner({true, -10, 20, 5, 15, 2});
    EXPECT_DOUBLE_EQ(a.erloese, -0.1);
    EXPECT_EQ(a.sonstigeErtraege, 0);
    EXPECT_DOUBLE_EQ(a.wareneinkauf, 0.2);
    EXPECT_DOUBLE_EQ(a.fremdleistungen, 0.2);
    EXPECT_DOUBLE_EQ(a.personal, 0.05);
    // Ensures that indexing both lists side by side stays in range.
    ASSERT_EQ(a.kosten.size(), std::size(kostenKategorienReihenfolge));
    for (std::size_t i = 0; i < a.kosten.size(); ++i) {
        EXPECT_EQ(a.kosten[i].first, kostenKategorienReihenfolge[i]);
        EXPECT_DOUBLE_EQ(a.kosten[i].second, 0.15);
    }
}

TEST(SzenarioRechner, Text)
{
    struct Fall
    {
        SzenarioRechnerEinstellung e;
        std::string erwartet;
    };
    // Settings at zero are left out, and the text does not depend on the active flag. Percentages
    // are rounded to whole numbers with halves away from zero, so 2.5 gives 3 and -2.5 gives minus
    // 3. A small value such as 0.4 is still named, as +0 %. One month uses the singular form.
    const Fall faelle[] = {
        {{true, -10, 0, 0, 0, 2}, "Umsatz " + M + "10 %, Kunden zahlen 2 Monate später"},
        {{true, 0, 0, 0, 0, 1}, "Kunden zahlen 1 Monat später"},
        {{false, 0.4, 0, 0, 0, 0}, "Umsatz +0 %"},
        {{true, 0, 2.5, -2.5, 1234, 0},
         "Waren und Fremdleistungen +3 %, Personalkosten " + M + "3 %, Betriebliche Kosten +1234 %"},
        {{true, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(szenarioRechnerText(f.e), f.erwartet);
}

TEST(SzenarioRechner, TextUebersetzt)
{
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE);
    setzeAktuelleSprache(Sprache::en);
    // Both texts are built while English is active and only compared after the reset.
    const auto text = szenarioRechnerText({true, -10, 0, 0, 0, 2});
    const auto einer = szenarioRechnerText({true, 0, 0, 0, 0, 1});
    // Language and translations are shared by the whole process. They are put back before the
    // checks, so tests that run later see German again.
    setzeAktuelleSprache(Sprache::de);
    ladeUebersetzungen([](std::string_view) { return std::nullopt; });
    EXPECT_EQ(text, "Revenue " + M + "10 %, Customers pay 2 months later");
    EXPECT_EQ(einer, "Customers pay 1 month later");
}

} // namespace
} // namespace kwx
