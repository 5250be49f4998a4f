// Parts deflated in pieces on several threads.

#include "workbooks/teil_kompression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kwx {
namespace {

// The raw deflate data inflated; throws when it is no complete stream.
std::string entpackt(const std::string& daten)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
    std::string aus;
    char puffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten.data()));
    z.avail_in = static_cast<uInt>(daten.size());
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(puffer);
        z.avail_out = sizeof puffer;
        r = inflate(&z, Z_NO_FLUSH);
        aus.append(puffer, sizeof puffer - z.avail_out);
    }
    const bool ganz = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!ganz) throw std::runtime_error("kein vollständiger Deflate-Strom");
    return aus;
}

// Rows of a sheet-like text: repeating, with numbers that differ, so matches reach across pieces.
std::string zeile(std::size_t teil, std::size_t i)
{
    return "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) + "\" s=\"3\"><f>SUM(D" +
           std::to_string(i * 7 % 1000) + ":FO" + std::to_string(teil) + ")</f></c></row>";
}

TEST(TeilKompression, TeileInStueckenErgebenIhrenTextMitCrcUndLaenge)
{
    // Rows per part: none, one, about one piece, several pieces.
    const std::vector<std::size_t> zeilen = {0, 1, 1900, 25000};
    std::vector<std::string> texte(zeilen.size());
    const auto erzeuge = [&](std::size_t t, TeilAusgabe& aus) {
        for (std::size_t i = 0; i < zeilen[t]; ++i) {
            aus.text += zeile(t, i);
            aus.weiter();
        }
    };
    for (std::size_t t = 0; t < zeilen.size(); ++t)
        for (std::size_t i = 0; i < zeilen[t]; ++i)
            texte[t] += zeile(t, i);
    ASSERT_GT(texte[3].size(), 5 * kompressionsStueck);

    const auto nacheinander = komprimiereTeile(zeilen.size(), erzeuge, 6, false);
    const auto gleichzeitig = komprimiereTeile(zeilen.size(), erzeuge, 6, true);
    ASSERT_EQ(nacheinander.size(), zeilen.size());
    ASSERT_EQ(gleichzeitig.size(), zeilen.size());
    for (std::size_t t = 0; t < zeilen.size(); ++t) {
        const KomprimierterTeil& k = nacheinander[t];
        EXPECT_EQ(entpackt(k.daten), texte[t]) << t;
        EXPECT_EQ(k.groesse, texte[t].size()) << t;
        EXPECT_EQ(k.crc, crc32(0L, reinterpret_cast<const Bytef*>(texte[t].data()),
                               static_cast<uInt>(texte[t].size())))
            << t;
        // The pieces follow the producer's calls, not the threads.
        EXPECT_EQ(gleichzeitig[t].daten, k.daten) << t;
        EXPECT_EQ(gleichzeitig[t].crc, k.crc) << t;
    }
    // Primed with the text before them, the pieces pack about as well as one stream.
    EXPECT_LT(nacheinander[3].daten.size(), texte[3].size() / 8);
}

TEST(TeilKompression, WasEinTeilWirftErreichtDenAufrufer)
{
    for (const bool gleichzeitig : {false, true}) {
        const auto erzeuge = [](std::size_t t, TeilAusgabe& aus) {
            for (int i = 0; i < 20000; ++i) {
                aus.text += zeile(t, static_cast<std::size_t>(i));
                aus.weiter();
            }
            if (t == 2) throw std::invalid_argument("Teil 3");
        };
        EXPECT_THROW(komprimiereTeile(5, erzeuge, 6, gleichzeitig), std::invalid_argument) << gleichzeitig;
    }
}

} // namespace
} // namespace kwx
