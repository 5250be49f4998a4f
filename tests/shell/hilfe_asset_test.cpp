// The help asset: complete entries, and a German text for every help key the program uses.
#include "core/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace kwx {
namespace {

namespace fs = std::filesystem;

std::string lies(const fs::path& p)
{
    std::ifstream datei(p, std::ios::binary);
    std::ostringstream s;
    s << datei.rdbuf();
    return s.str();
}

Json hilfeAsset()
{
    return Json::parse(lies(fs::path(KWX_ASSETS_QUELLE) / "hilfe.json"));
}

// Help keys written as literals in the program's sources. The set of tax-related keys in
// shell/hilfe/hilfe.cpp classifies keys and is no use of them.
std::set<std::string> verwendeteSchluessel()
{
    static const std::regex literal(R"lit("((?:[^"\\\n]|\\.)*)")lit");
    static const std::regex schluessel(
        R"(info\.[0-9]+|[0-9]{1,2}[A-Z][0-9]{1,3}|(feld|pos)\.[A-Za-z0-9_.]*[A-Za-z0-9_])");
    std::set<std::string> gefunden;
    for (const char* ordner :
         {"core", "calc", "shell", "input", "results", "reports", "workbooks", "checkbook", "app"}) {
        const fs::path wurzel = fs::path(KWX_QUELLEN) / ordner;
        if (!fs::exists(wurzel)) continue;
        for (const auto& eintrag : fs::recursive_directory_iterator(wurzel)) {
            const fs::path& p = eintrag.path();
            if (!eintrag.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
            if (p.lexically_relative(KWX_QUELLEN) == fs::path("shell/hilfe/hilfe.cpp")) continue;
            const std::string text = lies(p);
            for (std::sregex_iterator it(text.begin(), text.end(), literal), ende; it != ende; ++it) {
                const std::string wert = (*it)[1];
                if (std::regex_match(wert, schluessel)) gefunden.insert(wert);
            }
        }
    }
    return gefunden;
}

// The position lists of a plan document: help keys "pos." plus a list's path (its group text) and
// plus the path and a row index (the row's text) are built at run time from these.
std::map<std::string, std::size_t> positionsListen()
{
    const Json vorlage = Json::parse(lies(fs::path(KWX_ASSETS_QUELLE) / "vorlage.json"));
    std::map<std::string, std::size_t> listen;
    for (const char* liste : {"erloese", "sonstigeErtraege", "wareneinkauf", "fremdleistungen", "personal"})
        listen[liste] = vorlage.at(liste).size();
    for (const auto& [kategorie, zeilen] : vorlage.at("kosten").items())
        listen["kosten." + kategorie] = zeilen.size();
    return listen;
}

// Keys the program builds rather than writes out: the group key of every position list, whose text
// explains the list in its editor and its chooser. Row keys are optional.
std::set<std::string> gebauteSchluessel()
{
    std::set<std::string> s;
    for (const auto& [pfad, zeilen] : positionsListen())
        s.insert("pos." + pfad);
    return s;
}

TEST(HilfeAsset, JederEintragHatElfTexte)
{
    const Json asset = hilfeAsset();
    ASSERT_TRUE(asset.is_object());
    EXPECT_FALSE(asset.empty());
    for (const auto& [schluessel, texte] : asset.items()) {
        ASSERT_TRUE(texte.is_array()) << schluessel;
        EXPECT_EQ(texte.size(), 11u) << schluessel;
        for (const Json& t : texte)
            EXPECT_TRUE(t.is_string() && !t.get<std::string>().empty()) << schluessel;
    }
}

TEST(HilfeAsset, JederVerwendeteSchluesselHatEinenDeutschenText)
{
    const Json asset = hilfeAsset();
    std::set<std::string> schluessel = verwendeteSchluessel();
    schluessel.merge(gebauteSchluessel());
    for (const std::string& s : schluessel) {
        const auto eintrag = asset.find(s);
        ASSERT_NE(eintrag, asset.end()) << "Hilfeschlüssel ohne Text: " << s;
        EXPECT_FALSE(eintrag->empty() || eintrag->front().get<std::string>().empty()) << s;
    }
}

// A text under a position key the program never builds (a list or row that the template lacks)
// is never shown.
TEST(HilfeAsset, PositionsSchluesselTreffenEineListeOderZeile)
{
    const auto listen = positionsListen();
    const Json asset = hilfeAsset();
    for (const auto& [schluessel, texte] : asset.items()) {
        if (!schluessel.starts_with("pos.")) continue;
        const std::string rest = schluessel.substr(4);
        if (rest == "provision" || listen.contains(rest)) continue;
        const std::size_t punkt = rest.rfind('.');
        ASSERT_NE(punkt, std::string::npos) << schluessel;
        const auto liste = listen.find(rest.substr(0, punkt));
        ASSERT_NE(liste, listen.end()) << "Hilfeschlüssel ohne Liste: " << schluessel;
        const std::string zeile = rest.substr(punkt + 1);
        EXPECT_TRUE(std::regex_match(zeile, std::regex("0|[1-9][0-9]*")) && std::stoul(zeile) < liste->second)
            << "Hilfeschlüssel ohne Zeile: " << schluessel;
    }
}

// Merging both sides of a conflict can leave a key twice; the parser would keep only one text.
TEST(HilfeAsset, KeinSchluesselDoppelt)
{
    std::istringstream zeilen(lies(fs::path(KWX_ASSETS_QUELLE) / "hilfe.json"));
    static const std::regex eintrag(R"re(^\s*"([^"]+)"\s*:)re");
    std::set<std::string> gesehen;
    for (std::string zeile; std::getline(zeilen, zeile);) {
        std::smatch m;
        if (!std::regex_search(zeile, m, eintrag)) continue;
        EXPECT_TRUE(gesehen.insert(m[1]).second) << "doppelt: " << m[1];
    }
}

} // namespace
} // namespace kwx
