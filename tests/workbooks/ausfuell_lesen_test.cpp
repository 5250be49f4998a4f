/*
 * Exercises the reader of fill-in workbooks with small packages built by hand, since the writer
 * would not produce odd cells or broken archives. leseAusfuellhilfe turns the bytes into rows
 * stored by the key in column A, and the value readers then interpret single cells of that result.
 * Rejected input is expected to raise ImportFehler, and the tests compare its full German message
 * because the user sees that text. The size tests need input that passes the earlier limits,
 * otherwise a different check would answer first.
 */
#include "workbooks/ausfuell_lesen.h"

#include "ausfuell_test_hilfen.h"
#include "export_plaene.h"
#include "core/uebersetzung.h"
#include "workbooks/ausfuell_hilfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <tuple>

namespace kwx {
namespace {

// Returns the message of the rejection, or "(keine)" when the file is accepted, so acceptance can
// be compared like any other outcome. Only ImportFehler is caught: another exception leaves the
// function and fails the test.
std::string meldungVon(const std::string& bytes)
{
    try {
        leseAusfuellhilfe(bytes);
    } catch (const ImportFehler& e) {
        return e.meldung();
    }
    return "(keine)";
}

// Gives the rest of a cell element from its type attribute on. The caller writes the opening "<c "
// with an optional reference before it and "</c>" after it. The text goes in unescaped, so it must
// not contain markup characters.
std::string is(const std::string& text)
{
    return "t=\"inlineStr\"><is><t>" + text + "</t></is>";
}

// The archive with the uncompressed size of one part set to `groesse` in its local header and in the
// central directory, as a crafted file would claim.
std::string mitBehaupteterGroesse(std::string zip, const std::string& teil, std::uint32_t groesse)
{
    // ZIP stores numbers with the low byte first, so 1024 becomes the bytes 00 04 00 00.
    const auto setze = [&](std::size_t stelle) {
        for (int i = 0; i < 4; ++i)
            zip[stelle + static_cast<std::size_t>(i)] = static_cast<char>((groesse >> (8 * i)) & 0xFF);
    };
    // The casts to unsigned char matter: a byte above 127 could otherwise be sign-extended and
    // spoil the length.
    const auto zahl16 = [&](std::size_t stelle) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zip[stelle])) |
               static_cast<std::size_t>(static_cast<unsigned char>(zip[stelle + 1])) << 8;
    };
    int gesetzt = 0;
    // Local header "PK\3\4": name length at 26, name at 30; central entry "PK\1\2": at 28 and 46.
    for (const auto& [kennung, laengeBei, nameBei, groesseBei] :
         {std::tuple{std::string("PK\3\4", 4), 26u, 30u, 22u},
          std::tuple{std::string("PK\1\2", 4), 28u, 46u, 24u}}) {
        for (std::size_t p = zip.find(kennung); p != std::string::npos; p = zip.find(kennung, p + 4)) {
            // The signature may also turn up by chance inside compressed data, so a hit counts
            // only if the part's name follows at the right place. The bounds test comes first
            // because compare throws when its start lies past the end, and it also keeps the
            // length bytes within the archive.
            if (p + nameBei > zip.size() || zip.compare(p + nameBei, zahl16(p + laengeBei), teil) != 0 ||
                zahl16(p + laengeBei) != teil.size())
                continue;
            setze(p + groesseBei);
            ++gesetzt;
        }
    }
    // One hit in the local header and one in the central directory. With fewer, the archive would
    // not carry the claimed size in both places and the test using it would prove little.
    EXPECT_EQ(gesetzt, 2);
    return zip;
}

TEST(AusfuellLesen, VonLibreOfficeGespeichertLiestSichGleich)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const std::string eigen = erstelleAusfuellhilfe(test::musterDokument(), false, Waehrung::eur, "p9");
    const auto neu = test::vonLibreOfficeGespeichert(eigen);
    ASSERT_TRUE(neu);
    const AusfuellMappe a = leseAusfuellhilfe(eigen);
    const AusfuellMappe b = leseAusfuellhilfe(*neu);
    // Part names are stored uncompressed in a ZIP, so a plain search of the bytes finds them. This
    // makes sure the comparison really covers shared strings, as our own file uses another form of
    // text cell.
    ASSERT_NE(neu->find("sharedStrings.xml"), std::string::npos); // LibreOffice writes shared strings
    EXPECT_EQ(b.planId, "p9");
    EXPECT_EQ(a.orte, b.orte);
    ASSERT_EQ(a.werte.size(), b.werte.size());
    for (const auto& [schluessel, zellen] : a.werte) {
        const auto& andere = b.werte.at(schluessel);
        for (const auto& [spalte, wert] : zellen) {
            // Our formulas carry no result; LibreOffice stores the one it calculated.
            if (wert == AusfuellWert(UnbrauchbarerWert{"?"})) continue;
            const auto w = andere.find(spalte);
            ASSERT_NE(w, andere.end()) << schluessel << " " << spalte;
            // Numbers get a small tolerance because the other program may write their decimals
            // differently. If a number came back as another type, std::get would throw and fail
            // the test.
            if (const auto* x = std::get_if<double>(&wert))
                EXPECT_NEAR(std::get<double>(w->second), *x, 1e-9) << schluessel << " " << spalte;
            else
                EXPECT_EQ(w->second, wert) << schluessel << " " << spalte;
        }
    }
}

TEST(AusfuellLesen, ZellartenUndZeilenOhneBezug)
{
    // Entry 0 is the row key. Entry 1 is rich text in two runs that must be joined with the space
    // kept, while the phonetic text in rPh must not be added: the result is "Kaffee groß".
    const std::string geteilt = "<si><t>erloese/0#menge</t></si>"
                                "<si><r><t>Kaffee</t></r><r><t xml:space=\"preserve\"> groß</t></r>"
                                "<rPh><t>カ</t></rPh></si>";
    const std::string zeilen =
        test::markeZeile() +
        "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>0</v></c><c r=\"B5\" t=\"s\"><v>1</v></c>"
        "<c r=\"E5\"><f>1/0</f></c><c r=\"F5\" t=\"str\"><f>\"\"</f><v></v></c><c r=\"G5\" "
        "t=\"e\"><v>#DIV/0!</v></c>"
        "<c r=\"H5\" t=\"b\"><v>1</v></c><c r=\"I5\"><v> 12.5 </v></c><c r=\"J5\"><v>zwölf</v></c>"
        "<c r=\"K5\" t=\"s\"><v>7</v></c><c r=\"L5\" t=\"e\"/></row>"
        // Without references the row follows the previous one, the cells count from A.
        "<row><c " +
        is("zweite") + "</c><c><v>3</v></c><c " + is("x") +
        "</c></row>"
        "<row r=\"9\"><c r=\"A9\"><v>42</v></c><c r=\"B9\"><v>1</v></c></row>";
    const AusfuellMappe m = leseAusfuellhilfe(test::mappeAus(zeilen, geteilt));
    const std::string k = "erloese/0#menge";
    EXPECT_EQ(zellwert(m, k, 1), AusfuellWert(std::string("Kaffee groß")));
    // A formula without a stored result is unusable, not empty, so it cannot pass silently for a
    // blank cell. The formula in F5 does have a result, an empty text, and therefore counts as
    // empty.
    EXPECT_EQ(zellwert(m, k, 4), AusfuellWert(UnbrauchbarerWert{"?"}));
    EXPECT_FALSE(zellwert(m, k, 5));
    EXPECT_EQ(zellwert(m, k, 6), AusfuellWert(UnbrauchbarerWert{"#DIV/0!"}));
    EXPECT_EQ(zellwert(m, k, 7), AusfuellWert(true));
    EXPECT_EQ(zellwert(m, k, 8), AusfuellWert(12.5));
    EXPECT_EQ(zellwert(m, k, 9), AusfuellWert(UnbrauchbarerWert{"zwölf"}));
    EXPECT_FALSE(zellwert(m, k, 10));
    EXPECT_EQ(zellwert(m, k, 11), AusfuellWert(UnbrauchbarerWert{"#?"}));
    // The row has no number of its own and follows row 5, so it becomes row 6. Its three cells
    // become A, B and C.
    EXPECT_EQ(m.orte.at("zweite"), std::make_pair(std::string("Unternehmen"), 6));
    EXPECT_EQ(zellwert(m, "zweite", 1), AusfuellWert(3.0));
    EXPECT_EQ(zellwert(m, "zweite", 2), AusfuellWert(std::string("x")));
    // The three stored rows are the marker, "erloese/0#menge" and "zweite".
    EXPECT_EQ(m.werte.size(), 3u); // the row keyed by a number is not stored

    // A formula without a result names the cell in its message.
    try {
        leseZahl(m, k, 4);
        FAIL();
    } catch (const ImportFehler& e) {
        // The internal "?" never reaches the user: the message puts "Formel ohne Ergebnis" in its
        // place.
        EXPECT_EQ(e.meldung(),
                  "Ungültiger Wert „Formel ohne Ergebnis“ (Blatt „Unternehmen“, Zelle E5). Bitte "
                  "korrigiere die Zelle und lies die Datei erneut ein.");
    }
}

TEST(AusfuellLesen, TolerierteZahlen)
{
    struct Fall
    {
        std::string text;
        std::optional<double> erwartet;
    };
    // When both separators occur, the last one is the decimal sign, so "1.234,56" and "1,234.56"
    // give the same number. A single separator is taken as decimal, which makes "1.234" a little
    // over one and not 1234. A percent sign divides by 100, and currency signs and spaces,
    // including the no-break space, are dropped. Text that is no number, or too large for a double
    // such as "1e999", gives no value.
    const Fall faelle[] = {
        {"1.234,56", 1234.56},    {"1,234.56", 1234.56}, {"1,5", 1.5},          {"1.234", 1.234},
        {"1.234,00", 1234.0},     {"2.5%", 0.025},       {"19 %", 0.19},        {"€ 1 200", 1200.0},
        {"1\u00a0200 $", 1200.0}, {"-3e2", -300.0},      {"abc", std::nullopt}, {"  ", std::nullopt},
        {"1e999", std::nullopt},  {"--1", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(parseZahlTolerant(AusfuellWert(f.text)), f.erwartet) << f.text;
    // A rate may be typed as 19 or as "19 %", and both mean 0.19; the percent sign must not lead
    // to a second division. The second argument shifts the bound for multipliers: 470 lies above
    // 20 and becomes 4.7, while 4.7 lies below and stays.
    EXPECT_EQ(alsSatz(AusfuellWert(19.0)), 0.19);
    EXPECT_EQ(alsSatz(AusfuellWert(std::string("19 %"))), 0.19);
    EXPECT_EQ(alsSatz(AusfuellWert(470.0), 20.0), 4.7);
    EXPECT_EQ(alsSatz(AusfuellWert(4.7), 20.0), 4.7);
}

TEST(AusfuellLesen, WertleserMitIhrenRegeln)
{
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE); // the yes and no words of every language
    // One row holds all the samples, so the column number in the calls below selects the case: B
    // is 1, F is 5, O is 14. Column 20 has no cell at all.
    const std::string zeilen = test::markeZeile() + "<row r=\"3\"><c r=\"A3\" " + is("k") +
                               "</c>"
                               "<c r=\"B3\" " +
                               is("X") + "</c><c r=\"C3\" " + is("WAHR") +
                               "</c>"
                               "<c r=\"D3\" " +
                               is("  ja ") + "</c><c r=\"E3\" " + is("-") +
                               "</c>"
                               "<c r=\"F3\" " +
                               is("vielleicht") + "</c><c r=\"G3\" " + is("   ") +
                               "</c>"
                               "<c r=\"H3\" " +
                               is("2026") +
                               "</c><c r=\"I3\"><v>2026</v></c>"
                               "<c r=\"J3\"><v>2026.5</v></c><c r=\"K3\" " +
                               is("abc") +
                               "</c>"
                               "<c r=\"L3\" " +
                               is("Так") + "</c><c r=\"M3\" " + is("Sí") +
                               "</c><c r=\"N3\"><v>1e308</v></c><c r=\"O3\"><v>-1e15</v></c></row>";
    const AusfuellMappe m = leseAusfuellhilfe(test::mappeAus(zeilen));
    // True only for ImportFehler. Any other exception passes through and fails the test, so a
    // crash inside a reader is not mistaken for a proper rejection.
    const auto wirft = [&](auto&& leser) {
        try {
            leser();
        } catch (const ImportFehler&) {
            return true;
        }
        return false;
    };
    EXPECT_EQ(leseJaNein(m, "k", 1), true);
    EXPECT_EQ(leseJaNein(m, "k", 2), true);
    EXPECT_EQ(leseJaNein(m, "k", 3), true);
    // A dash means "no" here, but the same cell is refused as a number or a rate further down.
    EXPECT_EQ(leseJaNein(m, "k", 4), false);
    EXPECT_EQ(leseJaNein(m, "k", 11), true); // Ukrainian "yes", any case
    EXPECT_EQ(leseJaNein(m, "k", 12), true);
    EXPECT_TRUE(wirft([&] { leseJaNein(m, "k", 5); }));
    // Blanks and a missing cell both give no answer, which a caller can tell apart from "no". An
    // unknown word throws instead.
    EXPECT_EQ(leseJaNein(m, "k", 6), std::nullopt);
    EXPECT_EQ(leseJaNein(m, "k", 20), std::nullopt);

    EXPECT_TRUE(wirft([&] { leseZahl(m, "k", 4); }));
    EXPECT_TRUE(wirft([&] { leseSatz(m, "k", 4); }));
    // The readers treat an empty cell differently: a number becomes 0, a rate stays without a
    // value. A caller that needs to know whether an amount was entered cannot learn it from
    // leseZahl.
    EXPECT_EQ(leseZahl(m, "k", 6), 0.0);
    EXPECT_EQ(leseSatz(m, "k", 6), std::nullopt);
    EXPECT_EQ(leseZahl(m, "k", 20), 0.0);
    // A number no plan figure reaches: its sums would leave the finite range.
    EXPECT_TRUE(wirft([&] { leseZahl(m, "k", 13); }));
    EXPECT_TRUE(wirft([&] { leseSatz(m, "k", 13); }));
    EXPECT_EQ(leseZahl(m, "k", 14), -1e15);

    EXPECT_EQ(leseGanzzahl(m, "k", 7), 2026);
    EXPECT_EQ(leseGanzzahl(m, "k", 8), 2026);
    // A fraction is rejected and not rounded, whereas text that is no number simply gives no
    // value.
    EXPECT_TRUE(wirft([&] { leseGanzzahl(m, "k", 9); }));
    EXPECT_EQ(leseGanzzahl(m, "k", 10), std::nullopt);
    // A whole number read as text has no decimals: "2026", not "2026.0".
    EXPECT_EQ(leseText(m, "k", 8), "2026");
    EXPECT_EQ(zellOrt(m, "k", 5), "Blatt „Unternehmen“, Zelle F3");
    // For an unknown key neither sheet nor row is known, so only the column letter remains.
    EXPECT_EQ(zellOrt(m, "fehlt", 5), "F");
    // That this call throws is asserted further up; here only the wording matters, with the user's
    // own text and the cell in it.
    try {
        leseJaNein(m, "k", 5);
    } catch (const ImportFehler& e) {
        EXPECT_EQ(e.meldung(),
                  "Ungültiger Wert „vielleicht“ (Blatt „Unternehmen“, Zelle F3). Bitte korrigiere die "
                  "Zelle und lies die Datei erneut ein.");
    }
}

TEST(AusfuellLesen, MarkeUndVersion)
{
    const std::string keine = "Diese Datei ist keine Excel-Ausfüll-Hilfe aus KWX Zentavo.";
    EXPECT_EQ(meldungVon(test::mappeAus(test::markeZeile("KWX-AUSFUELLHILFE|2|x"))),
              "Diese Datei stammt aus einer neueren Version der App. Bitte aktualisiere die App.");
    // A marker that ends after the first bar is accepted and gives an empty plan id, while version
    // 2 above is refused as too new.
    const AusfuellMappe alt = leseAusfuellhilfe(test::mappeAus(test::markeZeile("KWX-AUSFUELLHILFE|")));
    EXPECT_EQ(alt.planId, "");
    EXPECT_EQ(meldungVon(test::mappeAus("<row><c " + is("name") + "</c></row>")), keine);
    // The bytes begin like a ZIP but hold no archive. This and the empty input must end in the
    // normal message and not in an error from the ZIP library.
    EXPECT_EQ(meldungVon("PK\x03\x04 kein Archiv"), keine);
    EXPECT_EQ(meldungVon(""), keine);
    auto ohneMappe = test::mappenTeile(test::markeZeile());
    // Removes xl/workbook.xml, the first entry of the list. The archive stays valid, but nothing
    // names its sheets any more.
    ohneMappe.erase(ohneMappe.begin());
    EXPECT_EQ(meldungVon(test::zipAus(ohneMappe)), keine);
    // A broken sheet is skipped; the marker check decides.
    EXPECT_EQ(meldungVon(test::mappeAus(test::markeZeile() + "<row>")), keine);
}

TEST(AusfuellLesen, FeindlicheDateienWerdenAbgewiesen)
{
    // 20 MB limit, before the archive is opened.
    EXPECT_EQ(meldungVon(std::string(50u * 1024u * 1024u, 'x')),
              "Die Datei ist größer als 20 MB und wird nicht eingelesen.");

    std::vector<std::pair<std::string, std::string>> viele = test::mappenTeile(test::markeZeile());
    for (int i = 0; i < 5000; ++i)
        viele.emplace_back("leer/" + std::to_string(i), "");
    // The added entries are empty and stored uncompressed, so only their number can trigger the
    // refusal.
    EXPECT_EQ(meldungVon(test::zipAus(viele, true)),
              "Die Datei enthält mehr als 1.000 Teile und wird nicht eingelesen.");

    // 8 MB of blanks deflate to a few kilobytes: far beyond the ratio of a real sheet.
    auto bombe = test::mappenTeile(test::markeZeile());
    // Entry 2 is the sheet. The blanks go in before its closing tag, which keeps the XML well
    // formed, so that the size and not a parse error decides.
    bombe[2].second.insert(bombe[2].second.size() - std::string("</worksheet>").size(),
                           std::string(8u * 1024u * 1024u, ' '));
    EXPECT_EQ(meldungVon(test::zipAus(bombe)),
              "Ein Teil der Datei ist entpackt unverhältnismäßig groß. Die Datei wird nicht eingelesen.");

    auto entitaet = test::mappenTeile(test::markeZeile());
    entitaet[0].second =
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" +
        entitaet[0].second;
    EXPECT_EQ(meldungVon(test::zipAus(entitaet)),
              "Die Datei enthält eine DOCTYPE-Angabe und wird aus Sicherheitsgründen nicht eingelesen.");

    // Within every bound of one part: one part named by many sheets, and a part of tiny elements.
    std::uint32_t zufall = 2026;
    // A fixed seed gives the same text on every run. The letters come from the upper bits, because
    // the low bits of such a generator repeat after a short period.
    const auto zeichen = [&zufall](const char* aus, int anzahl) {
        zufall = zufall * 1664525u + 1013904223u;
        return aus[(zufall >> 16) % static_cast<unsigned>(anzahl)];
    };
    // Random text over four letters carries about two bits per byte, so it shrinks far less than
    // the blanks above and the single part keeps an ordinary ratio.
    std::string text(6u * 1024u * 1024u, ' ');
    for (char& c : text)
        c = zeichen("abcd", 4);
    auto oft = test::mappenTeile(test::markeZeile() + "<row r=\"2\"><c r=\"A2\" " + is(text) + "</c></row>");
    std::string blaetter, ziele;
    // All 18 sheets point to the same relationship. Reading the 6 MB part once for each would add
    // up to about 108 MB from one small archive.
    for (int i = 1; i <= 18; ++i) {
        blaetter += "<sheet name=\"B" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) +
                    "\" r:id=\"rId1\"/>";
    }
    // Replaces everything from the first sheet element up to the closing tag. The blank in "<sheet
    // " keeps the search from stopping at "<sheets>".
    oft[0].second.replace(oft[0].second.find("<sheet "),
                          oft[0].second.find("</sheets>") - oft[0].second.find("<sheet "), blaetter);
    const std::string unverhaeltnis =
        "Ein Teil der Datei ist entpackt unverhältnismäßig groß. Die Datei wird nicht eingelesen.";
    EXPECT_EQ(meldungVon(test::zipAus(oft, false, 1)), unverhaeltnis);
    // The same, with headers that claim 1 KB for the part: only the bytes counted while inflating tell.
    EXPECT_EQ(
        meldungVon(mitBehaupteterGroesse(test::zipAus(oft, false, 1), "xl/worksheets/sheet1.xml", 1024)),
        unverhaeltnis);
    // Each element takes five bytes, such as "<ab/>", and the slash comes from the fill character.
    // There is one more element than hoechsteTagsJeTeil allows, before the surrounding tags are
    // even counted.
    std::string winzig(5 * (hoechsteTagsJeTeil + 1), '/');
    for (std::size_t i = 0; i < winzig.size(); i += 5) {
        winzig[i] = '<';
        winzig[i + 1] = zeichen("abcdefgh", 8);
        winzig[i + 2] = zeichen("abcdefgh", 8);
        winzig[i + 4] = '>';
    }
    EXPECT_EQ(meldungVon(test::zipAus(
                  test::mappenTeile(test::markeZeile() + "<row r=\"2\">" + winzig + "</row>"), false, 1)),
              unverhaeltnis);

    const std::string zuGross =
        "Ein Blatt der Datei hat mehr als 100.000 Zeilen oder 16.384 Spalten. Die Datei wird "
        "nicht eingelesen.";
    // One past each limit: row 100001, and XFE, the column right after XFD, which is number 16384.
    EXPECT_EQ(meldungVon(test::mappeAus(test::markeZeile() + "<row r=\"100001\"/>")), zuGross);
    EXPECT_EQ(
        meldungVon(test::mappeAus(test::markeZeile() + "<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>")),
        zuGross);
    // The last column is still read.
    EXPECT_EQ(
        meldungVon(test::mappeAus(test::markeZeile() + "<row r=\"2\"><c r=\"XFD2\"><v>1</v></c></row>")),
        "(keine)");
}

TEST(AusfuellLesen, SpaltenIndex)
{
    // Letters count in base 26 with A as 1, and the result is one less: AA is 26 + 1 - 1 = 26, and
    // XFD is 24 × 676 + 6 × 26 + 4 - 1 = 16383. Lower case works too, and a reference without
    // letters gives -1.
    EXPECT_EQ(spaltenIndex("C12"), 2);
    EXPECT_EQ(spaltenIndex("AA3"), 26);
    EXPECT_EQ(spaltenIndex("xfd1"), 16383);
    EXPECT_EQ(spaltenIndex("12"), -1);
}

} // namespace
} // namespace kwx
