// What only Windows can show: file names in UTF-16, names the system forbids, its known folders. The
// names on disk are read back through the wide API, so a path taken through the ANSI code page fails
// here even when it would read back consistently through std::filesystem.
#include "../test_ordner.h"
#include "core/anwendungs_daten_ordner.h"
#include "core/datei_ablage.h"
#include "core/plan.h"
#include "core/plan_export.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kwx {
namespace {

using test::festeUhr;
using test::TestOrdner;

// The fixed clock behind every expected name: 14:05 on 3 March 2026 becomes the suffix
// 2026-03-03-1405, without the seconds.
const LokaleZeit zeit{2026, 3, 3, 14, 5, 0};

// Lists a folder through the wide API. The result is a set because the order in which the system
// returns entries does not matter; a folder that cannot be searched gives an empty set.
std::set<std::wstring> breiteNamen(const std::filesystem::path& ordner)
{
    std::set<std::wstring> namen;
    WIN32_FIND_DATAW daten;
    const HANDLE suche = FindFirstFileW((ordner.native() + L"\\*").c_str(), &daten);
    if (suche == INVALID_HANDLE_VALUE) return namen;
    // FindFirstFileW has already filled daten with the first entry, so the body must run before
    // FindNextFileW is asked for another.
    do {
        const std::wstring name = daten.cFileName;
        if (name != L"." && name != L"..") namen.insert(name);
    } while (FindNextFileW(suche, &daten));
    FindClose(suche);
    return namen;
}

Json plan(const std::string& name)
{
    return Json{{"name", name}, {"startDate", "2026-03-01"}, {"years", 3}};
}

TEST(AblageWindows, NichtAsciiNamenGespeichertUmbenanntGeladenUndExportiert)
{
    TestOrdner basis;
    // The application-data folder of a user whose profile name is not ASCII.
    const auto ordner = basis.pfad() / pfadAusUtf8("Jürgen 漢字 😀");
    // Plan names are UTF-8, the names expected on disk UTF-16, each before and after renaming.
    struct Fall
    {
        std::string name;
        std::wstring datei;
        std::string neuerName;
        std::wstring neueDatei;
    };
    const Fall faelle[] = {
        {"Café Müller", L"Café Müller - 2026-03-03-1405.json", "Café Müller & Söhne",
         L"Café Müller & Söhne - 2026-03-03-1405.json"},
        {"北京烤鸭店", L"北京烤鸭店 - 2026-03-03-1405.json", "上海 茶馆",
         L"上海 茶馆 - 2026-03-03-1405.json"},
        {"Bäckerei 🥐", L"Bäckerei 🥐 - 2026-03-03-1405.json", "🥨 Brezel",
         L"🥨 Brezel - 2026-03-03-1405.json"},
    };
    std::map<std::string, std::string> namenNachId;
    {
        // The block ends the life of this store before neuerStart opens the folder, so what is
        // loaded later comes from disk.
        DateiAblage ablage(ordner, festeUhr(zeit));
        std::set<std::wstring> erwartet;
        std::vector<std::string> ids;
        for (const auto& f : faelle) {
            // The ids are kept because the second round must save under the same id to count as
            // renaming.
            ids.push_back(ablage.neuePlanId());
            ASSERT_TRUE(ablage.speicherePlanDatei(ids.back(), plan(f.name))) << f.name;
            erwartet.insert(f.datei);
        }
        EXPECT_EQ(breiteNamen(ordner / "plaene"), erwartet);

        erwartet.clear();
        for (std::size_t i = 0; i < std::size(faelle); ++i) {
            ASSERT_TRUE(ablage.speicherePlanDatei(ids[i], plan(faelle[i].neuerName))) << faelle[i].neuerName;
            erwartet.insert(faelle[i].neueDatei);
            namenNachId[ids[i]] = faelle[i].neuerName;
        }
        // Equality of the whole set also proves that the files with the old names are gone.
        EXPECT_EQ(breiteNamen(ordner / "plaene"), erwartet);
    }

    DateiAblage neuerStart(ordner, festeUhr(zeit));
    const PlanDokumente geladen = neuerStart.ladePlanDateien();
    ASSERT_EQ(geladen.size(), std::size(faelle));
    for (const auto& [id, dokument] : geladen) {
        EXPECT_EQ(dokument["name"], namenNachId[id]) << id;
        // The export file beside it, under the name the save dialog suggests.
        const Plan p(id, std::make_shared<Json>(dokument));
        // Written next to the data folder, not into it, so the last listing sees the exports and
        // that folder together.
        const auto exportDatei = basis.pfad() / pfadAusUtf8(exportDateiName(p));
        ASSERT_TRUE(schreibeAtomar(exportDatei, exportText(id, dokument))) << id;
        const auto text = leseDateiText(exportDatei, 1u << 20);
        ASSERT_TRUE(text) << id;
        // Reading the export back must give the very document that was loaded, not merely the same
        // name.
        EXPECT_EQ(lesePlanDatei(*text, [](const std::shared_ptr<Json>&) {}), dokument) << id;
    }
    std::set<std::wstring> exporte;
    // An export is expected to have the same name as the stored file, time stamp included,
    // although exportDateiName is given only the plan.
    for (const auto& f : faelle)
        exporte.insert(f.neueDatei);
    exporte.insert(L"Jürgen 漢字 😀");
    EXPECT_EQ(breiteNamen(basis.pfad()), exporte);
}

TEST(AblageWindows, VerboteneNamenGebenSichereDateinamenUndDerPlannameBleibt)
{
    TestOrdner ordner;
    struct Fall
    {
        std::string name;
        std::wstring datei;
    };
    // Windows reserves a device name up to the first dot, so "con.txt" needs the underscore. A
    // bare "AUX" does not: the suffix makes the part before the dot "AUX - 2026-03-03-1405".
    // Forbidden and control characters become spaces, dots and spaces at the end are cut, and a
    // name with nothing left becomes "Plan".
    const Fall faelle[] = {
        {"con.txt", L"_con.txt - 2026-03-03-1405.json"},
        {"NUL.plan", L"_NUL.plan - 2026-03-03-1405.json"},
        {"Lpt9.x", L"_Lpt9.x - 2026-03-03-1405.json"},
        {"COM¹.alt", L"_COM¹.alt - 2026-03-03-1405.json"},
        {"AUX", L"AUX - 2026-03-03-1405.json"},
        {"a<b>c:d\"e/f\\g|h?i*j", L"a b c d e f g h i j - 2026-03-03-1405.json"},
        {"Tab\tZeile\nEnde\x01!", L"Tab Zeile Ende ! - 2026-03-03-1405.json"},
        {"Ende. . .", L"Ende - 2026-03-03-1405.json"},
        {"Leer  ", L"Leer - 2026-03-03-1405.json"},
        {"??", L"Plan - 2026-03-03-1405.json"},
    };
    std::map<std::string, std::string> namenNachId;
    {
        DateiAblage ablage(ordner.pfad(), festeUhr(zeit));
        std::set<std::wstring> erwartet;
        for (const auto& f : faelle) {
            const std::string id = ablage.neuePlanId();
            ASSERT_TRUE(ablage.speicherePlanDatei(id, plan(f.name))) << f.name;
            // Must hold before the next line dereferences the result.
            ASSERT_TRUE(ablage.dateiVon(id));
            EXPECT_EQ(ablage.dateiVon(id)->filename().native(), f.datei) << f.name;
            erwartet.insert(f.datei);
            namenNachId[id] = f.name;
        }
        EXPECT_EQ(breiteNamen(ordner.pfad() / "plaene"), erwartet);
    }
    DateiAblage neuerStart(ordner.pfad(), festeUhr(zeit));
    const PlanDokumente geladen = neuerStart.ladePlanDateien();
    ASSERT_EQ(geladen.size(), std::size(faelle));
    for (const auto& [id, dokument] : geladen)
        EXPECT_EQ(dokument["name"], namenNachId[id]);
}

// NTFS takes names of any 16-bit units (wine's file systems do not, so the names are checked without
// disk): the conversion gives valid UTF-8 for each and never throws, as std::filesystem's would.
TEST(AblageWindows, PfadeOhneGueltigesUtf16OderUtf8WerdenErsetztStattZuWerfen)
{
    struct Fall
    {
        std::wstring breit;
        std::string utf8;
    };
    // A surrogate half without its partner becomes one U+FFFD. In the second case both halves are
    // there but in the wrong order, so each is replaced on its own; the third is a proper pair and
    // stays one character.
    const Fall zuUtf8[] = {
        {L"Caf\xD800.json", "Caf\uFFFD.json"},
        {L"\xDC00\xD83D", "\uFFFD\uFFFD"},
        {L"\xD83D\xDE00 ok", "😀 ok"},
        {L"Müller", "Müller"},
    };
    for (const auto& f : zuUtf8)
        EXPECT_EQ(utf8AusPfad(std::filesystem::path(f.breit)), f.utf8) << f.utf8;
    // 0xE9 opens a three-byte sequence that does not follow, and 0xFF and 0xFE do not occur in
    // UTF-8 at all, so each of these bytes becomes one U+FFFD.
    const Fall zuBreit[] = {
        {L"Caf\xFFFD", "Caf\xE9"},
        {L"\xFFFD\xFFFD", "\xFF\xFE"},
        {L"\xD83D\xDE00 漢", "😀 漢"},
    };
    for (const auto& f : zuBreit)
        EXPECT_EQ(pfadAusUtf8(f.utf8).native(), f.breit) << f.utf8;
}

TEST(AblageWindows, AnwendungsDatenOrdnerLiegtImRoamingOrdnerDesBenutzers)
{
    wchar_t roaming[32768];
    const DWORD laenge = GetEnvironmentVariableW(L"APPDATA", roaming, std::size(roaming));
    ASSERT_GT(laenge, 0u);
    // A length of the buffer size or more would mean that the value did not fit and roaming holds
    // nothing usable.
    ASSERT_LT(laenge, std::size(roaming));
    const auto ordner = anwendungsDatenOrdner();
    EXPECT_EQ(ordner.native(), std::wstring(roaming) + L"\\Orvanta\\KWX Zentavo");
    // Two levels up is the roaming folder itself. Only that one must exist; the test does not ask
    // for the two below it.
    EXPECT_TRUE(std::filesystem::is_directory(ordner.parent_path().parent_path()));
}

} // namespace
} // namespace kwx
