/*
 * Strict reading of ISO 8601 text into a Datum, formatting back, and month arithmetic that also
 * holds for negative numbers. leseIsoDatum checks the ten-character date part, then passes the
 * rest to gueltigeZeit, which only validates it. Time and offset are then dropped, so the day
 * stays as written and is not shifted to another zone. The functions share no mutable state and
 * can be called in any order.
 */
#include "core/datum.h"

#include <cctype>
#include <cstdio>

namespace kwx {

namespace {

// On false, wert may hold a partial number, so use it only after true.
bool ziffern(std::string_view t, std::size_t von, std::size_t anzahl, int& wert)
{
    if (t.size() < von + anzahl) return false;
    wert = 0;
    for (std::size_t i = von; i < von + anzahl; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        wert = wert * 10 + (t[i] - '0');
    }
    return true;
}

bool istSchaltjahr(int j)
{
    return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
}

// Accepts the time part of an ISO 8601 date-time: "Thh:mm[:ss[.fff]][Z|±hh:mm]".
bool gueltigeZeit(std::string_view z)
{
    if (z.empty()) return true;
    if (z[0] != 'T' && z[0] != 't' && z[0] != ' ') return false;
    std::size_t i = 1;
    int h = 0, m = 0, s = 0;
    // The size test must come before z[i + 2] is read, since ziffern has only vouched for the two
    // hour digits.
    if (!ziffern(z, i, 2, h) || z.size() < i + 3 || z[i + 2] != ':' || !ziffern(z, i + 3, 2, m)) return false;
    i += 5;
    if (i < z.size() && z[i] == ':') {
        if (!ziffern(z, i + 1, 2, s)) return false;
        i += 3;
        if (i < z.size() && (z[i] == '.' || z[i] == ',')) {
            ++i;
            std::size_t start = i;
            while (i < z.size() && std::isdigit(static_cast<unsigned char>(z[i])))
                ++i;
            if (i == start) return false;
        }
    }
    if (h > 23 || m > 59 || s > 59) return false;
    if (i == z.size()) return true;
    if ((z[i] == 'Z' || z[i] == 'z') && i + 1 == z.size()) return true;
    if (z[i] == '+' || z[i] == '-') {
        int oh = 0, om = 0;
        // The exact length both rules out trailing text and keeps z[i + 3] in range.
        if (z.size() == i + 6 && ziffern(z, i + 1, 2, oh) && z[i + 3] == ':' && ziffern(z, i + 4, 2, om))
            return oh <= 23 && om <= 59;
        if (z.size() == i + 5 && ziffern(z, i + 1, 2, oh) && ziffern(z, i + 3, 2, om))
            return oh <= 23 && om <= 59;
        if (z.size() == i + 3 && ziffern(z, i + 1, 2, oh)) return oh <= 23;
    }
    return false;
}

} // namespace

int tageImMonat(int jahr, int monat)
{
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monat < 1 || monat > 12) return 0;
    return monat == 2 && istSchaltjahr(jahr) ? 29 : tage[monat - 1];
}

std::string Datum::alsText() const
{
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d", jahr, monat, tag);
    return puffer;
}

// Rounds down where C++ truncates toward zero: -1 / 12 gives 0, corrected to -1, which leaves
// ganzzahlRest 11. b must not be 0.
int ganzzahlDivision(int a, int b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int ganzzahlRest(int a, int b)
{
    return a - ganzzahlDivision(a, b) * b;
}

// Months count from 0 at January of year 0: 24301 gives February 2025, -1 gives December of year
// -1.
Datum Datum::ausAbsolutemMonat(int absolut)
{
    return Datum{ganzzahlDivision(absolut, 12), ganzzahlRest(absolut, 12) + 1, 1};
}

std::optional<Datum> leseIsoDatum(std::string_view text)
{
    Datum d;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!ziffern(text, 0, 4, d.jahr) || !ziffern(text, 5, 2, d.monat) || !ziffern(text, 8, 2, d.tag))
        return std::nullopt;
    // The month's length depends on the year, so 2024-02-29 passes and 2023-02-29 does not.
    if (d.monat < 1 || d.monat > 12 || d.tag < 1 || d.tag > tageImMonat(d.jahr, d.monat)) return std::nullopt;
    if (!gueltigeZeit(text.substr(10))) return std::nullopt;
    return d;
}

} // namespace kwx
