#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kwx {

// Something the user must fix in the file; `what()` is the final, translated message.
class ImportFehler : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
    std::string meldung() const { return what(); }
};

// A cell that holds neither a usable number nor a text: "?" a formula never calculated, "#?" an
// error cell without text, else the cell's own text (an error code, a non-number in a number cell).
struct UnbrauchbarerWert
{
    std::string inhalt;
    bool operator==(const UnbrauchbarerWert&) const = default;
};

using AusfuellWert = std::variant<double, std::string, bool, UnbrauchbarerWert>;

// A read fill-in workbook: every row with a text key in column A.
struct AusfuellMappe
{
    std::string planId;
    std::map<std::string, std::map<int, AusfuellWert>> werte; // key -> 0-based column -> value
    std::map<std::string, std::pair<std::string, int>> orte;  // key -> (sheet name, 1-based row)
    std::vector<std::string> reihenfolge;                     // keys in the order first read
};

// Limits of the reader; a file that goes beyond one is refused with a message.
inline constexpr std::size_t hoechsteArchivEintraege = 1000;
inline constexpr std::size_t hoechsteTeilGroesse = 100u * 1024u * 1024u;
// What all parts of one workbook may inflate to together (a part can be named by many sheets), and
// the tags one XML part may hold: a real fill-in workbook is a few MB, and the parsed tree of a part
// takes several times its text.
inline constexpr std::size_t hoechsteMappenGroesse = 100u * 1024u * 1024u;
inline constexpr std::size_t hoechsteTagsJeTeil = 2'000'000;
// Largest magnitude a number cell may hold: beyond it, sums and products of the plan leave the
// finite range.
inline constexpr double hoechsterZellBetrag = 1e15;
inline constexpr std::size_t hoechstesPackVerhaeltnis = 200;
inline constexpr long hoechsteZeilen = 100000;
inline constexpr int hoechsteSpalten = 16384;

// Reads the bytes of a filled-in workbook. Throws ImportFehler for a file that is no fill-in
// workbook, one of a newer format, or one beyond the limits above.
AusfuellMappe leseAusfuellhilfe(std::string_view bytes);

// 0-based column of a reference such as "C12"; -1 without leading letters.
int spaltenIndex(std::string_view bezug);

std::optional<AusfuellWert> zellwert(const AusfuellMappe& mappe, const std::string& schluessel, int spalte);
// "Blatt „Erträge“, Zelle F12", or the column letters alone for an unknown key.
std::string zellOrt(const AusfuellMappe& mappe, const std::string& schluessel, int spalte);

// Lenient conversions of one cell value.
std::optional<double> parseZahlTolerant(const std::optional<AusfuellWert>& wert);
// Numbers above `schwelle` are percent figures (19 reads 0.19).
std::optional<double> alsSatz(const std::optional<AusfuellWert>& wert, double schwelle = 1.0);
bool istLeererWert(const std::optional<AusfuellWert>& wert);
std::optional<bool> parseJaNein(const std::optional<AusfuellWert>& wert);
std::string zellText(const std::optional<AusfuellWert>& wert);

// The value readers; each throws the invalid-value ImportFehler naming the cell where a value is
// present but unusable.
double leseZahl(const AusfuellMappe& mappe, const std::string& schluessel, int spalte);
std::optional<double> leseSatz(const AusfuellMappe& mappe, const std::string& schluessel, int spalte,
                               double schwelle = 1.0);
std::optional<bool> leseJaNein(const AusfuellMappe& mappe, const std::string& schluessel, int spalte);
std::string leseText(const AusfuellMappe& mappe, const std::string& schluessel, int spalte);
std::optional<long long> leseGanzzahl(const AusfuellMappe& mappe, const std::string& schluessel, int spalte);

ImportFehler keineAusfuellhilfeFehler();
// A file larger than the import limit.
ImportFehler zuGrosseDateiFehler();

} // namespace kwx
