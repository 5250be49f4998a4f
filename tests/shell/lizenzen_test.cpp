/*
 * Looks up entries in the process-wide register of licences, reads their texts, and checks the
 * page that lists them. An entry holds a package name and a function that fetches the text on
 * demand, so registering needs no file. Two tests register the font licence with different
 * folders; run in one process, the later registration must replace the earlier one, because the
 * lookup fails on a second entry of the same name.
 */
#include "shell/lizenzen.h"

#include "tests/core/test_ordner.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Null means not registered. The loop goes on after a hit so that a double registration is
// noticed. The result points at the entry itself, so the tests look it up after registering.
const LizenzEintrag* eintrag(const std::string& paket)
{
    const LizenzEintrag* gefunden = nullptr;
    for (const auto& e : registrierteLizenzen())
        if (e.paket == paket) {
            EXPECT_EQ(gefunden, nullptr) << "registered twice: " << paket;
            gefunden = &e;
        }
    return gefunden;
}

TEST(Lizenzen, JedeBibliothekHatIhrenLizenztext)
{
    struct Fall
    {
        const char* paket;
        const char* auszug;
    };
    // Each excerpt is a phrase from that package's own text, so swapped licence texts would fail
    // as well.
    const Fall faelle[] = {
        {"Qt", "LGPL-3.0-only"},
        {"libstdc++", "GCC Runtime Library Exception"},
        {"nlohmann/json", "Niels Lohmann"},
        {"libzip", "Dieter Baron and Thomas Klausner"},
        {"zlib", "Jean-loup Gailly and Mark Adler"},
        {"pugixml", "Arseny Kapoulkine"},
    };
    for (const Fall& f : faelle) {
        const LizenzEintrag* e = eintrag(f.paket);
        ASSERT_NE(e, nullptr) << f.paket;
        EXPECT_NE(e->text().find(f.auszug), std::string::npos) << f.paket;
    }
}

TEST(Lizenzen, SchriftlizenzWirdErstBeimAnzeigenGelesen)
{
    test::TestOrdner ordner;
    std::filesystem::create_directories(ordner.pfad() / "fonts");
    const auto datei = ordner.pfad() / "fonts" / "LICENSE-LiberationSans.txt";
    // The folder exists but the file does not, and registering must cope with that.
    registriereSchriftlizenz(ordner.pfad());
    const LizenzEintrag* e = eintrag("Liberation Sans");
    ASSERT_NE(e, nullptr);
    // Not there yet: an empty text, and the next look tries again.
    EXPECT_EQ(e->text(), "");
    test::schreibe(datei, "Liberation-Lizenz");
    EXPECT_EQ(e->text(), "Liberation-Lizenz");
    // Read once, then kept.
    test::schreibe(datei, "geändert");
    EXPECT_EQ(e->text(), "Liberation-Lizenz");
}

TEST(Lizenzen, DieGelieferteSchriftlizenzIstDa)
{
    registriereSchriftlizenz(KWX_ASSETS);
    const LizenzEintrag* e = eintrag("Liberation Sans");
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->text().find("Red Hat"), std::string::npos);
    // The bundled fonts are the 2.x release under the OFL, as the about page says.
    EXPECT_NE(e->text().find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
}

TEST(Lizenzen, LizenzSeiteListetDieRegistriertenPakete)
{
    LizenzSeite seite(Kontext{});
    EXPECT_EQ(seite.findChild<QLabel*>("lizenz_name")->text(), "KWX Zentavo");
    EXPECT_EQ(seite.findChild<QLabel*>("lizenz_version")->text(), "1.7.2.286");
    EXPECT_EQ(seite.findChild<QLabel*>("lizenz_rechte")->text(), QString::fromStdString(rechteZeile()));
    auto* liste = seite.findChild<QListWidget*>("lizenz_liste");
    ASSERT_NE(liste, nullptr);
    // Compared with the register and not with a fixed number, since the font tests may have added
    // an entry in the same process.
    ASSERT_EQ(liste->count(), static_cast<int>(registrierteLizenzen().size()));
    EXPECT_EQ(liste->item(0)->text(), "Qt");
    auto* text = seite.findChild<QPlainTextEdit*>("lizenz_text");
    // No row has been selected by the test yet, so the page must show the first entry's text on
    // its own.
    EXPECT_TRUE(text->toPlainText().contains("LGPL"));
    // Row 2 is the third entry; choosing it swaps the text without any further step.
    liste->setCurrentRow(2);
    EXPECT_TRUE(text->toPlainText().contains("Niels Lohmann"));
}

} // namespace
} // namespace kwx
