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
    // The first day of an absolute month number, also for a negative one.
    static Datum ausAbsolutemMonat(int absolut);
};

// The plan's month grid: month 0 is January of the first plan year (not the start month), so a plan
// starting in April has its first month at index 3. Every rule that turns a date into a grid month or
// back uses these two.
// Grid month of `datum`; negative before the first plan year.
inline int planMonat(const Datum& datum, int ersterPlanJahr)
{
    return datum.absoluterMonat() - ersterPlanJahr * 12;
}
// The first day of grid month m, also before the plan (m < 0).
inline Datum planMonatsAnfang(int ersterPlanJahr, int m)
{
    return Datum::ausAbsolutemMonat(ersterPlanJahr * 12 + m);
}

// Floor division and its remainder (0 .. b - 1 for b > 0), for month numbers before year 0 or a plan.
int ganzzahlDivision(int a, int b);
int ganzzahlRest(int a, int b);

// Parses "YYYY-MM-DD" or an ISO 8601 date-time beginning with it ("2026-03-01T00:00:00Z").
// Gives none for anything else, including month or day numbers out of range.
std::optional<Datum> leseIsoDatum(std::string_view text);

int tageImMonat(int jahr, int monat);

} // namespace kwx
