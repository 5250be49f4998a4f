#include "shell/bausteine/eingabezahl.h"

#include "core/formatierung.h"
#include "core/runden.h"
#include "core/uebersetzung.h"

#include <charconv>
#include <cmath>

namespace kwx {

namespace {

std::string_view trimme(std::string_view t)
{
    auto istLeer = [](std::string_view s, std::size_t& laenge) {
        if (s.empty()) return false;
        const unsigned char c = static_cast<unsigned char>(s.front());
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            laenge = 1;
            return true;
        }
        if (s.substr(0, 2) == "\xC2\xA0") { // no-break space
            laenge = 2;
            return true;
        }
        return false;
    };
    std::size_t n = 0;
    while (istLeer(t, n))
        t.remove_prefix(n);
    while (!t.empty()) {
        const unsigned char c = static_cast<unsigned char>(t.back());
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            t.remove_suffix(1);
        else if (t.size() >= 2 && t.substr(t.size() - 2) == "\xC2\xA0")
            t.remove_suffix(2);
        else
            break;
    }
    return t;
}

// Optional sign, digits with at most one decimal point (at least one digit), optional exponent.
bool istDezimalzahl(std::string_view t)
{
    std::size_t i = 0;
    auto ziffern = [&] {
        const std::size_t anfang = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - anfang;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t anzahl = ziffern();
    if (i < t.size() && t[i] == '.') {
        ++i;
        anzahl += ziffern();
    }
    if (anzahl == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (ziffern() == 0) return false;
    }
    return i == t.size();
}

// Whole numbers as plain digits, others with at most two decimals; `trenner` is the decimal mark.
std::string kurzeZahl(double x, std::string_view trenner)
{
    if (!std::isfinite(x)) return "0";
    char puffer[400];
    const bool ganz = std::trunc(x) == x;
    const double wert = ganz ? x : rundeKaufmaennisch(x, 2);
    auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, ganz ? 0 : 2);
    if (fehler != std::errc()) return "0";
    std::string text(puffer, ende);
    if (const auto punkt = text.find('.'); punkt != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
        if (const auto p = text.find('.'); p != std::string::npos) text.replace(p, 1, trenner);
    }
    if (text == "-0") text = "0";
    return text;
}

// Whether every full stop of `t` can separate thousands: the first follows one to three digits
// that do not start with 0, and each is followed by exactly three digits and then by the end,
// another full stop or no digit.
bool punkteTrennenTausender(std::string_view t)
{
    const auto istZiffer = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    const std::size_t erster = t.find('.');
    if (erster == std::string_view::npos) return true;
    std::size_t anfang = erster;
    while (anfang > 0 && istZiffer(anfang - 1))
        --anfang;
    if (erster - anfang < 1 || erster - anfang > 3 || t[anfang] == '0') return false;
    for (std::size_t i = erster; i != std::string_view::npos; i = t.find('.', i + 1)) {
        std::size_t n = 0;
        while (istZiffer(i + 1 + n))
            ++n;
        if (n != 3) return false;
    }
    return true;
}

} // namespace

double leseEingabezahl(std::string_view eingabe)
{
    // A full stop that cannot separate thousands ("20.5", "0.5") is the decimal point, as meant;
    // with a comma in the text the comma is the decimal mark and every full stop groups.
    const bool punktIstKomma =
        eingabe.find(',') == std::string_view::npos && !punkteTrennenTausender(eingabe);
    std::string text;
    text.reserve(eingabe.size());
    for (std::size_t i = 0; i < eingabe.size(); ++i) {
        const char c = eingabe[i];
        if (eingabe.substr(i, 3) == "\xE2\x88\x92") { // the minus sign U+2212 the program shows
            text.push_back('-');
            i += 2;
            continue;
        }
        if (c == '%' || (c == '.' && !punktIstKomma)) continue;
        text.push_back(c == ',' ? '.' : c);
    }
    std::string_view rest = trimme(text);
    if (!istDezimalzahl(rest)) return 0;
    bool negativ = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negativ = rest.front() == '-';
        rest.remove_prefix(1);
    }
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(rest.data(), rest.data() + rest.size(), wert);
    if (fehler != std::errc() || ende != rest.data() + rest.size() || !std::isfinite(wert)) return 0;
    return negativ ? -wert : wert;
}

std::string gelesenerZahlText(std::string_view eingabe)
{
    const double x = leseEingabezahl(eingabe);
    if (x == 0) return std::string(eingabe);
    char puffer[400];
    // Shortest text that reads back as the same double.
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed);
    if (fehler != std::errc()) return std::string(eingabe);
    std::string text(puffer, ende);
    if (const auto p = text.find('.'); p != std::string::npos) text[p] = ',';
    return text;
}

std::string zahlAlsEingabetext(double x)
{
    if (x == 0 || !std::isfinite(x)) return "";
    return kurzeZahl(x, ",");
}

std::string formatiereZahlKurz(double x)
{
    return kurzeZahl(x, dezimalTrenner());
}

std::string prozentText(double bruchteil)
{
    return formatiereZahlKurz(bruchteil * 100);
}

std::string rhythmusText(int zahlungenProJahr)
{
    if (zahlungenProJahr == 12) return uebersetze("monatlich");
    if (zahlungenProJahr == 1) return uebersetze("jährlich");
    return uebersetze("vierteljährlich");
}

std::string formatiereBetragExakt(double betrag)
{
    // Amounts beyond 1e15 have no cents worth showing (and no exact cent count).
    if (!std::isfinite(betrag) || std::fabs(betrag) >= 1e15) return formatiereBetrag(betrag);
    const double c = std::round(rundeKaufmaennisch(std::fabs(betrag), 2) * 100);
    const double cent = std::fmod(c, 100);
    const double ganz = std::floor(c / 100);
    if (cent == 0) return formatiereBetrag(betrag);
    // Below one unit the whole part is 0, which formatiereBetrag writes without sign: take 1 as
    // the stand-in for the digits, so sign and symbol sit where they sit for any amount.
    const double stellvertreter = ganz == 0 ? 1 : ganz;
    std::string text = formatiereBetrag(betrag < 0 ? -stellvertreter : stellvertreter);
    const std::string ziffern = formatiereGanzzahl(stellvertreter);
    const int centZahl = static_cast<int>(cent);
    std::string ersatz = (ganz == 0 ? std::string("0") : ziffern) + std::string(dezimalTrenner()) +
                         static_cast<char>('0' + centZahl / 10) + static_cast<char>('0' + centZahl % 10);
    if (const auto p = text.find(ziffern); p != std::string::npos) text.replace(p, ziffern.size(), ersatz);
    return text;
}

bool hatAuszahlung(const Json& kredit)
{
    if (!kredit.is_object()) return false;
    const auto auszahlung = kredit.find("auszahlung");
    if (auszahlung == kredit.end() || auszahlung->is_null()) return false;
    const auto betrag = kredit.find("betrag");
    const double wert = betrag != kredit.end() && betrag->is_number() ? betrag->get<double>() : 0.0;
    return wert > 0;
}

} // namespace kwx
