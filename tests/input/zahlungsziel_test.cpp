/*
 * Checks the payment term in months both ways: its display text, and how it is set in or removed
 * from a JSON object.
 */
#include "input/zahlungsziel.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(Zahlungsziel, TextNachMonaten)
{
    struct Fall
    {
        int monate;
        const char* text;
    };
    // For 1, 4 and 6 the text counts 30 days a month (4 gives 120), while 5, 7 and 12 stay in
    // months; -1 points to the general distribution.
    const Fall faelle[] = {{-1, "wie unter „Zahlungseingang der Kunden“"},
                           {0, "sofort (im selben Monat)"},
                           {1, "30 Tage"},
                           {4, "120 Tage"},
                           {5, "5 Monate"},
                           {6, "180 Tage"},
                           {7, "7 Monate"},
                           {12, "12 Monate"}};
    for (const Fall& f : faelle)
        EXPECT_EQ(zahlungszielText(f.monate), f.text) << f.monate;
}

TEST(Zahlungsziel, SchreibenUndEntfernen)
{
    struct Fall
    {
        std::optional<int> monate;
        bool nullBehalten;
        Json erwartet; // value of `zahlungsziel` afterwards, null = key absent
    };
    // Starting from 7, a term of 30 is capped at 24, 0 is kept just with nullBehalten, -1 removes
    // the key and nullopt leaves the 7 alone.
    const Fall faelle[] = {
        {30, false, 24}, {30, true, 24},      {3, false, 3},        {0, false, nullptr},
        {0, true, 0},    {-1, true, nullptr}, {-1, false, nullptr}, {std::nullopt, false, 7},
    };
    for (const Fall& f : faelle) {
        Json p = {{"name", "A"}, {"zahlungsziel", 7}};
        setzeZahlungsziel(p, f.monate, f.nullBehalten);
        if (f.erwartet.is_null())
            EXPECT_FALSE(p.contains("zahlungsziel")) << f.monate.value_or(99);
        else
            EXPECT_EQ(p.value("zahlungsziel", Json()), f.erwartet) << f.monate.value_or(99);
    }
}

} // namespace
} // namespace kwx
