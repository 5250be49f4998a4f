// Every German text passed as a literal to uebersetze must have all ten translations.
#include "core/json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kwx {
namespace {

namespace fs = std::filesystem;

// The kind matters as much as the text: a string literal "(" and an opening bracket have the same
// wert, and only art tells them apart.
struct Token
{
    enum class Art { bezeichner, text, zeichen } art;
    std::string wert;
};

bool istBezeichnerZeichen(char c)
{
    // The cast is needed because std::isalnum is undefined for negative values, and the bytes of a
    // UTF-8 umlaut are negative where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Appends one code point as one to four UTF-8 bytes: the lead byte takes the top bits, each
// following byte the next six. U+00FC falls in the second range: 0xFC >> 6 is 3, giving 0xC3, and
// 0xFC & 0x3F is 0x3C, giving 0xBC.
void alsUtf8(std::string& ziel, unsigned long cp)
{
    if (cp < 0x80) {
        ziel += static_cast<char>(cp);
    } else if (cp < 0x800) {
        ziel += static_cast<char>(0xC0 | (cp >> 6));
        ziel += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        ziel += static_cast<char>(0xE0 | (cp >> 12));
        ziel += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        ziel += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        ziel += static_cast<char>(0xF0 | (cp >> 18));
        ziel += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        ziel += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        ziel += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads an ordinary literal body starting after the opening quote; i ends after the closing one.
std::string leseLiteral(const std::string& q, std::size_t& i, char ende)
{
    std::string wert;
    // A line break ends the scan as well, so a quote that is not closed swallows at most the rest
    // of its line.
    while (i < q.size() && q[i] != ende && q[i] != '\n') {
        // A backslash that is the very last character of the source has nothing to escape and is
        // kept as it is.
        if (q[i] != '\\' || i + 1 >= q.size()) {
            wert += q[i++];
            continue;
        }
        const char e = q[i + 1];
        // Backslash and escape letter are both consumed before the switch, so an escaped quote
        // does not reach the end test of the loop.
        i += 2;
        switch (e) {
        case 'n':
            wert += '\n';
            break;
        case 't':
            wert += '\t';
            break;
        case 'r':
            wert += '\r';
            break;
        case 'a':
            wert += '\a';
            break;
        case 'b':
            wert += '\b';
            break;
        case 'f':
            wert += '\f';
            break;
        case 'v':
            wert += '\v';
            break;
        case 'x': {
            unsigned long cp = 0;
            while (i < q.size() && std::isxdigit(static_cast<unsigned char>(q[i])))
                cp = cp * 16 + static_cast<unsigned long>(std::stoi(std::string(1, q[i++]), nullptr, 16));
            wert += static_cast<char>(cp & 0xFF);
            break;
        }
        case 'u':
        case 'U': {
            const std::size_t n = e == 'u' ? 4 : 8;
            alsUtf8(wert, std::stoul(q.substr(i, n), nullptr, 16));
            i += n;
            break;
        }
        default:
            // Octal escapes have one to three digits, and e is already the first. \303 gives 3*64
            // + 0*8 + 3 = 195 (0xC3) and \237 gives 159 (0x9F), together the UTF-8 bytes of ß.
            if (e >= '0' && e <= '7') {
                unsigned long cp = static_cast<unsigned long>(e - '0');
                for (int k = 0; k < 2 && i < q.size() && q[i] >= '0' && q[i] <= '7'; ++k)
                    cp = cp * 8 + static_cast<unsigned long>(q[i++] - '0');
                wert += static_cast<char>(cp & 0xFF);
            } else {
                wert += e; // \" \' \\ \?
            }
        }
    }
    // Steps over the closing quote or the line break. At the end of the source i becomes q.size()
    // + 1, so callers must test with i < q.size() and not for equality.
    ++i;
    return wert;
}

// A small C++ lexer: identifiers, decoded string literals and single punctuation characters;
// comments, numbers and character literals are skipped.
std::vector<Token> zerlege(const std::string& q)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    // The order of the branches counts: comments come before punctuation, or a slash would become
    // a token, and digits come before identifiers, because istBezeichnerZeichen accepts digits
    // too.
    while (i < q.size()) {
        const char c = q[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (q.compare(i, 2, "//") == 0) {
            i = q.find('\n', i);
            if (i == std::string::npos) i = q.size();
        } else if (q.compare(i, 2, "/*") == 0) {
            const auto ende = q.find("*/", i + 2);
            // A block comment without an end takes the rest of the source with it.
            i = ende == std::string::npos ? q.size() : ende + 2;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // The quote is accepted as a digit separator; otherwise 1'000 would open a character
            // literal and hide the code after it. A sign belongs to the number only straight after
            // e or E, so 1e-5 is skipped whole while 1+x stops at the plus. The first character is
            // a digit, so q[i - 1] exists whenever a sign is looked at.
            while (i < q.size() && (istBezeichnerZeichen(q[i]) || q[i] == '.' || q[i] == '\'' ||
                                    ((q[i] == '+' || q[i] == '-') && (q[i - 1] == 'e' || q[i - 1] == 'E'))))
                ++i;
        } else if (istBezeichnerZeichen(c)) {
            std::size_t j = i;
            while (j < q.size() && istBezeichnerZeichen(q[j]))
                ++j;
            const std::string wort = q.substr(i, j - i);
            const bool praefix = wort == "u8" || wort == "u" || wort == "U" || wort == "L";
            // Raw prefixes are kept apart from the plain ones because a raw body must not go
            // through leseLiteral, which would decode its backslashes.
            const bool roh = wort == "R" || wort == "u8R" || wort == "uR" || wort == "UR" || wort == "LR";
            if (j < q.size() && q[j] == '"' && roh) {
                const auto klammer = q.find('(', j + 1);
                // The closing mark repeats the delimiter between quote and bracket: R"( ends at )"
                // and R"CPP( ends at )CPP". A lone quote inside the body therefore does not end
                // it.
                const std::string schluss = ")" + q.substr(j + 1, klammer - j - 1) + "\"";
                const auto ende = q.find(schluss, klammer + 1);
                tokens.push_back({Token::Art::text, q.substr(klammer + 1, ende - klammer - 1)});
                i = ende + schluss.size();
            } else if (j < q.size() && (q[j] == '"' || q[j] == '\'') && praefix) {
                // The prefix yields no token, so u8"Text" and "Text" look the same to
                // uebersetzeLiterale.
                i = j; // the literal follows
            } else {
                tokens.push_back({Token::Art::bezeichner, wort});
                i = j;
            }
        } else if (c == '"') {
            ++i;
            tokens.push_back({Token::Art::text, leseLiteral(q, i, '"')});
        } else if (c == '\'') {
            ++i;
            // Only the position matters here; the value is dropped. Without this branch the quote
            // in '"' would start a string and swallow the code behind it.
            leseLiteral(q, i, '\'');
        } else {
            tokens.push_back({Token::Art::zeichen, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

// The German texts passed as the whole first argument of uebersetze; adjacent literals joined.
std::vector<std::string> uebersetzeLiterale(const std::string& quelle)
{
    const auto t = zerlege(quelle);
    std::vector<std::string> texte;
    // A match needs the name, the bracket and at least one token after them, hence i + 2.
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        // The whole identifier is compared, so uebersetzeName( does not count as a call.
        if (t[i].art != Token::Art::bezeichner || t[i].wert != "uebersetze" || t[i + 1].wert != "(" ||
            t[i + 1].art != Token::Art::zeichen)
            continue;
        std::size_t j = i + 2;
        std::string text;
        // Tells an empty literal from no literal at all: uebersetze("") is reported as an empty
        // text, uebersetze(variable) is not.
        bool literal = false;
        for (; j < t.size() && t[j].art == Token::Art::text; ++j) {
            text += t[j].wert;
            literal = true;
        }
        // The literals must be the entire argument. In "Ausdruck" + rest the next token is a plus,
        // so the fragment is left out instead of being looked up as a text of its own.
        if (literal && j < t.size() && t[j].art == Token::Art::zeichen &&
            (t[j].wert == "," || t[j].wert == ")"))
            texte.push_back(text);
    }
    return texte;
}

TEST(UebersetzungsAbdeckung, ErkenntLiteraleMitVerkettungEscapesUndKommentaren)
{
    const std::string quelle = R"CPP(
        auto a = uebersetze("Eins");
        auto b = uebersetze( "Zwei " /* Kommentar */ "Teile", {x});
        auto c = uebersetze("Gr\u00FC\303\237e \"zitiert\"\n");
        // uebersetze("Nur im Kommentar")
        auto d = uebersetze(variable);
        auto e = uebersetze("Ausdruck" + rest);
        auto f = uebersetzeName("Andere Funktion");
        auto g = uebersetze(R"(Roh "text")");
        char h = '"'; int i = 1'000; auto j = uebersetze(u8"Präfix");
    )CPP";
    // Results come in source order. The '"' and the 1'000 stand before the last call on purpose of
    // the check: if either were read wrongly, "Präfix" would not be found.
    const std::vector<std::string> erwartet = {"Eins", "Zwei Teile", "Grüße \"zitiert\"\n", "Roh \"text\"",
                                               "Präfix"};
    EXPECT_EQ(uebersetzeLiterale(quelle), erwartet);
}

Json leseJson(const fs::path& pfad)
{
    // A file that cannot be opened is not reported here; the parser is then handed an empty text.
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return Json::parse(inhalt.str());
}

TEST(UebersetzungsAbdeckung, JederTextDerQuellenHatZehnUebersetzungen)
{
    const fs::path assets(KWX_ASSETS_QUELLE);
    // The app asset wins for a text in both, as at run time.
    Json eintraege = Json::object();
    // The order is what gives the app file precedence: it is read second, and its assignment
    // overwrites an entry of the same key.
    for (const char* datei : {"uebersetzungen_excel.json", "uebersetzungen_app.json"}) {
        Json j;
        ASSERT_NO_THROW(j = leseJson(assets / datei)) << datei;
        ASSERT_TRUE(j.is_object()) << datei;
        for (const auto& [k, v] : j.items())
            eintraege[k] = v;
    }

    // Gaps are collected first and reported at the end, so one run lists them all, sorted, and a
    // text used in several places appears once.
    std::set<std::string> fehlend;
    const fs::path wurzel(KWX_QUELLEN);
    for (const char* ordner :
         {"core", "calc", "shell", "input", "results", "reports", "workbooks", "checkbook", "app"}) {
        // A folder that does not exist is passed over without a failure, so a renamed folder must
        // be changed in this list too or its texts go unchecked.
        if (!fs::is_directory(wurzel / ordner)) continue;
        for (const auto& e : fs::recursive_directory_iterator(wurzel / ordner)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream datei(e.path(), std::ios::binary);
            std::ostringstream inhalt;
            inhalt << datei.rdbuf();
            for (const auto& text : uebersetzeLiterale(inhalt.str())) {
                const auto it = eintraege.find(text);
                // More than ten entries are accepted; only the first ten are examined below.
                bool vollstaendig = it != eintraege.end() && it->is_array() && it->size() >= 10;
                // The loop runs only when the shape test above held, so it is not dereferenced at
                // end(). is_string() comes before get because the text of another type cannot be
                // read.
                for (std::size_t k = 0; vollstaendig && k < 10; ++k)
                    vollstaendig = (*it)[k].is_string() && !(*it)[k].get<std::string>().empty();
                if (!vollstaendig) fehlend.insert(text);
            }
        }
    }
    for (const auto& text : fehlend)
        ADD_FAILURE() << "Ohne alle zehn Übersetzungen: \"" << text << "\"";
}

// Texts that stand side by side (the shares of one legend, the rows of one statement, the options
// of one choice) must stay apart in every language, or a reader sees one label twice with two
// amounts. Synonyms that never meet may share a word.
TEST(UebersetzungsAbdeckung, NebeneinanderStehendeTexteBleibenGetrennt)
{
    const Json eintraege = leseJson(fs::path(KWX_ASSETS_QUELLE) / "uebersetzungen_app.json");
    // The first member of each pair only labels a failure; the German texts are the keys looked up
    // in the app file.
    const std::vector<std::pair<const char*, std::vector<std::string>>> gruppen = {
        {"Kostenstruktur",
         {"Wareneinkauf", "Fremdleistungen", "Personalkosten", "Raumkosten", "Fahrzeug- und Reisekosten",
          "Kommunikation, Marketing, Büro", "Versicherungen und Beiträge", "Wartung und Reparaturen",
          "Lager und Versand", "Sonstige Kosten", "Abschreibungen", "Zinsen", "Übrige Kosten"}},
        {"GuV",
         {"Umsatzerlöse", "Sonstige Erträge", "Wareneinsatz und Fremdleistungen", "Rohertrag",
          "Betriebliche Kosten", "Personalkosten", "Abschreibungen", "Zinsen", "Gewinn vor Steuern",
          "Gewerbesteuer", "Körperschaftsteuer", "Solidaritätszuschlag", "Gewinn nach Steuern",
          "nachrichtlich: Einkommensteuer (privat)"}},
        {"Liquiditätsplan",
         {"Kontostand zu Beginn",
          "Einzahlungen",
          "Eigenmittel",
          "Zahlungseingänge Kunden",
          "Umsatzsteuer von Kunden",
          "Darlehen",
          "Gründungszuschuss aus ALG 1",
          "Fördermittel",
          "Erstattungen, Sonstiges",
          "Summe Einzahlungen",
          "Auszahlungen",
          "Wareneinkauf und Fremdleistungen",
          "Vorsteuer und USt-Zahllast",
          "Betriebliche Kosten",
          "Personal",
          "Investitionen",
          "Steuern",
          "Einkommensteuer (privat)",
          "Zinsen und Tilgung",
          "Sonstige Privatentnahmen",
          "Sonstige Auszahlungen",
          "Summe Auszahlungen"}},
        {"Regler",
         {"Umsatz", "Waren und Fremdleistungen", "Personalkosten", "Betriebliche Kosten",
          "Kunden zahlen später"}},
        {"Szenarien", {"Worst Case", "Base Case", "Best Case", "Was wäre wenn?"}},
        {"Ansicht", {"Jahr", "Jahre", "Monate"}},
        {"Zahlweise", {"monatlich", "vierteljährlich", "jährlich"}},
    };
    for (const auto& [name, texte] : gruppen) {
        // Language 0 is the German text itself, which also catches a text listed twice in a group.
        // Languages 1 to 10 are the array elements 0 to 9, hence sprache - 1.
        for (std::size_t sprache = 0; sprache <= 10; ++sprache) {
            std::map<std::string, std::string> gesehen; // translation -> German text
            for (const std::string& deutsch : texte) {
                const auto it = eintraege.find(deutsch);
                // Stops the whole test at the first incomplete entry, since the index below
                // reaches element 9.
                ASSERT_TRUE(it != eintraege.end() && it->is_array() && it->size() >= 10) << deutsch;
                const std::string t = sprache == 0 ? deutsch : (*it)[sprache - 1].get<std::string>();
                // emplace leaves an existing entry alone: neu is then false and vorher points to
                // the German text that took the translation first, which the message names.
                const auto [vorher, neu] = gesehen.emplace(t, deutsch);
                EXPECT_TRUE(neu) << name << ", Sprache " << sprache << ": \"" << vorher->second << "\" und \""
                                 << deutsch << "\" heißen beide \"" << t << "\"";
            }
        }
    }
}

// Merging both sides of a conflict can leave a text twice; the parser would keep only one entry.
TEST(UebersetzungsAbdeckung, KeinTextDoppelt)
{
    // Matches a quoted key at the start of a line, followed by a colon; the inner alternation
    // steps over escaped quotes. Keys are compared in their escaped form, and a second key on the
    // same line would not be seen.
    static const std::regex eintrag(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*:)re");
    for (const char* datei : {"uebersetzungen_app.json", "uebersetzungen_excel.json"}) {
        std::ifstream zeilen(fs::path(KWX_ASSETS_QUELLE) / datei, std::ios::binary);
        std::set<std::string> gesehen;
        for (std::string zeile; std::getline(zeilen, zeile);) {
            std::smatch m;
            if (!std::regex_search(zeile, m, eintrag)) continue;
            EXPECT_TRUE(gesehen.insert(m[1]).second) << datei << ": doppelt: " << m[1];
        }
        // Without this, a file that is missing or laid out so that no line matches would pass with
        // nothing checked.
        EXPECT_FALSE(gesehen.empty()) << datei;
    }
}

} // namespace
} // namespace kwx
