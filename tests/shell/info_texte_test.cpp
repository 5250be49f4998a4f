/*
 * Checks the data behind the info pages: choosing a language from an eleven-entry list, turning a
 * JSON section into blocks, converting ISO times, and storing the consent to the terms. Loaded
 * texts, current language, consent flag and consent date are process-wide values that the
 * functions read or set directly, so the tests set them before a call and TearDown resets them.
 * speichereZustimmung writes the consent to the settings and the shared values, and leseZustimmung
 * brings it back from the settings. Settings and info files go into a test folder, apart from the
 * delivered info.json.
 */
#include "shell/hilfe/info_texte.h"

#include "core/einstellungen.h"
#include "core/sprache.h"
#include "tests/core/test_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Restores the app-wide values the tests change.
class InfoTexteTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        setzeAktuelleSprache(Sprache::de);
        infoTexte().reset();
        bedingungenAkzeptiert() = false;
        zustimmungsDatum().reset();
    }
};

// Entry 0 is the German text, entry 2 the French one, and the others carry their index, so a
// result tells which position was read: with "Hallo", English gives "Hallo (1)" and Brazilian
// Portuguese "Hallo (10)".
Json elfTexte(const std::string& deutsch, const std::string& franzoesisch = "")
{
    Json liste = Json::array();
    for (int i = 0; i < 11; ++i)
        liste.push_back(i == 0 ? deutsch : i == 2 ? franzoesisch : deutsch + " (" + std::to_string(i) + ")");
    return liste;
}

TEST_F(InfoTexteTest, TextInSpracheNimmtDeutschWoDieSpracheLeerIst)
{
    const Json liste = elfTexte("Hallo", "");
    // French sits at position 2, which is empty here, so entry 0 stands in.
    setzeAktuelleSprache(Sprache::fr);
    EXPECT_EQ(textInSprache(liste), "Hallo");
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(textInSprache(liste), "Hallo (1)");
    setzeAktuelleSprache(Sprache::ptBR);
    EXPECT_EQ(textInSprache(liste), "Hallo (10)");
    // Outside the format: short lists and other types fall back to German or to nothing.
    setzeAktuelleSprache(Sprache::uk);
    EXPECT_EQ(textInSprache(Json::array({"Nur Deutsch"})), "Nur Deutsch");
    EXPECT_EQ(textInSprache(Json("kein Array")), "");
    // Here the German entry is not a string either, so there is nothing left to fall back to.
    EXPECT_EQ(textInSprache(Json::array({1, 2})), "");
}

TEST_F(InfoTexteTest, NurArtKleinesHIstEineUeberschrift)
{
    infoTexte() = Json::parse(R"({"anleitung": [
        {"art": "h", "t": ["Titel"]},
        {"art": "H", "t": ["Gross-H"]},
        {"t": ["Ohne Art"]},
        {"art": "p", "t": ["Absatz"]},
        {"art": "h"}
    ]})");
    const auto bloecke = infoBloecke("anleitung");
    ASSERT_EQ(bloecke.size(), 5u);
    // Expected results follow the order in the JSON. The last block has no text list and still
    // counts, as a heading with empty text; "H" and "p" count as plain paragraphs.
    const bool ueberschrift[] = {true, false, false, false, true};
    const char* texte[] = {"Titel", "Gross-H", "Ohne Art", "Absatz", ""};
    for (std::size_t i = 0; i < bloecke.size(); ++i) {
        EXPECT_EQ(bloecke[i].istUeberschrift, ueberschrift[i]) << i;
        EXPECT_EQ(bloecke[i].text, texte[i]) << i;
    }
    // A section that the table lacks gives an empty list, just as having no table does.
    EXPECT_TRUE(infoBloecke("bedingungen").empty());
    infoTexte().reset();
    EXPECT_TRUE(infoBloecke("anleitung").empty());
}

TEST_F(InfoTexteTest, ZustimmungsZeileMitUndOhneDatum)
{
    // The 41 seconds are there to show that the sentence stops at the minute.
    zustimmungsDatum() = LokaleZeit{2027, 3, 5, 9, 7, 41};
    EXPECT_EQ(zustimmungsZeile(),
              "Du hast diesen Nutzungsbedingungen am 05.03.2027 um 09:07 Uhr zugestimmt (Fassung 2026-11).");
    zustimmungsDatum().reset();
    EXPECT_EQ(zustimmungsZeile(),
              "Du hast diesen Nutzungsbedingungen zugestimmt (Fassung 2026-11). Das Datum der "
              "Zustimmung wurde in älteren App-Versionen noch nicht gespeichert.");
}

TEST_F(InfoTexteTest, IsoZeitHinUndZurueck)
{
    const LokaleZeit zeit{2027, 3, 5, 9, 7, 41};
    EXPECT_EQ(isoZeitText(zeit), "2027-03-05T09:07:41");
    EXPECT_EQ(leseIsoZeit("2027-03-05T09:07:41"), zeit);
    // Fractions of a second are cut off, missing seconds become 0, and a date alone means
    // midnight.
    EXPECT_EQ(leseIsoZeit("2027-03-05T09:07:41.123456"), zeit);
    EXPECT_EQ(leseIsoZeit("2027-03-05T09:07"), (LokaleZeit{2027, 3, 5, 9, 7, 0}));
    EXPECT_EQ(leseIsoZeit("2027-03-05"), (LokaleZeit{2027, 3, 5, 0, 0, 0}));
    EXPECT_FALSE(leseIsoZeit(""));
    EXPECT_FALSE(leseIsoZeit("gestern"));
    // Well formed, but 30 February is not in the calendar; it is refused and not carried over into
    // March.
    EXPECT_FALSE(leseIsoZeit("2027-02-30T10:00:00"));
}

TEST_F(InfoTexteTest, LeseZustimmungAusDenEinstellungen)
{
    struct Fall
    {
        const char* name;
        // For both stored values, nullopt means that the setting is not written at all, which
        // differs from writing an unusable text.
        std::optional<std::string> version;
        std::optional<std::string> datum;
        bool akzeptiert;
        std::optional<LokaleZeit> zeit;
    };
    // Consent needs the stored version to equal "2026-11" exactly, so a trailing space already
    // voids it. An unreadable date costs only the date, while another version voids the consent
    // and its date together.
    const Fall faelle[] = {
        {"nichts gespeichert", std::nullopt, std::nullopt, false, std::nullopt},
        {"aktuelle Fassung mit Datum", "2026-11", "2027-03-05T09:07:00", true,
         LokaleZeit{2027, 3, 5, 9, 7, 0}},
        {"aktuelle Fassung ohne Datum", "2026-11", std::nullopt, true, std::nullopt},
        {"aktuelle Fassung, Datum unlesbar", "2026-11", "irgendwann", true, std::nullopt},
        {"ältere Fassung", "2025-01", "2025-02-01T10:00:00", false, std::nullopt},
        {"Fassung mit Leerzeichen", "2026-11 ", "2027-03-05T09:07:00", false, std::nullopt},
    };
    for (const Fall& f : faelle) {
        // A fresh folder per case keeps the settings of the previous case out.
        test::TestOrdner ordner;
        DateiAblage ablage(ordner.pfad());
        if (f.version) {
            ASSERT_TRUE(setzeEinstellung(ablage, einstellung::bedingungen, *f.version));
        }
        if (f.datum) {
            ASSERT_TRUE(setzeEinstellung(ablage, einstellung::bedingungenDatum, *f.datum));
        }
        // The shared values still hold the previous case's result, so reading must clear as well
        // as set: the third case expects no date right after the second one produced 09:07.
        leseZustimmung(ablage);
        EXPECT_EQ(bedingungenAkzeptiert(), f.akzeptiert) << f.name;
        EXPECT_EQ(zustimmungsDatum(), f.zeit) << f.name;
    }
}

TEST_F(InfoTexteTest, SpeichereZustimmungSchreibtFassungUndZeit)
{
    test::TestOrdner ordner;
    DateiAblage ablage(ordner.pfad());
    // An unrelated setting, to prove that saving the consent leaves other entries alone.
    ASSERT_TRUE(setzeEinstellung(ablage, "sprache", "fr"));
    speichereZustimmung(&ablage, LokaleZeit{2027, 3, 5, 9, 7, 0});
    EXPECT_TRUE(bedingungenAkzeptiert());
    EXPECT_EQ(leseEinstellung(ablage, einstellung::bedingungen), "2026-11");
    EXPECT_EQ(leseEinstellung(ablage, einstellung::bedingungenDatum), "2027-03-05T09:07:00");
    EXPECT_EQ(leseEinstellung(ablage, "sprache"), "fr");

    // The next start finds the consent.
    bedingungenAkzeptiert() = false;
    zustimmungsDatum().reset();
    leseZustimmung(ablage);
    EXPECT_TRUE(bedingungenAkzeptiert());
    EXPECT_EQ(zustimmungsDatum(), (LokaleZeit{2027, 3, 5, 9, 7, 0}));
}

TEST_F(InfoTexteTest, OhneAblageGiltDieZustimmungNurFuerDiesenLauf)
{
    // A null store is allowed: the shared values are set as usual, so consent holds while the
    // program runs.
    speichereZustimmung(nullptr, LokaleZeit{2027, 3, 5, 9, 7, 0});
    EXPECT_TRUE(bedingungenAkzeptiert());
    EXPECT_EQ(zustimmungsDatum(), (LokaleZeit{2027, 3, 5, 9, 7, 0}));
}

TEST_F(InfoTexteTest, LadeInfoNimmtNurEinGueltigesObjekt)
{
    test::TestOrdner ordner;
    struct Fall
    {
        const char* name;
        std::string inhalt;
        bool gelesen;
    };
    // A leading byte order mark is accepted. Valid JSON is not enough, the top level must be an
    // object; and C3 followed by 28 is a broken UTF-8 sequence, since 28 cannot continue it.
    const Fall faelle[] = {
        {"Objekt", R"({"zustimmung": ["Ja?"]})", true},
        {"mit BOM", "\xEF\xBB\xBF{\"zustimmung\": []}", true},
        {"Liste", "[1, 2]", false},
        {"kein JSON", "{anleitung", false},
        {"ungültiges UTF-8", "{\"zustimmung\": [\"\xC3\x28\"]}", false},
        {"leer", "", false},
    };
    for (const Fall& f : faelle) {
        // The cases share one file name, so each write replaces the content of the case before.
        const auto datei = ordner.pfad() / "info.json";
        test::schreibe(datei, f.inhalt);
        EXPECT_EQ(ladeInfo(datei).has_value(), f.gelesen) << f.name;
    }
    // A missing file gives an empty result, the same as unusable content.
    EXPECT_FALSE(ladeInfo(ordner.pfad() / "fehlt.json"));
}

// The delivered asset follows the format: every text list has all eleven languages filled.
TEST_F(InfoTexteTest, InfoAssetIstVollstaendig)
{
    const auto info = ladeInfo(std::filesystem::path(KWX_ASSETS_QUELLE) / "info.json");
    ASSERT_TRUE(info);
    // A failed ASSERT leaves just this lambda, so the remaining lists are still checked; the text
    // passed as wo tells which section failed.
    auto pruefeListe = [](const Json& liste, const std::string& wo) {
        ASSERT_TRUE(liste.is_array()) << wo;
        ASSERT_EQ(liste.size(), 11u) << wo;
        for (const Json& t : liste)
            EXPECT_TRUE(t.is_string() && !t.get<std::string>().empty()) << wo;
    };
    for (const char* teil : {"anleitung", "bedingungen"}) {
        ASSERT_TRUE(info->contains(teil)) << teil;
        ASSERT_FALSE((*info)[teil].empty()) << teil;
        for (const Json& block : (*info)[teil])
            pruefeListe(block.at("t"), teil);
    }
    pruefeListe(info->at("zustimmung"), "zustimmung");
}

} // namespace
} // namespace kwx
