#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

// A calendar day without time zone. Plan dates stand for months; the day is kept as read.
struct Datum
{
    int jahr = 1970;
    int monat = 1;
    int tag = 1;

    auto operator<=>(const Datum&) const = default;

    // "YYYY-MM-DD", the year with at least four digits.
    std::string alsText() const;
    // Absolute month number: jahr * 12 + monat - 1.
    int absoluterMonat() const { return jahr * 12 + monat - 1; }
    static Datum ausAbsolutemMonat(int absolut);
};

// Parses "YYYY-MM-DD" or an ISO 8601 date-time beginning with it ("2026-03-01T00:00:00Z").
// Gives none for anything else, including month or day numbers out of range.
std::optional<Datum> leseIsoDatum(std::string_view text);

int tageImMonat(int jahr, int monat);

} // namespace kwx
