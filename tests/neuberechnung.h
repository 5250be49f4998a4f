/*
 * Gets cell values through two child processes: soffice converts a copy of the workbook to a new
 * xlsx, then a Python script reads both files and writes JSON, which is parsed into a
 * Neuberechnung. The working files live in temporary folders that are removed on return, so the
 * result holds copies of what it needs. A step that fails fills fehler and returns early; callers
 * check it before they look at values, because a missing value alone looks like an empty cell.
 */
#pragma once
// Lets LibreOffice headless open a workbook, recalculate every formula and hand back the cell values.
// Each call has its own LibreOffice profile (so parallel tests don't share a running instance) and a
// time limit; the values are read back with openpyxl. Tests skip only when soffice is missing:
//
//     KWX_OHNE_SOFFICE_UEBERSPRINGEN();
//     auto r = kwx::test::neuberechne(bytes);
//     ASSERT_TRUE(r.fehler.empty()) << r.fehler;
//     EXPECT_EQ(r.zahl("Blatt", "B3"), 42.0);

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that the child processes
// inherit the test's environment.
extern char** environ;

namespace kwx::test {

// The field that counts depends on art: zahl for numbers and truth values, text for texts and
// errors. Dates arrive as Zahl with their Excel serial number, for example 46023 for 1 January
// 2026.
struct NeuberechneterWert
{
    enum class Art { Zahl, Text, Fehler, Wahrheitswert };
    Art art = Art::Text;
    double zahl = 0.0; // Zahl; Wahrheitswert as 0 or 1
    std::string text;  // Text; Fehler as "#DIV/0!", "#NAME?", ...
};

struct Neuberechnung
{
    // Blatt -> Zellbezug ("B3") -> Wert; empty cells are missing.
    std::map<std::string, std::map<std::string, NeuberechneterWert>> blaetter;
    // Sheet names in workbook order, with their state ("visible", "hidden", "veryHidden").
    std::vector<std::pair<std::string, std::string>> blattReihenfolge;
    // What openpyxl warned about when it read the unconverted workbook (a sign of a repair).
    std::vector<std::string> warnungen;
    // Empty when everything worked; else what failed, with LibreOffice's or Python's output.
    std::string fehler;

    // Returns nullptr for an unknown sheet as well as for an empty cell, so a misspelt sheet name
    // looks like an empty cell. The pointer leads into blaetter and is valid as long as that entry
    // exists.
    const NeuberechneterWert* wert(const std::string& blatt, const std::string& zelle) const
    {
        auto b = blaetter.find(blatt);
        if (b == blaetter.end()) return nullptr;
        auto z = b->second.find(zelle);
        return z == b->second.end() ? nullptr : &z->second;
    }
    // The number in the cell; nullopt when it is empty or holds no number.
    std::optional<double> zahl(const std::string& blatt, const std::string& zelle) const
    {
        const auto* w = wert(blatt, zelle);
        // A truth value is not accepted as a number here, although its zahl is filled; use wert()
        // to read one.
        if (w == nullptr || w->art != NeuberechneterWert::Art::Zahl) return std::nullopt;
        return w->zahl;
    }
    // The text of a text or error cell; nullopt otherwise.
    std::optional<std::string> text(const std::string& blatt, const std::string& zelle) const
    {
        const auto* w = wert(blatt, zelle);
        if (w == nullptr ||
            (w->art != NeuberechneterWert::Art::Text && w->art != NeuberechneterWert::Art::Fehler))
            return std::nullopt;
        return w->text;
    }
};

namespace neuberechnung_detail {

// Returns the first executable match in PATH order, as a path that posix_spawn can start without a
// search of its own.
inline std::optional<std::filesystem::path> findeProgramm(const std::string& name)
{
    const char* pfad = std::getenv("PATH");
    std::stringstream teile(pfad != nullptr ? pfad : "/usr/local/bin:/usr/bin:/bin");
    std::string ordner;
    while (std::getline(teile, ordner, ':')) {
        // An empty entry, as in "/usr/bin::/bin", would mean the current directory to a shell;
        // here it is skipped.
        if (ordner.empty()) continue;
        std::filesystem::path kandidat = std::filesystem::path(ordner) / name;
        if (::access(kandidat.c_str(), X_OK) == 0) return kandidat;
    }
    return std::nullopt;
}

// A file that cannot be opened gives an empty string, not an error; for the JSON output this
// surfaces later as a parse exception.
inline std::string leseDatei(const std::filesystem::path& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    return inhalt.str();
}

inline bool schreibeDatei(const std::filesystem::path& pfad, const std::string& inhalt)
{
    // If opening fails, the stream stays in its error state, write does nothing and the function
    // returns false.
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    return static_cast<bool>(aus);
}

struct Lauf
{
    bool gestartet = false;
    bool abgelaufen = false;
    // Stays -1 when the program did not start, ran out of time or was ended by a signal.
    int rueckgabe = -1;
    std::string ausgabe; // stdout and stderr together
};

// Runs the program in a process group of its own, output into a file; on timeout the whole group dies,
// soffice.bin included.
inline Lauf fuehreAus(const std::vector<std::string>& argumente, std::chrono::milliseconds frist,
                      const std::filesystem::path& protokoll)
{
    Lauf lauf;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // With /dev/null as stdin the child gets end of file at once instead of waiting for input.
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 1, protokoll.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the opening of descriptor 1: stderr becomes a duplicate of it, so both share one
    // file offset and do not overwrite each other's lines.
    posix_spawn_file_actions_adddup2(&aktionen, 1, 2);
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's pid; the kill(-pid) below depends on this.
    posix_spawnattr_setpgroup(&attribute, 0);

    // The pointers lead into argumente, which outlives the spawn call; the closing nullptr marks
    // the end of the list.
    std::vector<char*> argv;
    for (const auto& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    const int start = posix_spawn(&pid, argv[0], &aktionen, &attribute, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
    if (start != 0) return lauf;
    lauf.gestartet = true;

    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto ende = std::chrono::steady_clock::now() + frist;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, so the loop can watch the deadline between
        // checks. Asking for the child first means that one which has just finished is not counted
        // as timed out.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) {
            // Without a usable status, -1 keeps the exit code from being evaluated below.
            status = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= ende) {
            // The negative pid reaches the whole process group. The blocking waitpid then collects
            // the killed child, which would otherwise remain as a zombie.
            lauf.abgelaufen = true;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!lauf.abgelaufen && status != -1 && WIFEXITED(status)) lauf.rueckgabe = WEXITSTATUS(status);
    // Read after a timeout too, so the message can show how far the program got.
    lauf.ausgabe = leseDatei(protokoll);
    return lauf;
}

// Recalculate on load: without it LibreOffice keeps stale cached values of an xlsx.
inline constexpr const char* profilEinstellungen = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";

// argv: original workbook, recalculated workbook, JSON output.
inline constexpr const char* leseSkript = R"(
import datetime, json, sys, warnings
import openpyxl
from openpyxl.utils.datetime import to_excel

ergebnis = {"warnungen": [], "blaetter": {}, "reihenfolge": []}
with warnings.catch_warnings(record=True) as gefangen:
    warnings.simplefilter("always")
    openpyxl.load_workbook(sys.argv[1])
    ergebnis["warnungen"] = [str(w.message) for w in gefangen]

mappe = openpyxl.load_workbook(sys.argv[2], data_only=True)
for blatt in mappe.worksheets:
    ergebnis["reihenfolge"].append([blatt.title, blatt.sheet_state])
    zellen = {}
    for zeile in blatt.iter_rows():
        for zelle in zeile:
            v = zelle.value
            if v is None:
                continue
            if zelle.data_type == "e":
                zellen[zelle.coordinate] = {"art": "fehler", "text": str(v)}
            elif isinstance(v, bool):
                zellen[zelle.coordinate] = {"art": "wahr", "zahl": 1.0 if v else 0.0}
            elif isinstance(v, (int, float)):
                zellen[zelle.coordinate] = {"art": "zahl", "zahl": float(v)}
            elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                zellen[zelle.coordinate] = {"art": "zahl", "zahl": float(to_excel(v))}
            else:
                zellen[zelle.coordinate] = {"art": "text", "text": str(v)}
    ergebnis["blaetter"][blatt.title] = zellen
with open(sys.argv[3], "w", encoding="utf-8") as aus:
    json.dump(ergebnis, aus, ensure_ascii=False)
)";

struct TempOrdner
{
    std::filesystem::path pfad;
    // mkdtemp replaces the six X in place and therefore needs a writable buffer. If it fails, pfad
    // stays empty, which callers check before using the folder.
    TempOrdner()
    {
        std::string muster = (std::filesystem::temp_directory_path() / "kwx_neuberechnung_XXXXXX").string();
        if (::mkdtemp(muster.data()) != nullptr) pfad = muster;
    }
    ~TempOrdner()
    {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the test program.
        std::error_code fehler;
        if (!pfad.empty()) std::filesystem::remove_all(pfad, fehler);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;
};

} // namespace neuberechnung_detail

inline bool sofficeVorhanden()
{
    return neuberechnung_detail::findeProgramm("soffice").has_value();
}

// Recalculates the workbook file; the file itself stays unchanged.
inline Neuberechnung neuberechneDatei(const std::filesystem::path& xlsx,
                                      std::chrono::seconds frist = std::chrono::seconds(120))
{
    namespace d = neuberechnung_detail;
    namespace fs = std::filesystem;
    Neuberechnung ergebnis;
    const auto soffice = d::findeProgramm("soffice");
    if (!soffice) {
        ergebnis.fehler = "soffice nicht gefunden";
        return ergebnis;
    }
    d::TempOrdner temp;
    if (temp.pfad.empty()) {
        ergebnis.fehler = "kein temporärer Ordner";
        return ergebnis;
    }
    std::error_code ec;
    const fs::path profil = temp.pfad / "profil";
    // The result in ec is not looked at here; a missing profile folder shows when the settings
    // file is written below.
    fs::create_directories(profil / "user", ec);
    // The conversion keeps the file name, so the fixed name makes the result's path known in
    // advance. The separate output folder keeps it from landing on the input, which the script
    // still has to read.
    const fs::path eingabe = temp.pfad / "eingabe.xlsx";
    const fs::path ausOrdner = temp.pfad / "aus";
    fs::create_directories(ausOrdner, ec);
    // The settings have to be in place before soffice starts, because it reads them from the
    // profile at startup.
    if (!d::schreibeDatei(profil / "user" / "registrymodifications.xcu", d::profilEinstellungen) ||
        !fs::copy_file(xlsx, eingabe, fs::copy_options::overwrite_existing, ec)) {
        ergebnis.fehler = "Arbeitsdateien nicht angelegt: " + xlsx.string();
        return ergebnis;
    }

    const auto start = std::chrono::steady_clock::now();
    const auto lo = d::fuehreAus({soffice->string(), "-env:UserInstallation=file://" + profil.string(),
                                  "--headless", "--norestore", "--convert-to", "xlsx", "--outdir",
                                  ausOrdner.string(), eingabe.string()},
                                 frist, temp.pfad / "soffice.log");
    const fs::path umgewandelt = ausOrdner / "eingabe.xlsx";
    // Exit code 0 alone is not enough; the converted file must exist as well.
    if (!lo.gestartet || lo.abgelaufen || lo.rueckgabe != 0 || !fs::exists(umgewandelt)) {
        ergebnis.fehler =
            std::string(lo.abgelaufen ? "LibreOffice: Zeit abgelaufen" : "LibreOffice fehlgeschlagen") +
            " (Rückgabe " + std::to_string(lo.rueckgabe) + "): " + lo.ausgabe;
        return ergebnis;
    }

    // Python gets what is left of the limit, but at least 30 seconds. If the conversion took 50.9
    // s of 120, the cast cuts this to 50 and 70 s remain; after 110 s it gets 30 instead of 10, so
    // the total can exceed frist.
    const auto rest =
        frist - std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    const fs::path json = temp.pfad / "werte.json";
    // With -c, sys.argv[0] is "-c" itself, so the three paths arrive as sys.argv[1] to [3].
    const auto py = d::fuehreAus(
        {"/usr/bin/python3", "-c", d::leseSkript, eingabe.string(), umgewandelt.string(), json.string()},
        std::max<std::chrono::milliseconds>(rest, std::chrono::seconds(30)), temp.pfad / "python.log");
    if (!py.gestartet || py.abgelaufen || py.rueckgabe != 0) {
        ergebnis.fehler = "openpyxl konnte die Mappe nicht lesen: " + py.ausgabe;
        return ergebnis;
    }
    try {
        // A missing key, a wrong type or broken JSON throws, and the catch block below turns that
        // into fehler.
        const auto daten = nlohmann::json::parse(d::leseDatei(json));
        for (const auto& w : daten.at("warnungen"))
            ergebnis.warnungen.push_back(w.get<std::string>());
        for (const auto& b : daten.at("reihenfolge"))
            ergebnis.blattReihenfolge.emplace_back(b.at(0).get<std::string>(), b.at(1).get<std::string>());
        for (const auto& [blatt, zellen] : daten.at("blaetter").items()) {
            // Creates the entry even if the sheet has no values, so an empty sheet differs from
            // one that is missing. The map sorts by name; the workbook order is in
            // blattReihenfolge.
            auto& ziel = ergebnis.blaetter[blatt];
            for (const auto& [ref, z] : zellen.items()) {
                NeuberechneterWert w;
                const auto art = z.at("art").get<std::string>();
                if (art == "zahl" || art == "wahr") {
                    w.art = art == "zahl" ? NeuberechneterWert::Art::Zahl
                                          : NeuberechneterWert::Art::Wahrheitswert;
                    w.zahl = z.at("zahl").get<double>();
                } else {
                    w.art = art == "fehler" ? NeuberechneterWert::Art::Fehler : NeuberechneterWert::Art::Text;
                    w.text = z.at("text").get<std::string>();
                }
                ziel.emplace(ref, std::move(w));
            }
        }
    } catch (const std::exception& e) {
        // Discards what was read before the exception, so fehler does not come with half a
        // workbook.
        ergebnis = Neuberechnung{};
        ergebnis.fehler = std::string("Werte nicht lesbar: ") + e.what();
    }
    return ergebnis;
}

// Recalculates a workbook held in memory (the bytes of an .xlsx package).
inline Neuberechnung neuberechne(const std::string& xlsxBytes,
                                 std::chrono::seconds frist = std::chrono::seconds(120))
{
    // Holds the bytes as a file until neuberechneDatei returns; that function works on its own
    // copy in a second folder.
    neuberechnung_detail::TempOrdner temp;
    if (temp.pfad.empty()) {
        Neuberechnung ergebnis;
        ergebnis.fehler = "kein temporärer Ordner";
        return ergebnis;
    }
    const auto pfad = temp.pfad / "mappe.xlsx";
    if (!neuberechnung_detail::schreibeDatei(pfad, xlsxBytes)) {
        Neuberechnung ergebnis;
        ergebnis.fehler = "Mappe nicht geschrieben";
        return ergebnis;
    }
    return neuberechneDatei(pfad, frist);
}

} // namespace kwx::test

// Skips the test when LibreOffice is not installed; every other failure of the helper fails the test.
#define KWX_OHNE_SOFFICE_UEBERSPRINGEN()                                                                     \
    do {                                                                                                     \
        if (!::kwx::test::sofficeVorhanden()) GTEST_SKIP() << "soffice fehlt (libreoffice-calc-nogui)";      \
    } while (false)
