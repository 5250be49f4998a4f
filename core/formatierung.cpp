/*
 * Turns numbers, amounts, months and dates into display text. Whole numbers and cent amounts are
 * rounded first, then their absolute digits are grouped and joined with the separators, and the
 * sign goes on last; `formatiereBetrag` builds on these two and places the currency symbol.
 * `formatiereDezimal` stands apart and only swaps the decimal point in what the C library prints.
 * Language and display currency are app-wide and read anew at each call unless passed in, so a
 * switch shows with the next call.
 */
#include "core/formatierung.h"

#include "core/runden.h"
#include "core/utf8.h"

#include <cmath>
#include <cstdio>

namespace kwx {

namespace {
// Several bytes long in UTF-8, hence a string; `formatiereBetrag` looks for this same text to find
// the sign again.
constexpr std::string_view minus = "\u2212";
constexpr std::string_view geschuetztesLeerzeichen = "\u00A0";

using Namen = std::array<std::string_view, 12>;

// Rows in `Sprache` order without `ptBR`, which uses the Portuguese row.
constexpr Namen langeNamen[] = {
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
     "November", "December"},
    {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
     "novembre", "décembre"},
    {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre",
     "novembre", "dicembre"},
    {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
     "noviembre", "diciembre"},
    {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
     "novembro", "dezembro"},
    {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım",
     "Aralık"},
    {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień", "wrzesień",
     "październik", "listopad", "grudzień"},
    {"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli", "Agustus", "September", "Oktober",
     "November", "Desember"},
    {"січень", "лютий", "березень", "квітень", "травень", "червень", "липень", "серпень", "вересень",
     "жовтень", "листопад", "грудень"},
};

// The rows must keep the order of `langeNamen`, because `namensZeile` picks the row for both
// tables.
constexpr Namen kurzeNamen[] = {
    {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."},
    {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
    {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"},
    {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
    {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"},
    {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"},
    {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"},
    {"січ", "лют", "бер", "кві", "тра", "чер", "лип", "сер", "вер", "жов", "лис", "гру"},
};

std::size_t namensZeile(Sprache s)
{
    return static_cast<std::size_t>(sprachIndex(s == Sprache::ptBR ? Sprache::pt : s));
}

std::string nichtEndlich(double x)
{
    if (std::isnan(x)) return "NaN";
    return x < 0 ? std::string(minus) + "∞" : "∞";
}

// Digits of a whole, non-negative, finite double.
std::string ziffern(double ganz)
{
    // The largest double has 309 digits before the point, so the text fits.
    char puffer[400];
    std::snprintf(puffer, sizeof puffer, "%.0f", ganz);
    return puffer;
}

// The first group takes what is left over after groups of three: 7 digits leave 1, so "1234567"
// becomes "1.234.567" in German. With 6 digits the remainder is 0, which has to mean a full group
// of 3, or the text would start with a separator.
std::string gruppiert(const std::string& z)
{
    const std::string_view trenner = tausenderTrenner();
    std::string ergebnis;
    const std::size_t erste = z.size() % 3 == 0 ? 3 : z.size() % 3;
    ergebnis.append(z, 0, erste);
    for (std::size_t i = erste; i < z.size(); i += 3) {
        ergebnis.append(trenner);
        ergebnis.append(z, i, 3);
    }
    return ergebnis;
}

std::string zweistellig(int n)
{
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%02d", n);
    return puffer;
}
} // namespace

std::string formatiereGanzzahl(double x)
{
    if (!std::isfinite(x)) return nichtEndlich(x);
    const double n = rundeGanzzahlig(x);
    std::string text = gruppiert(ziffern(std::fabs(n)));
    // The sign comes from the rounded value, not from x: -0.4 rounds to 0 and gets none.
    return n < 0 ? std::string(minus) + text : text;
}

std::string formatiereMitCent(double x)
{
    if (!std::isfinite(x)) return nichtEndlich(x);
    const double cent = rundeKaufmaennischSkaliert(x, 2);
    // A finite amount can leave the range of double once it is counted in cents, such as 1e307.
    if (!std::isfinite(cent)) return nichtEndlich(cent);
    // Whole cents divided as whole numbers, on their exact decimal digits: above 2^53 cents a division
    // in double would invent digits.
    std::string z = ziffern(std::fabs(cent));
    // Ensures a digit in front of the last two: 5 cents are "5", padded to "005", split into "0"
    // and "05", and give "0,05" in German.
    if (z.size() < 3) z.insert(0, 3 - z.size(), '0');
    std::string text = gruppiert(z.substr(0, z.size() - 2));
    text += dezimalTrenner();
    text += z.substr(z.size() - 2);
    return cent < 0 ? std::string(minus) + text : text;
}

std::string formatiereBetrag(double betrag, const BetragOptionen& optionen)
{
    std::string text = optionen.mitCent ? formatiereMitCent(betrag) : formatiereGanzzahl(betrag);
    if (!optionen.mitSymbol) return text;
    const std::string_view symbol = waehrungsSymbol(optionen.waehrung.value_or(aktuelleWaehrung()));
    if (aktuelleSprache() != Sprache::en)
        return text + std::string(geschuetztesLeerzeichen) + std::string(symbol);
    std::string vorzeichen;
    // In English the minus moves ahead of the symbol: "−1,234" is cut to "1,234" and becomes
    // "−€1,234".
    if (text.starts_with(minus)) {
        vorzeichen = minus;
        text.erase(0, minus.size());
    }
    // Counts code points, since "€" alone takes three bytes in UTF-8. Longer symbols such as "CHF"
    // are set off by a space; "R$" is the exception with two code points and no space.
    const bool mitLeerzeichen = codepunktAnzahl(symbol) >= 2 && symbol != "R$";
    return vorzeichen + std::string(symbol) + (mitLeerzeichen ? " " : "") + text;
}

std::string_view tausenderTrenner()
{
    switch (aktuelleSprache()) {
    case Sprache::en:
        return ",";
    case Sprache::fr:
    case Sprache::pl:
    case Sprache::uk:
        return geschuetztesLeerzeichen;
    default:
        return ".";
    }
}

std::string_view dezimalTrenner()
{
    return aktuelleSprache() == Sprache::en ? "." : ",";
}

// Rounds the binary value as stored, unlike `formatiereMitCent`: 1.005 is held slightly below that
// and gives "1,00" in German with two decimals.
std::string formatiereDezimal(int stellen, double x)
{
    // The upper limit also keeps the text within the buffer: a sign, 309 digits, a point and 20
    // decimals make 331 characters.
    stellen = stellen < 0 ? 0 : (stellen > 20 ? 20 : stellen);
    char puffer[400];
    std::snprintf(puffer, sizeof puffer, "%.*f", stellen, x);
    std::string text = puffer;
    if (const auto punkt = text.find('.'); punkt != std::string::npos)
        text.replace(punkt, 1, dezimalTrenner());
    return text;
}

std::string prozentAenderungText(double x)
{
    // Chosen here because `formatiereGanzzahl` writes no plus. That function then gets the
    // absolute value, so no second minus appears: -0.13 gives "−" and "13".
    const std::string vorzeichen = x >= 0 ? "+" : std::string(minus);
    // fabs also turns minus zero into zero.
    return vorzeichen + formatiereGanzzahl(std::fabs(x * 100)) + " %";
}

const std::array<std::string_view, 12>& monatsnamen(Sprache sprache)
{
    return langeNamen[namensZeile(sprache)];
}
const std::array<std::string_view, 12>& monatsnamen()
{
    return monatsnamen(aktuelleSprache());
}
const std::array<std::string_view, 12>& kurzeMonatsnamen(Sprache sprache)
{
    return kurzeNamen[namensZeile(sprache)];
}
const std::array<std::string_view, 12>& kurzeMonatsnamen()
{
    return kurzeMonatsnamen(aktuelleSprache());
}

std::string monatsLabel(int absoluterMonat)
{
    const Datum monat = Datum::ausAbsolutemMonat(absoluterMonat);
    return monatMitJahr(monat.jahr, monat.monat);
}

std::string monatMitJahr(int jahr, int monat)
{
    // Keeps the index within 0..11 for other numbers too: month 0 gives 11, December, and month 13
    // gives 0, January. The year is not carried along, so running month numbers belong in
    // `monatsLabel`.
    const int position = ganzzahlRest(monat - 1, 12);
    return std::string(monatsnamen()[static_cast<std::size_t>(position)]) + " " + std::to_string(jahr);
}

std::string monatKurzMitJahr(int planStartJahr, int index)
{
    // Carries across year bounds in both directions: from 2026, index 14 is March 2027 and index
    // -1 is December 2025.
    const Datum monat = planMonatsAnfang(planStartJahr, index);
    return std::string(kurzeMonatsnamen()[static_cast<std::size_t>(monat.monat - 1)]) + " " +
           std::to_string(monat.jahr);
}

std::string formatiereDatum(const Datum& datum)
{
    const std::string tag = zweistellig(datum.tag);
    const std::string monat = zweistellig(datum.monat);
    const std::string jahr = std::to_string(datum.jahr);
    // 1 March 2026 is 03/01/2026 in English, 01.03.2026 in German, Polish and Ukrainian, and
    // 01/03/2026 otherwise.
    switch (aktuelleSprache()) {
    case Sprache::en:
        return monat + "/" + tag + "/" + jahr;
    case Sprache::de:
    case Sprache::pl:
    case Sprache::uk:
        return tag + "." + monat + "." + jahr;
    default:
        return tag + "/" + monat + "/" + jahr;
    }
}

} // namespace kwx
