#include "core/zuhoerer_liste.h"

#include <gtest/gtest.h>

#include <string>

namespace kwx {
namespace {

TEST(ZuhoererListe, AenderungenWaehrendDerBenachrichtigungGeltenAbDerNaechsten)
{
    ZuhoererListe liste;
    std::string aufrufe;
    int zweiter = -1;
    int erster = -1;
    erster = liste.fuegeHinzu([&] {
        aufrufe += "1";
        liste.entferne(erster); // itself, while it runs
        liste.entferne(zweiter);
        liste.fuegeHinzu([&] { aufrufe += "n"; });
    });
    zweiter = liste.fuegeHinzu([&] { aufrufe += "2"; });
    liste.fuegeHinzu([&] { aufrufe += "3"; });

    liste.benachrichtige();
    EXPECT_EQ(aufrufe, "13"); // the removed second is not called, the added one waits
    liste.benachrichtige();
    EXPECT_EQ(aufrufe, "133n");
    EXPECT_EQ(liste.size(), 2u);
}

} // namespace
} // namespace kwx
