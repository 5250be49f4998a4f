/*
 * Pins down how currencies map to ISO codes, symbols and texts and back, and that a code or
 * document value that is not recognised falls back to the euro.
 */
#include "core/waehrung.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(Waehrung, CodesUndSymbole)
{
    const char* iso[] = {"ARS", "BRL", "CAD", "CHF", "CLP", "EUR", "GBP",
                         "IDR", "MXN", "PLN", "TRY", "USD", "UYU"};
    for (std::size_t i = 0; i < alleWaehrungen.size(); ++i) {
        // Each enum value must equal its position, so alleWaehrungen and iso share one order: ARS
        // is 0, EUR is 5.
        EXPECT_EQ(static_cast<std::size_t>(alleWaehrungen[i]), i);
        EXPECT_EQ(isoCode(alleWaehrungen[i]), iso[i]);
        EXPECT_EQ(waehrungAusCode(std::string(iso[i])), alleWaehrungen[i]);
    }
    EXPECT_EQ(waehrungsSymbol(Waehrung::eur), "€");
    EXPECT_EQ(waehrungsSymbol(Waehrung::pln), "zł");
    EXPECT_EQ(waehrungsSymbol(Waehrung::try_), "TRY");
    EXPECT_EQ(waehrungAlsText(Waehrung::try_), "Waehrung.try");
    EXPECT_EQ(freigegebeneWaehrungen.size(), 1u);
    EXPECT_EQ(freigegebeneWaehrungen[0], Waehrung::eur);
}

TEST(Waehrung, UnbekannteCodesUndDokumente)
{
    EXPECT_EQ(waehrungAusCode(std::string("BRA")), Waehrung::brl);
    EXPECT_EQ(waehrungAusCode(std::string("eur")), Waehrung::eur);
    // Lower case is not matched: "usd" gives the euro. The "eur" line above therefore cannot tell
    // a match from the fallback.
    EXPECT_EQ(waehrungAusCode(std::string("usd")), Waehrung::eur);
    EXPECT_EQ(waehrungAusCode(std::nullopt), Waehrung::eur);
    EXPECT_EQ(waehrungDesDokuments(Json{{"waehrung", "BRA"}}), Waehrung::brl);
    EXPECT_EQ(waehrungDesDokuments(Json{{"waehrung", "GBP"}}), Waehrung::gbp);
    // A value that is not a string falls back as well.
    EXPECT_EQ(waehrungDesDokuments(Json{{"waehrung", 5}}), Waehrung::eur);
    EXPECT_EQ(waehrungDesDokuments(Json::object()), Waehrung::eur);
    EXPECT_EQ(aktuelleWaehrung(), Waehrung::eur);
}

} // namespace
} // namespace kwx
