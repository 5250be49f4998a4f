/*
 * Turns sheets held in memory into the bytes of an .xlsx file. schreibeArbeitsmappe settles the
 * sheet names and the workbook XML, packeMappe adds the fixed parts of the package, and packe has
 * the parts deflated and then stores them with libzip in their given order. Sheet XML is appended
 * row by row to a TeilAusgabe, whose weiter() marks the places where a piece may end, so long
 * sheets can be deflated while they are still being written. Sheet numbers, relationship ids and
 * part names are all counted from the sheet's position and must stay in step.
 */
#include "workbooks/arbeitsmappe.h"

#include "core/runden.h"
#include "core/utf8.h"
#include "workbooks/teil_kompression.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace kwx {

namespace {

constexpr std::string_view hauptNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view beziehungsNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view paketBeziehungsNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Lower case for the scripts sheet names appear in (Latin, Greek, Cyrillic); other code points stay.
char32_t kleinbuchstabe(char32_t c)
{
    // These blocks keep their small letters 0x20 above the capitals, as with A (0x41) and a
    // (0x61). 0xD7 is the multiplication sign and 0x3A2 is unassigned, so both are left out.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    // Must come before the pair rule below, which would turn this even code point into 0x131, the
    // dotless i.
    if (c == 0x130) return U'i';
    if (c == 0x178) return 0xFF;
    // Here capitals and small letters alternate with the capital on the even code point: 0x100
    // becomes 0x101, while 0x101 stays.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481) ||
        (c >= 0x48A && c <= 0x4BF))
        return (c % 2 == 0) ? c + 1 : c;
    // In these two stretches the capital is the odd one: 0x139 becomes 0x13A.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    return c;
}

// Gives the key under which sheet names are compared; the name shown keeps its own case.
std::string kleingeschrieben(const std::u32string& text)
{
    std::u32string klein = text;
    for (auto& c : klein)
        c = kleinbuchstabe(c);
    return kodiereUtf8(klein);
}

// Excel counts the length of a sheet name in UTF-16 units, so a character from U+10000 up counts
// as two.
int utf16Laenge(const std::u32string& text)
{
    int n = 0;
    for (char32_t c : text)
        n += c >= 0x10000 ? 2 : 1;
    return n;
}

// The longest start of the text within `einheiten` UTF-16 code units; never splits a surrogate pair.
std::u32string gekuerzt(const std::u32string& text, int einheiten)
{
    std::u32string aus;
    int n = 0;
    for (char32_t c : text) {
        const int l = c >= 0x10000 ? 2 : 1;
        // Stops at the first character that doesn't fit, so the result stays a true beginning.
        // With 3 units left for two emoji, the first takes 2, the second would make 4, and one
        // remains.
        if (n + l > einheiten) break;
        aus += c;
        n += l;
    }
    return aus;
}

// Writes a width with a decimal part: 12 becomes "12.0" and 8.43 stays. Text with an exponent is
// left alone, because ".0" after it would be no number; a width that isn't finite ends as "0.0".
std::string breiteText(double breite)
{
    auto text = zahlAlsZellText(breite).value_or("0");
    if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) text += ".0";
    return text;
}

void haengeZahlAn(std::string& x, long long n)
{
    char puffer[24];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, n);
    (void)fehler; // 24 digits hold every long long
    x.append(puffer, ende);
}

// Appends the cell at column `spalte` of row `zeile` (its text).
void haengeZelleAn(std::string& x, const BlattZelle& zelle, const std::string& spalte,
                   const std::string& zeile)
{
    x += "<c r=\"";
    x += spalte;
    x += zeile;
    x += "\" s=\"";
    haengeZahlAn(x, stilIndex(zelle.stil));
    x += '"';
    // A formula cell carries no type attribute, so its stored result is read as a number. The
    // result goes in unescaped and must already be valid element text; the formula itself is
    // escaped here.
    if (const auto* f = std::get_if<ZellFormel>(&zelle.wert)) {
        x += "><f>";
        haengeMaskiertAn(x, f->formel);
        x += "</f>";
        if (f->ergebnis) {
            x += "<v>";
            x += *f->ergebnis;
            x += "</v>";
        }
        x += "</c>";
        return;
    }
    if (const auto* z = std::get_if<double>(&zelle.wert)) {
        // A number without a text form, such as infinity or NaN, falls through to the end and
        // becomes an empty cell that keeps its style.
        if (const auto text = zahlAlsZellText(*z)) {
            x += "><v>";
            x += *text;
            x += "</v></c>";
            return;
        }
    } else if (const auto* t = std::get_if<std::string>(&zelle.wert)) {
        // The text sits in the cell itself, so the package needs no shared string table. Without
        // the space attribute, blanks at either end could be lost.
        x += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        haengeMaskiertAn(x, *t);
        x += "</t></is></c>";
        return;
    }
    x += "/>";
}

// Freezes the given number of columns and rows. zelle is the first cell that scrolls: one column
// and three rows go with "B4".
std::string paneElement(int spalten, int zeilen, const std::string& zelle)
{
    return "<pane xSplit=\"" + std::to_string(spalten) + "\" ySplit=\"" + std::to_string(zeilen) +
           "\" topLeftCell=\"" + zelle + "\" activePane=\"bottomRight\" state=\"frozen\"/>";
}

// Releases what packe still holds when it returns or throws. Discarding drops the archive without
// writing it, and a null pointer means that there is nothing left to release. The source is freed
// separately because packe keeps a reference of its own.
struct ZipArchiv
{
    zip_source_t* quelle = nullptr;
    zip_t* archiv = nullptr;
    ~ZipArchiv()
    {
        if (archiv != nullptr) zip_discard(archiv);
        if (quelle != nullptr) zip_source_free(quelle);
    }
};

[[noreturn]] void zipFehler(const char* schritt, zip_error_t* fehler)
{
    // The text is copied before throwing, because the error object may belong to the archive that
    // is discarded while the exception travels up.
    const std::string text = std::string("ZIP-Archiv: ") + schritt + ": " + zip_error_strerror(fehler);
    throw std::runtime_error(text);
}

struct PaketTeil
{
    // Path inside the package, with forward slashes and no leading one.
    std::string name;
    // May run on another thread than the caller's, at the same time as other parts.
    std::function<void(TeilAusgabe&)> erzeuge;
};

// A part deflated already: libzip takes the data as it is when the source reports its method, CRC
// and both sizes (with the size known it writes no ZIP64 headers).
struct FertigerTeil
{
    KomprimierterTeil teil;
    // Offset of the next byte to hand over.
    std::size_t gelesen = 0;
    zip_error_t fehler;
};

// The callback through which libzip reads a finished part. nutzer is a FertigerTeil on the heap
// that belongs to the source once zip_source_function has succeeded, and it is deleted here when
// libzip frees the source.
zip_int64_t teilQuelle(void* nutzer, void* daten, zip_uint64_t laenge, zip_source_cmd_t befehl)
{
    auto& t = *static_cast<FertigerTeil*>(nutzer);
    switch (befehl) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(daten);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        st->size = t.teil.groesse;
        st->comp_size = t.teil.daten.size();
        st->crc = t.teil.crc;
        st->comp_method = ZIP_CM_DEFLATE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        // Starting from zero lets libzip open the source more than once.
        t.gelesen = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Limited to what is left, so the last read is shorter and the one after it returns 0,
        // which libzip takes as the end. For 10000 bytes read in blocks of 8192 the answers are
        // 8192, 1808 and 0.
        const std::size_t n = std::min<std::size_t>(laenge, t.teil.daten.size() - t.gelesen);
        std::memcpy(daten, t.teil.daten.data() + t.gelesen, n);
        t.gelesen += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&t.fehler, daten, laenge);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&t.fehler);
        // Nothing may use t after this; the error was released just before, while it still
        // existed.
        delete &t;
        return 0;
    default:
        zip_error_set(&t.fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Packs the parts in order, each deflated at `stufe` with mode 0644 and a fixed time, so equal input
// gives equal bytes; `gleichzeitig` as for `komprimiereTeile`.
std::string packe(const std::vector<PaketTeil>& teile, int stufe, bool gleichzeitig)
{
    // All deflating is finished before the archive is opened, and an exception from a part leaves
    // here with nothing of libzip's to release. The lambda refers to teile, which outlives the
    // call.
    auto komprimiert = komprimiereTeile(
        teile.size(), [&teile](std::size_t i, TeilAusgabe& aus) { teile[i].erzeuge(aus); }, stufe,
        gleichzeitig);

    ZipArchiv zip;
    zip_error_t fehler;
    zip_error_init(&fehler);
    // An empty buffer in memory that grows as the archive is written, so no temporary file is
    // needed.
    zip.quelle = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    if (zip.quelle == nullptr) zipFehler("Puffer", &fehler);
    zip.archiv = zip_open_from_source(zip.quelle, ZIP_TRUNCATE, &fehler);
    if (zip.archiv == nullptr) zipFehler("Öffnen", &fehler);
    // The archive takes over the source; keep it for reading the bytes after closing.
    zip_source_keep(zip.quelle);

    // 1 January 2000, noon: far from any DOS-time edge in every time zone.
    constexpr time_t zeitStempel = 946728000;
    for (std::size_t k = 0; k < teile.size(); ++k) {
        // Moving the data out avoids holding the compressed part twice. From here until the source
        // exists, t must be deleted by hand.
        auto* t = new FertigerTeil{std::move(komprimiert[k]), 0, {}};
        zip_error_init(&t->fehler);
        zip_source_t* teil = zip_source_function(zip.archiv, teilQuelle, t);
        if (teil == nullptr) {
            // Without a source libzip never sends the free command, so the part is cleaned up
            // here.
            zip_error_fini(&t->fehler);
            delete t;
            zipFehler("Teil", zip_get_error(zip.archiv));
        }
        const zip_int64_t index = zip_file_add(zip.archiv, teile[k].name.c_str(), teil, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source when adding succeeds. After a failure it is still
            // ours, and freeing it deletes t through the callback.
            zip_source_free(teil);
            zipFehler("Hinzufügen", zip_get_error(zip.archiv));
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // The upper 16 bits of the external attributes hold the Unix mode, hence the shift;
        // 0100644 is a regular file with mode 0644.
        if (zip_file_set_mtime(zip.archiv, i, zeitStempel, 0) != 0 ||
            zip_file_set_external_attributes(zip.archiv, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
            zipFehler("Eintrag", zip_get_error(zip.archiv));
    }
    // The archive is written here, and this is when libzip reads the parts through teilQuelle.
    // After a failure the archive still exists and is discarded by the destructor.
    if (zip_close(zip.archiv) != 0) {
        zipFehler("Schließen", zip_get_error(zip.archiv));
    }
    // A successful close has freed the archive; without this line the destructor would discard it
    // a second time.
    zip.archiv = nullptr;

    // The reference kept above makes the finished bytes readable after the archive is gone.
    if (zip_source_open(zip.quelle) != 0) zipFehler("Lesen", zip_source_error(zip.quelle));
    std::string bytes;
    char puffer[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(zip.quelle, puffer, sizeof puffer);
        if (n < 0) {
            zip_source_close(zip.quelle);
            zipFehler("Lesen", zip_source_error(zip.quelle));
        }
        if (n == 0) break;
        bytes.append(puffer, static_cast<std::size_t>(n));
    }
    zip_source_close(zip.quelle);
    return bytes;
}

} // namespace

// Writes a text as a string literal for a formula, doubling inner quotes: a"b becomes "a""b".
// Escaping for XML is a separate step, done when the cell is written.
std::string formelTextKonstante(const std::string& text)
{
    std::string t = "\"";
    for (char c : text) {
        if (c == '"') t += '"';
        t += c;
    }
    return t + "\"";
}

// Turns a column index counted from 0 into its letters; a negative index gives an empty text. The
// letters have no zero digit, so 1 is subtracted before each division. Index 27 starts as n = 28:
// 27 % 26 gives B, n becomes 27 / 26 = 1 and gives A, so the result is "AB".
std::string spaltenBuchstabe(int index)
{
    if (index < 0) return {};
    std::string text;
    for (long n = static_cast<long>(index) + 1; n >= 1; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
}

// Appends text escaped for element content and for attributes in double quotes. Unchanged bytes
// are copied in runs: for "a<b" the run "a" is appended, then "&lt;", and the last line adds "b".
void haengeMaskiertAn(std::string& aus, std::string_view text)
{
    std::size_t sauber = 0; // start of the run of bytes that stay as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Every byte that needs a look: the escaped ones, control characters and the lead byte of
        // U+FFFE and U+FFFF (EF BF BE, EF BF BF), which are no XML characters either.
        if (b >= 0x20 && b != '&' && b != '<' && b != '>' && b != '"' && b != 0xEF) continue;
        // 0xEF also leads ordinary characters, for example U+FF01 (EF BC 81), which stay. The mask
        // lets BE and BF both match, and the length check keeps a sequence cut off at the end from
        // being read past it.
        if (b == 0xEF && !(i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                           (static_cast<unsigned char>(text[i + 2]) & 0xFEu) == 0xBEu))
            continue;
        aus.append(text, sauber, i - sauber);
        sauber = i + 1;
        switch (b) {
        case '&':
            aus += "&amp;";
            break;
        case '<':
            aus += "&lt;";
            break;
        case '>':
            aus += "&gt;";
            break;
        case '"':
            aus += "&quot;";
            break;
        case 0xEF:
            // Skips the two remaining bytes of the character and starts the next run behind them,
            // so all three are dropped.
            i += 2;
            sauber = i + 1;
            break;
        default:
            // Bytes below 0x20 never occur inside a UTF-8 sequence, so dropping them bytewise is safe.
            if (b == '\t' || b == '\n' || b == '\r') aus += static_cast<char>(b);
        }
    }
    aus.append(text, sauber, text.size() - sauber);
}

std::string xmlMaskiert(std::string_view text)
{
    std::string aus;
    aus.reserve(text.size());
    haengeMaskiertAn(aus, text);
    return aus;
}

std::optional<std::string> zahlAlsZellText(double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    const double skaliert = x * 1e6;
    // Beyond about 1e302 the scaling overflows; such a number has no decimals to round anyway.
    const double g = std::isfinite(skaliert) ? rundeGanzzahlig(skaliert) / 1e6 : x;
    // Also catches what rounding brings to zero, such as -0.0000001, so no "-0" is written.
    if (g == 0) return "0";
    // Whole numbers below 1e15 fit a long long exactly and are written without a decimal point,
    // 1200.0 as "1200".
    if (std::fabs(g) < 1e15 && g == std::trunc(g)) return std::to_string(static_cast<long long>(g));
    char puffer[400];
    // Without a fixed format, to_chars could choose an exponent for shorter output. From 1e21 on
    // the exponent is wanted, as the digits would become very long.
    const auto format = std::fabs(g) < 1e21 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, g, format);
    if (fehler != std::errc()) return std::nullopt;
    std::string text(puffer, ende);
    // Reached by whole numbers from 1e15 up to 1e21, so 1e15 ends in ".0" while smaller ones have
    // no decimal part.
    if (format == std::chars_format::fixed && text.find('.') == std::string::npos) text += ".0";
    return text;
}

// Makes a name that Excel accepts and that no earlier sheet has, then records it. The set holds
// lower-case keys, since names differing in case alone count as equal, and the same set must be
// passed for all sheets of a workbook.
std::string eindeutigerBlattname(const std::string& name, std::set<std::string>& vergebeneNamen)
{
    std::string bereinigt = name;
    // These characters aren't allowed in sheet names. Each becomes a blank, and trimming follows
    // so that a replaced one at either end leaves nothing behind: "A/B?" gives "A B".
    for (char& c : bereinigt)
        if (c == ':' || c == '\\' || c == '/' || c == '?' || c == '*' || c == '[' || c == ']') c = ' ';
    std::u32string basis = dekodiereUtf8(trimmeLeerraum(bereinigt));
    if (utf16Laenge(basis) > 31) basis = gekuerzt(basis, 31);

    std::u32string kandidat = basis;
    // Each attempt starts again from the base name, so suffixes don't pile up. If "plan" is taken,
    // "Plan" becomes "Plan (2)"; a name of 31 units is first cut to 27 to make room for the four
    // of " (2)".
    for (int a = 2; vergebeneNamen.count(kleingeschrieben(kandidat)) > 0; ++a) {
        const std::string s = " (" + std::to_string(a) + ")";
        const std::u32string suffix(s.begin(), s.end());
        std::u32string b = basis;
        if (utf16Laenge(b) + utf16Laenge(suffix) > 31) b = gekuerzt(b, 31 - utf16Laenge(suffix));
        kandidat = b + suffix;
    }
    vergebeneNamen.insert(kleingeschrieben(kandidat));
    return kodiereUtf8(kandidat);
}

void fuegeZeileHinzu(Blatt& blatt, ZellWert wert, Stil stil)
{
    BlattZeile zeile;
    zeile.zellen.push_back({std::move(wert), stil});
    blatt.zeilen.push_back(std::move(zeile));
}

// A row without cells still counts, so the rows after it move down by one.
void leerzeile(Blatt& blatt)
{
    blatt.zeilen.emplace_back();
}

// Writes a sheet from start to end in the element order the file format prescribes: views, format,
// columns, rows, protection, conditional formats, validations, page setup. A new element has to go
// in at its place in that order, or Excel may refuse the file.
void schreibeBlattXml(const Blatt& blatt, TeilAusgabe& aus)
{
    // Text is appended and never looked at again, so weiter() is free to take away what is already
    // there.
    std::string& x = aus.text;
    x += xmlDeklaration;
    x += "<worksheet xmlns=\"";
    x += hauptNs;
    x += "\" xmlns:r=\"";
    x += beziehungsNs;
    x += "\"><sheetPr><outlinePr summaryBelow=\"0\"/></sheetPr><sheetViews><sheetView workbookViewId=\"0\">";
    // An explicit freeze has priority. The pair is columns, then rows: (2, 3) freezes A to B and 1
    // to 3, and "C4" is the first cell that scrolls.
    if (blatt.fixierung) {
        const auto [s, z] = *blatt.fixierung;
        x += paneElement(s, z, spaltenBuchstabe(s) + std::to_string(z + 1));
    } else {
        // Otherwise the first header row with at least two cells decides, and the first column is
        // frozen along with it. A header at index 4 is row 5, so five rows stay and "B6" scrolls.
        // Without such a row the sheet has no frozen part.
        for (std::size_t i = 0; i < blatt.zeilen.size(); ++i) {
            const auto& zellen = blatt.zeilen[i].zellen;
            if (zellen.size() >= 2 && zellen[0].stil == Stil::kopf) {
                x += paneElement(1, static_cast<int>(i) + 1, "B" + std::to_string(i + 2));
                break;
            }
        }
    }
    x += "</sheetView></sheetViews>";

    // The deepest outline level must be known before the rows are written, because the format
    // element comes ahead of them.
    int hoechsteEbene = 0;
    for (const auto& z : blatt.zeilen)
        hoechsteEbene = std::max(hoechsteEbene, z.gliederungsEbene);
    x += "<sheetFormatPr defaultRowHeight=\"15\"";
    if (hoechsteEbene >= 1) x += " outlineLevelRow=\"" + std::to_string(hoechsteEbene) + "\"";
    x += "/><cols>";
    for (std::size_t j = 0; j < blatt.spaltenBreiten.size(); ++j) {
        const std::string n = std::to_string(j + 1);
        x += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + breiteText(blatt.spaltenBreiten[j]) +
             "\" customWidth=\"1\"";
        if (blatt.verborgeneSpalten.count(static_cast<int>(j)) > 0) x += " hidden=\"1\"";
        x += "/>";
    }
    x += "</cols><sheetData>";
    // Column letters are worked out once and reused by later rows; the list grows when a wider row
    // appears. A cell's column follows from its position alone, so gaps need empty cells.
    std::vector<std::string> spalten;
    for (std::size_t i = 0; i < blatt.zeilen.size(); ++i) {
        const auto& zeile = blatt.zeilen[i];
        const std::string r = std::to_string(i + 1);
        x += "<row r=\"";
        x += r;
        x += '"';
        if (zeile.gliederungsEbene >= 1) {
            x += " outlineLevel=\"";
            haengeZahlAn(x, zeile.gliederungsEbene);
            x += '"';
        }
        if (zeile.verborgen) x += " hidden=\"1\"";
        x += '>';
        while (spalten.size() < zeile.zellen.size())
            spalten.push_back(spaltenBuchstabe(static_cast<int>(spalten.size())));
        for (std::size_t k = 0; k < zeile.zellen.size(); ++k)
            haengeZelleAn(x, zeile.zellen[k], spalten[k], r);
        x += "</row>";
        // Called between whole rows, where the text so far can be handed on as a piece.
        aus.weiter();
    }
    x += "</sheetData>";
    // Locks the sheet without a password. The zeros mean that formatting columns and rows is not
    // locked, so widths and heights can still be changed.
    x += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\" formatColumns=\"0\" formatRows=\"0\"/>";
    for (std::size_t k = 0; k < blatt.bedingteFormatierungen.size(); ++k) {
        const auto& b = blatt.bedingteFormatierungen[k];
        // The priority follows the order in the list, where 1 is the strongest. The formula is
        // escaped, the range is taken as it stands.
        x += "<conditionalFormatting sqref=\"" + b.bereich + "\"><cfRule type=\"expression\" dxfId=\"" +
             std::to_string(b.dxfIndex) + "\" priority=\"" + std::to_string(k + 1) + "\"><formula>" +
             xmlMaskiert(b.formel) + "</formula></cfRule></conditionalFormatting>";
    }
    // The element is left out when there are no rules, since the format wants at least one entry
    // inside it.
    if (!blatt.gueltigkeitsRegeln.empty()) {
        x += "<dataValidations count=\"" + std::to_string(blatt.gueltigkeitsRegeln.size()) + "\">";
        constexpr std::string_view anfang = "<dataValidation ";
        for (const auto& [bereich, regel] : blatt.gueltigkeitsRegeln) {
            // A rule arrives as finished XML without its range. The range is put in as the first
            // attribute of a copy; a text without the expected start is written unchanged.
            std::string r = regel;
            if (const auto pos = r.find(anfang); pos != std::string::npos)
                r.replace(pos, anfang.size(), "<dataValidation sqref=\"" + bereich + "\" ");
            x += r;
        }
        x += "</dataValidations>";
    }
    x += "<pageSetup orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/></worksheet>";
}

namespace {

// Collects a part whole.
class TextAusgabe final : public TeilAusgabe
{
  public:
    // Leaves the text where it is, so it adds up to the whole part.
    void weiter() override {}
};

// Hands a part made whole on in pieces, so it is still deflated on several threads.
void gibInStuecken(TeilAusgabe& aus, const std::string& text)
{
    // The last piece is simply shorter, because append stops at the end of the text. An empty text
    // makes no call at all.
    for (std::size_t pos = 0; pos < text.size(); pos += kompressionsStueck) {
        aus.text.append(text, pos, kompressionsStueck);
        aus.weiter();
    }
}

} // namespace

// Gives the same XML as the packed part, but as one string.
std::string blattXml(const Blatt& blatt)
{
    TextAusgabe aus;
    aus.text.reserve(256 + blatt.zeilen.size() * 64);
    schreibeBlattXml(blatt, aus);
    // A member isn't moved out by a plain return, so the move is needed to avoid copying the whole
    // sheet.
    return std::move(aus.text);
}

namespace {

// Builds the package around n sheets and is what the overloads below end in. It takes the level
// before the flag, the overload outside the namespace the flag before the level, and the argument
// types alone decide which is called. The title must already be escaped. With gleichzeitig,
// schreibeBlatt may run for several sheets at once.
std::string packeMappe(const std::string& titelXml, std::string mappeXml, std::string stileXml, std::size_t n,
                       const std::function<void(std::size_t, TeilAusgabe&)>& schreibeBlatt, int stufe,
                       bool gleichzeitig)
{
    const std::string dekl(xmlDeklaration);
    std::string typen =
        dekl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/xl/workbook.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
               "<Override PartName=\"/xl/styles.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (std::size_t i = 1; i <= n; ++i)
        typen +=
            "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
            ".xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    typen += "<Override PartName=\"/docProps/core.xml\" "
             "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";

    const std::string rels =
        dekl + "<Relationships xmlns=\"" + std::string(paketBeziehungsNs) +
        "\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/></Relationships>";

    const std::string kern =
        dekl +
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
        titelXml + "</dc:title><dc:creator>KWX Zentavo</dc:creator></cp:coreProperties>";

    std::string mappenRels = dekl + "<Relationships xmlns=\"" + std::string(paketBeziehungsNs) + "\">";
    // Sheets take rId1 to rIdn, the ids the workbook XML refers to. The styles get the next free
    // one, rId4 for three sheets.
    for (std::size_t i = 1; i <= n; ++i)
        mappenRels +=
            "<Relationship Id=\"rId" + std::to_string(i) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            std::to_string(i) + ".xml\"/>";
    mappenRels += "<Relationship Id=\"rId" + std::to_string(n + 1) +
                  "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                  "Target=\"styles.xml\"/></Relationships>";

    // Each closure owns its text, since it is called later, after the local strings have been
    // moved from.
    auto fertig = [](std::string text) {
        return [text = std::move(text)](TeilAusgabe& aus) { gibInStuecken(aus, text); };
    };
    std::vector<PaketTeil> teile;
    teile.reserve(n + 6);
    teile.push_back({"[Content_Types].xml", fertig(std::move(typen))});
    teile.push_back({"_rels/.rels", fertig(rels)});
    teile.push_back({"docProps/core.xml", fertig(kern)});
    teile.push_back({"xl/workbook.xml", fertig(std::move(mappeXml))});
    teile.push_back({"xl/_rels/workbook.xml.rels", fertig(std::move(mappenRels))});
    teile.push_back({"xl/styles.xml", fertig(std::move(stileXml))});
    // The callback is held by reference, which works because packe has finished before this
    // function returns; the index must be copied, as it changes with the loop.
    for (std::size_t i = 0; i < n; ++i)
        teile.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                         [&schreibeBlatt, i](TeilAusgabe& aus) { schreibeBlatt(i, aus); }});
    return packe(teile, stufe, gleichzeitig);
}

} // namespace

std::string packeMappe(const std::string& titelXml, std::string mappeXml, std::string stileXml, std::size_t n,
                       const std::function<void(std::size_t, TeilAusgabe&)>& schreibeBlatt, bool gleichzeitig,
                       int stufe)
{
    // Level before flag selects the function above. Swapping the two would make this overload call
    // itself.
    return packeMappe(titelXml, std::move(mappeXml), std::move(stileXml), n, schreibeBlatt, stufe,
                      gleichzeitig);
}

std::string packeMappe(const std::string& titelXml, std::string mappeXml, std::string stileXml, std::size_t n,
                       const std::function<std::string(std::size_t)>& blattXml, int stufe)
{
    // Each sheet arrives as one complete string and is cut into pieces afterwards. The parts are
    // made without gleichzeitig.
    return packeMappe(
        titelXml, std::move(mappeXml), std::move(stileXml), n,
        [&blattXml](std::size_t i, TeilAusgabe& aus) { gibInStuecken(aus, blattXml(i)); }, stufe, false);
}

namespace {

// With `freigeben` (the sheets themselves) each sheet's rows are freed once its part is written, on the
// thread that wrote it.
std::string schreibeArbeitsmappe(const std::vector<Blatt>& blaetter, const std::string& titel,
                                 Waehrung waehrung, bool mitCent, std::vector<Blatt>* freigeben)
{
    std::set<std::string> vergeben;
    std::vector<std::string> namen;
    namen.reserve(blaetter.size());
    // Names are given in sheet order, so the first sheet keeps a contested name and later ones get
    // the number.
    for (const auto& b : blaetter)
        namen.push_back(eindeutigerBlattname(b.name, vergeben));
    const std::size_t n = blaetter.size();
    const std::string dekl(xmlDeklaration);

    std::string mappe = dekl + "<workbook xmlns=\"" + std::string(hauptNs) + "\" xmlns:r=\"" +
                        std::string(beziehungsNs) + "\"><sheets>";
    // The id in r:id has to match the relationship that packeMappe writes for the same position. A
    // hidden sheet keeps its number.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string id = std::to_string(i + 1);
        mappe += "<sheet name=\"" + xmlMaskiert(namen[i]) + "\" sheetId=\"" + id + "\"" +
                 (blaetter[i].verborgen ? " state=\"hidden\"" : "") + " r:id=\"rId" + id + "\"/>";
    }
    // Asks the spreadsheet program to calculate everything on opening, so formulas written without
    // a result get their value.
    mappe += "</sheets><calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/></workbook>";

    return packeMappe(
        xmlMaskiert(titel), std::move(mappe), stylesXml(waehrung, mitCent), n,
        [&blaetter, freigeben](std::size_t i, TeilAusgabe& aus) {
            schreibeBlattXml(blaetter[i], aus);
            // Swapping with an empty vector returns the memory, which clear() would not do. It
            // must follow the writing, because freigeben points to the same sheets as blaetter.
            // Each call touches its own sheet, so no lock is needed.
            if (freigeben) std::vector<BlattZeile>().swap((*freigeben)[i].zeilen);
        },
        mappenKompressionsStufe, true);
}

} // namespace

std::string schreibeArbeitsmappe(const std::vector<Blatt>& blaetter, const std::string& titel,
                                 Waehrung waehrung, bool mitCent)
{
    return schreibeArbeitsmappe(blaetter, titel, waehrung, mitCent, nullptr);
}

// For callers that no longer need their sheets: rows are released as soon as they are written,
// which keeps the peak memory lower. The vector is passed both for reading and for freeing, and
// afterwards its sheets have no rows.
std::string schreibeArbeitsmappe(std::vector<Blatt>&& blaetter, const std::string& titel, Waehrung waehrung,
                                 bool mitCent)
{
    return schreibeArbeitsmappe(blaetter, titel, waehrung, mitCent, &blaetter);
}

} // namespace kwx
