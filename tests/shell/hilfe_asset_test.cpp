// The help asset: complete entries, and a German text for every help key the program uses.
#include "core/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    for (const std::string& s : verwendeteSchluessel()) {
        const auto eintrag = asset.find(s);
        ASSERT_NE(eintrag, asset.end()) << "Hilfeschlüssel ohne Text: " << s;
        EXPECT_FALSE(eintrag->empty() || eintrag->front().get<std::string>().empty()) << s;
    }
}

} // namespace
} // namespace kwx
