/*
 * Checks the stored form of a window placement and the rules on both sides of it. Saving turns a
 * minimized state into normal or maximized and then encodes 44 bytes; loading checks length, size
 * and monitor before it hands out a placement. The monitor check is passed in as a function, so no
 * real screen is needed.
 */
#include "host/fenster_platzierung.h"

#include <gtest/gtest.h>

#include <vector>

namespace kwx {
namespace {

// Stands in for the monitor check where a case is about something else.
const auto ueberall = [](const FensterRechteck&) { return true; };

// Each number is chosen to show in the bytes: negative positions for the sign, and edges above 255
// for the byte order.
FensterPlatzierung beispiel()
{
    FensterPlatzierung p;
    p.flags = 0;
    p.anzeigeBefehl = anzeige::normal;
    p.minimiertPosition = {-1, -1};
    p.maximiertPosition = {-8, -31};
    p.normalRechteck = {100, 50, 1380, 770};
    return p;
}

TEST(FensterPlatzierung, VierundvierzigBytesKleinesEndeZuerst)
{
    const PlatzierungsBytes bytes = kodierePlatzierung(beispiel());
    // Eleven 32-bit fields, lowest byte first: length, flags, show command, two points and four
    // edges. So -8 is F8 FF FF FF, and 1380, which is 0x564, is 64 05 00 00.
    const std::vector<std::uint8_t> erwartet = {
        44,   0,    0,    0,    0,    0,    0,    0,    1,    0, 0, 0, //
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,                //
        0xF8, 0xFF, 0xFF, 0xFF, 0xE1, 0xFF, 0xFF, 0xFF,                //
        100,  0,    0,    0,    50,   0,    0,    0,    0x64, 5, 0, 0, //
        0x02, 3,    0,    0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), erwartet);

    const std::optional<FensterPlatzierung> zurueck = dekodierePlatzierung(bytes);
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(zurueck->maximiertPosition.y, -31);
    EXPECT_EQ(zurueck->normalRechteck.rechts, 1380);
    // Encoding the decoded value again compares all fields at once, also those not checked singly.
    EXPECT_EQ(kodierePlatzierung(*zurueck), bytes);
}

TEST(FensterPlatzierung, MinimiertWirdNormalOderMaximiertGespeichert)
{
    struct Fall
    {
        std::uint32_t befehl;
        std::uint32_t flags;
        std::uint32_t gespeichert;
    };
    // The flag for a return to maximized counts only while the window is minimized; a normal
    // window with that flag stays normal, as in the last case.
    const Fall faelle[] = {
        {anzeige::minimiert, 0, anzeige::normal},
        {anzeige::minimieren, 0, anzeige::normal},
        {anzeige::minimiert, anzeige::maximiertWieder, anzeige::maximiert},
        {anzeige::minimieren, anzeige::maximiertWieder, anzeige::maximiert},
        {anzeige::maximiert, 0, anzeige::maximiert},
        {anzeige::normal, anzeige::maximiertWieder, anzeige::normal},
    };
    for (const Fall& f : faelle) {
        FensterPlatzierung p = beispiel();
        p.anzeigeBefehl = f.befehl;
        p.flags = f.flags;
        const FensterPlatzierung s = zumSpeichern(p);
        EXPECT_EQ(s.anzeigeBefehl, f.gespeichert) << f.befehl << "/" << f.flags;
        // Only the show command changes.
        EXPECT_EQ(s.flags, f.flags);
        EXPECT_EQ(s.normalRechteck.links, 100);
    }
}

TEST(FensterPlatzierung, GespeicherterWertWirdNurGueltigVerwendet)
{
    struct Fall
    {
        const char* was;
        std::size_t bytes;
        std::uint32_t laenge;
        FensterRechteck rechteck;
        bool verwendet;
    };
    // 200 x 150 is the smallest size accepted, and one pixel less on either side is refused. In
    // the last case the width would be -4294967295, which doesn't fit in 32 bits, so it must not
    // wrap into something usable.
    const Fall faelle[] = {
        {"gueltig", 44, 44, {100, 50, 1380, 770}, true},
        {"kleinste Groesse", 44, 44, {0, 0, 200, 150}, true},
        {"43 Bytes", 43, 44, {100, 50, 1380, 770}, false},
        {"45 Bytes", 45, 44, {100, 50, 1380, 770}, false},
        {"leer", 0, 44, {100, 50, 1380, 770}, false},
        {"Laengenfeld 40", 44, 40, {100, 50, 1380, 770}, false},
        {"199 x 400", 44, 44, {0, 0, 199, 400}, false},
        {"400 x 149", 44, 44, {0, 0, 400, 149}, false},
        {"verkehrt herum", 44, 44, {1380, 770, 100, 50}, false},
        {"ueberlaufende Breite", 44, 44, {INT32_MAX, 0, INT32_MIN, 400}, false},
    };
    for (const Fall& f : faelle) {
        FensterPlatzierung p = beispiel();
        p.laenge = f.laenge;
        p.normalRechteck = f.rechteck;
        // The length field is encoded as it stands in the placement, which lets the case with 40
        // reach the decoder.
        const PlatzierungsBytes voll = kodierePlatzierung(p);
        std::vector<std::uint8_t> bytes(voll.begin(), voll.end());
        // Cuts or pads the data while the length field inside still says 44, so the number of
        // bytes is tested apart from that field.
        bytes.resize(f.bytes, 0);
        EXPECT_EQ(gespeichertePlatzierung(bytes, ueberall).has_value(), f.verwendet) << f.was;
    }
}

TEST(FensterPlatzierung, RechteckOhneMonitorWirdIgnoriert)
{
    const PlatzierungsBytes bytes = kodierePlatzierung(beispiel());
    FensterRechteck gefragt;
    EXPECT_FALSE(gespeichertePlatzierung(bytes, [&](const FensterRechteck& r) {
        gefragt = r;
        return false;
    }));
    // The monitor check was asked about the decoded rectangle, so the refusal came from its answer
    // and not from an earlier check.
    EXPECT_EQ(gefragt.rechts, 1380);
    // Without a check function the rectangle can't be confirmed, and the value is ignored.
    EXPECT_FALSE(gespeichertePlatzierung(bytes, nullptr));
}

TEST(FensterPlatzierung, WiederherstellenNurNormalOderMaximiert)
{
    struct Fall
    {
        std::uint32_t befehl;
        std::uint32_t gezeigt;
    };
    // Anything but maximized opens as normal, including commands such as 0 and 11 that saving
    // would not produce.
    const Fall faelle[] = {{anzeige::maximiert, anzeige::maximiert}, {anzeige::normal, anzeige::normal},
                           {anzeige::minimiert, anzeige::normal},    {0, anzeige::normal},
                           {anzeige::minimieren, anzeige::normal},   {11, anzeige::normal}};
    for (const Fall& f : faelle) {
        FensterPlatzierung p = beispiel();
        p.anzeigeBefehl = f.befehl;
        // The flag must not matter on loading: minimized opens as normal even with it set, unlike
        // on saving.
        p.flags = anzeige::maximiertWieder | 1;
        const std::optional<FensterPlatzierung> gezeigt =
            gespeichertePlatzierung(kodierePlatzierung(p), ueberall);
        ASSERT_TRUE(gezeigt);
        EXPECT_EQ(gezeigt->anzeigeBefehl, f.gezeigt) << f.befehl;
        EXPECT_EQ(gezeigt->flags, 0u);
    }
}

} // namespace
} // namespace kwx
