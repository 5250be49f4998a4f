#pragma once

#include "core/waehrung.h"
#include "workbooks/mappen_stile.h"
#include "workbooks/teil_kompression.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kwx {

// A formula without the leading "=". `ergebnis` is written as the cached value as it stands.
struct ZellFormel
{
    std::string formel;
    std::optional<std::string> ergebnis = std::nullopt;
};

// Nothing (an empty cell that carries its style), a formula, a number or a text.
using ZellWert = std::variant<std::monostate, ZellFormel, double, std::string>;

struct BlattZelle
{
    BlattZelle() = default;
    // Builds the value in place (no variant is moved, which GCC 12 at -O3 misreads as uninitialised).
    template <class W>
    requires std::is_constructible_v<ZellWert, W&&> BlattZelle(W&& w, Stil s = Stil::normal)
        : wert(std::forward<W>(w)), stil(s) // NOLINT: implicit on purpose
    {
    }

    ZellWert wert;
    Stil stil = Stil::normal;
};

struct BlattZeile
{
    std::vector<BlattZelle> zellen; // cell k is column k (A = 0)
    int gliederungsEbene = 0;       // 0: not grouped
    bool verborgen = false;
};

// An expression rule over a range, coloured with a differential format of the styles part.
struct BedingteFormatierung
{
    std::string bereich; // written unchanged
    std::string formel;
    int dxfIndex = 0;
};

// One worksheet as its producer builds it; the writer only reads it.
struct Blatt
{
    Blatt(std::string name, std::vector<double> breiten)
        : name(std::move(name)), spaltenBreiten(std::move(breiten))
    {
    }

    std::string name;                   // made valid and unique when the package is written
    std::vector<BlattZeile> zeilen;     // entry i is sheet row i + 1
    std::vector<double> spaltenBreiten; // in character units, from column A
    std::vector<BedingteFormatierung> bedingteFormatierungen;
    // Range in A1 notation and one complete "<dataValidation …>" element without a range.
    std::vector<std::pair<std::string, std::string>> gueltigkeitsRegeln;
    std::set<int> verborgeneSpalten; // 0-based
    bool verborgen = false;
    // Frozen columns and rows; without it the first header row (two or more cells, the first a
    // `kopf` cell) freezes the pane below it and right of column A.
    std::optional<std::pair<int, int>> fixierung;
};

inline constexpr std::string_view xmlDeklaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// The bytes of an .xlsx package of the sheets (at least one) in this order. Every sheet is protected
// without a password, formulas are recalculated on opening. Throws std::runtime_error when the
// archive cannot be written.
std::string schreibeArbeitsmappe(const std::vector<Blatt>& blaetter, const std::string& titel,
                                 Waehrung waehrung, bool mitCent = true);
// The same bytes; each sheet's rows are freed as soon as its part is written, so a large plan's
// sheets are not all freed at the end, one after the other.
std::string schreibeArbeitsmappe(std::vector<Blatt>&& blaetter, const std::string& titel, Waehrung waehrung,
                                 bool mitCent = true);

// Deflate level of the workbook packages, chosen with bench_mappen_kompression_bench (the 14-year
// plan's parts packed at every level): level 6 packs the Excel export in half the time of level 9 at
// 1 % more bytes and the check workbook in a quarter of it at 2.5 % fewer; level 5 is 4 % above
// level 9 for the Excel export, and 7 to 9 cost 1.3 to 4 times as long as 6 for under 1 %.
inline constexpr int mappenKompressionsStufe = 6;

// The package around a workbook's parts, in this order: content types, package relations, core
// properties with the title (`titelXml`, escaped already) and "KWX Zentavo" as creator, `mappeXml`
// with relations to the sheets and the styles, `stileXml` and `blattAnzahl` sheets. `schreibeBlatt(i,
// aus)` writes sheet i's part, once per sheet, in order while the pieces written are deflated on other
// threads, or `gleichzeitig` for several sheets at once on all of them (faster, with more held at a
// time); only the pieces waiting to be deflated are held (`komprimiereTeile`). Packed so that equal input
// gives equal bytes; throws std::runtime_error when the archive cannot be written, or what
// `schreibeBlatt` throws.
std::string packeMappe(const std::string& titelXml, std::string mappeXml, std::string stileXml,
                       std::size_t blattAnzahl,
                       const std::function<void(std::size_t, TeilAusgabe&)>& schreibeBlatt, bool gleichzeitig,
                       int stufe = mappenKompressionsStufe);
// The same with each sheet's part made whole by `blattXml(i)`, in order on the calling thread.
std::string packeMappe(const std::string& titelXml, std::string mappeXml, std::string stileXml,
                       std::size_t blattAnzahl, const std::function<std::string(std::size_t)>& blattXml,
                       int stufe = mappenKompressionsStufe);

// The worksheet XML of one sheet, written row by row.
void schreibeBlattXml(const Blatt& blatt, TeilAusgabe& aus);
std::string blattXml(const Blatt& blatt);

// Column letters of a 0-based index: 0 "A", 25 "Z", 26 "AA"; empty for a negative index.
std::string spaltenBuchstabe(int index);

// Escaped for XML content and attribute values, the one rule for every XML we write: the control
// characters XML 1.0 forbids and U+FFFE, U+FFFF are dropped; tab, line feed and carriage return stay.
std::string xmlMaskiert(std::string_view text);
// The same appended to `aus`.
void haengeMaskiertAn(std::string& aus, std::string_view text);

// The text as a string literal of a formula: in quotes, its quotes doubled.
std::string formelTextKonstante(const std::string& text);

// The number as written in a cell's value: six decimals, whole numbers in plain digits, else the
// shortest text that reads back, exponent form only from 1e21 on. None for NaN and infinity.
std::optional<std::string> zahlAlsZellText(double x);

// A valid sheet name that is unique, case-insensitively, in `vergebeneNamen`, which receives its
// lower-case form.
std::string eindeutigerBlattname(const std::string& name, std::set<std::string>& vergebeneNamen);

// Appends a row with the single cell (wert, stil) in column A.
void fuegeZeileHinzu(Blatt& blatt, ZellWert wert, Stil stil = Stil::normal);
// Appends a row without cells.
void leerzeile(Blatt& blatt);

} // namespace kwx
