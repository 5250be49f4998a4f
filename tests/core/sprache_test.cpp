/*
 * Checks the language table and the ways a language is chosen from a stored code or the system
 * locale.
 */
#include "core/sprache.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(Sprache, ReihenfolgeCodesUndNamen)
{
    // The order is fixed: a language's index is its position here, and translation lists rely on
    // the same order.
    const char* codes[] = {"de", "en", "fr", "it", "es", "pt", "tr", "pl", "id", "uk", "pt_BR"};
    ASSERT_EQ(alleSprachen.size(), 11u);
    for (std::size_t i = 0; i < alleSprachen.size(); ++i) {
        EXPECT_EQ(sprachIndex(alleSprachen[i]), static_cast<int>(i));
        EXPECT_EQ(sprachCode(alleSprachen[i]), codes[i]);
    }
    EXPECT_EQ(sprachName(Sprache::uk), "Українська");
    EXPECT_EQ(sprachName(Sprache::ptBR), "Português (Brasil)");
    EXPECT_EQ(spracheAlsText(Sprache::ptBR), "Sprache.ptBR");
}

TEST(Sprache, AusCode)
{
    struct Fall
    {
        std::optional<std::string> code;
        std::optional<Sprache> erwartet;
    };
    // Reading is not the reverse of writing: pt_BR reads as Portuguese and id as English, though
    // both have codes of their own. Codes are case-sensitive.
    const Fall faelle[] = {
        {"de", Sprache::de},    {"uk", Sprache::uk}, {"pt", Sprache::pt},
        {"pt_BR", Sprache::pt}, {"id", Sprache::en}, {"PT", std::nullopt},
        {"nl", std::nullopt},   {"", std::nullopt},  {std::nullopt, std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(spracheAusCode(f.code), f.erwartet) << f.code.value_or("<keiner>");
}

TEST(Sprache, DesSystemsUndBeimStart)
{
    EXPECT_EQ(spracheDesSystems("de"), Sprache::de);
    // Only the part before the underscore decides. An unsupported locale ends in English, so this
    // lookup gives a language in each case here.
    EXPECT_EQ(spracheDesSystems("de_DE"), Sprache::de);
    EXPECT_EQ(spracheDesSystems("pt"), Sprache::pt);
    EXPECT_EQ(spracheDesSystems("id"), Sprache::en);
    EXPECT_EQ(spracheDesSystems("nl"), Sprache::en);
    EXPECT_EQ(spracheDesSystems(""), Sprache::en);

    // A usable stored code wins over the system locale.
    EXPECT_EQ(startSprache("pt_BR", "de"), Sprache::pt);
    EXPECT_EQ(startSprache("id", "de"), Sprache::en);
    // An unknown or upper-case setting falls back to the system.
    EXPECT_EQ(startSprache("PT", "fr"), Sprache::fr);
    EXPECT_EQ(startSprache(std::nullopt, "tr_TR"), Sprache::tr);
}

} // namespace
} // namespace kwx
