/*
 * Checks three edits of a plan held as JSON: cutting its length, extending it and moving its
 * start. The cut and the extension change the document they are given, while the start shift
 * returns a changed copy and the preview only counts. Entry 0 of a series is January of the start
 * year, whatever the start month, so a plan from March 2025 with six years has 72 entries and ends
 * in December 2030. Fixtures give series that count their own index, so an expected value shows
 * which old entry it came from. Rejected input must leave the document as it was.
 */
#include "core/plan_zeitraum.h"

#include "core/plan_lesen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace kwx {
namespace {

// Reads from a folder fixed at build time by KWX_TEST_DATEN. The stream is not checked here,
// because a file that can't be opened shows up as a parse exception.
Json ladeFixture(const char* name)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/core/daten/speicher/" + name);
    return Json::parse(datei);
}

// Makes twelve entries per year and hands the running index to the callback. Results pass through
// double, so even a callback returning int stores floating-point numbers; the comparisons with
// whole numbers still hold because JSON numbers compare by value.
Json reihe(int jahre, const std::function<double(int)>& wert)
{
    Json r = Json::array();
    for (int i = 0; i < jahre * 12; ++i)
        r.push_back(wert(i));
    return r;
}

Json konstant(int jahre, double wert)
{
    return reihe(jahre, [wert](int) { return wert; });
}

// A six-year plan from March 2025 (end 2030-12-31) with its series filled in: the fixture holds the
// dated parts, the series are made here.
Json sechsJahresPlan()
{
    // The price of 0 and the commission rate of 0 matter for the preview: a series that holds only
    // zeros in the removed months must not count as an affected line.
    Json plan = ladeFixture("zeitraum_plan.json");
    // Non-zero only up to 2028: not affected by a cut to four years.
    plan["erloese"][0]["menge"] = reihe(6, [](int i) { return i < 48 ? 5.0 : 0.0; });
    plan["erloese"][0]["preis"] = konstant(6, 0.0);
    // Quantity and price both non-zero in 2029: one line, counted once.
    plan["erloese"][1]["menge"] = reihe(6, [](int i) { return i; });
    plan["erloese"][1]["preis"] = konstant(6, 20.0);
    // The single non-zero entry at index 70 lies in November 2030. A cut to four years removes it,
    // so the sub-item counts as affected on its own, beside its parent line.
    plan["erloese"][1]["unterpositionen"][0]["menge"] = reihe(6, [](int i) { return i == 70 ? 1.0 : 0.0; });
    plan["kosten"]["raumkosten"][0]["betrag"] = konstant(6, 800.0);
    plan["provision"]["satz"] = konstant(6, 0.0);
    return plan;
}

std::size_t laenge(const Json& wert)
{
    return wert.size();
}

TEST(PlanZeitraum, KuerzungAusserhalbDesBereichsNenntDieGrenzen)
{
    // For a six-year plan 4 and 5 are accepted. The list takes the values just outside, 3 and 6
    // (the present length), and also a longer one, zero and a negative number.
    for (int jahre : {6, 3, 7, 0, -1}) {
        Json plan = sechsJahresPlan();
        const Json vorher = plan;
        try {
            kuerzePlanDokument(plan, jahre);
            // FAIL leaves the test function at once, so the comparison after the catch block is
            // reached only when the expected exception came.
            FAIL() << jahre;
        } catch (const LaufzeitFehler& f) {
            EXPECT_STREQ(f.what(), "Laufzeit kann nur auf 4 bis 5 Jahre verkürzt werden");
        }
        EXPECT_EQ(plan, vorher) << jahre;
    }
}

TEST(PlanZeitraum, KuerzungSchneidetReihenUndEntferntWasNachDemEndeLiegt)
{
    Json plan = sechsJahresPlan();
    // Four years from 2025 end on 2028-12-31, so 48 of 72 entries remain. The return value of 1
    // agrees with the single loan that is emptied further down.
    EXPECT_EQ(kuerzePlanDokument(plan, 4), 1);

    EXPECT_EQ(plan["years"], 4);
    EXPECT_EQ(laenge(plan["erloese"][1]["menge"]), 48u);
    EXPECT_EQ(laenge(plan["erloese"][1]["unterpositionen"][0]["menge"]), 48u);
    EXPECT_EQ(laenge(plan["kosten"]["raumkosten"][0]["betrag"]), 48u);
    EXPECT_EQ(laenge(plan["provision"]["satz"]), 48u);
    // The cut takes entries from the back: entry 47, December 2028, still holds its own index.
    EXPECT_EQ(plan["erloese"][1]["menge"][47], 47);

    ASSERT_EQ(plan["eigenmittel"].size(), 1u);
    EXPECT_EQ(plan["eigenmittel"][0]["datum"], "2028-12-01");
    EXPECT_EQ(plan["investitionen"].size(), 1u);
    EXPECT_EQ(plan["foerdermittel"][0]["zahlungen"].size(), 1u);

    // Assessments are filtered by the year or month in their key. The last month of the shortened
    // plan, 2028-12, still belongs to it, so the limit is inclusive.
    const Json erwarteteBescheide = {{"est:2028", 100}, {"ust:2028-12", 5}, {"gewst:vz:2028-03", 7}};
    EXPECT_EQ(plan["steuerbescheide"], erwarteteBescheide);

    // A loan paid out after the new end is not deleted. It keeps its place in the list with the
    // payout date null and the amount 0, and the other loans stay exactly equal to the fixture.
    const Json& spaet = plan["ratendarlehen"][0];
    EXPECT_TRUE(spaet["auszahlung"].is_null());
    EXPECT_EQ(spaet["betrag"], 0);
    EXPECT_EQ(plan["ratendarlehen"][1], sechsJahresPlan()["ratendarlehen"][1]);
    EXPECT_EQ(plan["annuitaetendarlehen"], sechsJahresPlan()["annuitaetendarlehen"]);
}

TEST(PlanZeitraum, VorschauZaehltOhneZuAendern)
{
    const Json plan = sechsJahresPlan();
    // The preview takes the same new length as the real cut. Its 24 months are 72 - 48, counted
    // once for the plan and not per series.
    const KuerzungsFolgen folgen = vorschauKuerzung(plan, 4);
    EXPECT_EQ(plan, sechsJahresPlan());
    EXPECT_EQ(folgen.geloeschteMonate, 24);
    EXPECT_EQ(folgen.betroffenePositionen, 3); // line 2, its sub-item, the cost line
    // Covers dated payments across the lists. Two of the four are own funds, where the fixture has
    // three and one survives the cut.
    EXPECT_EQ(folgen.entfernteZahlungen, 4);
    EXPECT_EQ(folgen.geleerteDarlehen, 1);
    EXPECT_EQ(folgen.entfernteSteuerbescheide, 3);

    // A length that removes nothing gives an all-zero result here, both for the present six years
    // and for nine. The real cut throws for such a length.
    EXPECT_EQ(vorschauKuerzung(plan, 6), KuerzungsFolgen{});
    EXPECT_EQ(vorschauKuerzung(plan, 9), KuerzungsFolgen{});
}

// Without a readable start there is no plan end to compare dates with. The cut still shortens the
// series to 5 x 12 = 60 entries and sets the years, but payments and loans stay, so no loan counts
// as emptied.
TEST(PlanZeitraum, OhneLesbarenStartWerdenNurReihenGekuerzt)
{
    Json plan = sechsJahresPlan();
    plan["startDate"] = "März 2025";
    EXPECT_EQ(kuerzePlanDokument(plan, 5), 0);
    EXPECT_EQ(plan["years"], 5);
    EXPECT_EQ(laenge(plan["erloese"][1]["menge"]), 60u);
    EXPECT_EQ(plan["eigenmittel"].size(), 3u);
    EXPECT_EQ(plan["ratendarlehen"], sechsJahresPlan()["ratendarlehen"]);

    // The shift can't work out a month difference from an unreadable old start, so it only writes
    // the new one, set to the first of the month: the 17th becomes 2026-04-01. Putting the old
    // text back lets one comparison prove that nothing else changed.
    Json verschoben = verschiebeStart(plan, Datum{2026, 4, 17});
    EXPECT_EQ(verschoben["startDate"], "2026-04-01");
    verschoben["startDate"] = plan["startDate"];
    EXPECT_EQ(verschoben, plan);
}

TEST(PlanZeitraum, FehlerhafteJahreUndBetraegeSindFehler)
{
    // The number of years is required by all four functions, the read-only preview included, and
    // its absence is reported as a read error, not as a length error.
    Json ohneJahre = sechsJahresPlan();
    ohneJahre.erase("years");
    EXPECT_THROW(kuerzePlanDokument(ohneJahre, 4), PlanLeseFehler);
    EXPECT_THROW(vorschauKuerzung(ohneJahre, 4), PlanLeseFehler);
    EXPECT_THROW(verlaengerePlanDokument(ohneJahre, 7), PlanLeseFehler);
    EXPECT_THROW(verschiebeStart(ohneJahre, Datum{2026, 1, 1}), PlanLeseFehler);

    // The bad amount belongs to the loan that the cut to four years would empty. The error must
    // come without a half-shortened plan, hence the comparison with the copy.
    Json textBetrag = sechsJahresPlan();
    textBetrag["ratendarlehen"][0]["betrag"] = "viel";
    const Json vorher = textBetrag;
    EXPECT_THROW(kuerzePlanDokument(textBetrag, 4), PlanLeseFehler);
    EXPECT_EQ(textBetrag, vorher);
}

Json fuenfJahresPlan()
{
    // The price is 8 except for 10 in the last December, so a continuation that starts from
    // another month, or from an average, gives visibly different numbers. The line's own price
    // rate of 0.5 is there to be overruled by the rate passed in.
    Json plan = {{"startDate", "2026-01-01"}, {"years", 5}};
    plan["erloese"] = Json::array({{{"name", "Kaffee"},
                                    {"menge", reihe(5, [](int i) { return i; })},
                                    {"preis", reihe(5, [](int i) { return i == 59 ? 10.0 : 8.0; })},
                                    {"steigerung", {{"preis", 0.5}}}}});
    plan["kosten"] = {{"raumkosten", Json::array({{{"name", "Miete"},
                                                   {"betrag", konstant(5, 1000.0)},
                                                   {"steigerung", {{"betrag", 0.02}}}},
                                                  {{"name", "Strom"}, {"betrag", konstant(5, 90)}}})}};
    plan["personal"] =
        Json::array({{{"name", "Aushilfe"}, {"anzahl", konstant(5, 2)}, {"gehalt", konstant(5, 500.0)}}});
    return plan;
}

TEST(PlanZeitraum, VerlaengerungSetztLetztenDezemberMitSteigerungFort)
{
    Json plan = fuenfJahresPlan();
    // The rate passed for the revenue area wins over the line's own 0.5. The last December price
    // of 10 becomes 10 x 1.05 = 10.5 for the whole sixth year and 11.025, rounded to 11.03, for
    // the seventh.
    verlaengerePlanDokument(plan, 7, {{"erloese", 0.05}});

    EXPECT_EQ(plan["years"], 7);
    const Json& kaffee = plan["erloese"][0];
    ASSERT_EQ(laenge(kaffee["preis"]), 84u);
    for (int m = 60; m < 72; ++m)
        EXPECT_DOUBLE_EQ(kaffee["preis"][m].get<double>(), 10.5) << m;
    for (int m = 72; m < 84; ++m)
        EXPECT_DOUBLE_EQ(kaffee["preis"][m].get<double>(), 11.03) << m;
    // Quantities take no increase: the last value, 59, is repeated up to the new end.
    EXPECT_EQ(kaffee["menge"][83], 59);
    EXPECT_EQ(kaffee["menge"][59], 59);

    // No rate is passed for costs, so the line's own 2 % applies: 1000, then 1020, then 1040.4.
    // Lines with no rate from either side just repeat their last value.
    const Json& miete = plan["kosten"]["raumkosten"][0];
    EXPECT_DOUBLE_EQ(miete["betrag"][60].get<double>(), 1020.0);
    EXPECT_DOUBLE_EQ(miete["betrag"][83].get<double>(), 1040.4);
    EXPECT_EQ(plan["kosten"]["raumkosten"][1]["betrag"][83], 90);
    EXPECT_EQ(plan["personal"][0]["gehalt"][83], 500.0);
    EXPECT_EQ(plan["personal"][0]["anzahl"][83], 2);
}

TEST(PlanZeitraum, VerlaengerungOhneAlteJahreLaesstLeereListenStehen)
{
    // With zero years there is no last December to continue from. The length is still set to 3,
    // and an empty series stays empty instead of being filled with zeros.
    Json plan = {{"startDate", "2026-01-01"}, {"years", 0}, {"eigenmittel", Json::array()}};
    plan["erloese"] = Json::array({{{"name", "A"}, {"menge", Json::array()}}});
    verlaengerePlanDokument(plan, 3);
    EXPECT_EQ(plan["years"], 3);
    EXPECT_TRUE(plan["eigenmittel"].empty());
    EXPECT_TRUE(plan["erloese"][0]["menge"].empty());
}

TEST(PlanZeitraum, VerlaengerungAusserhalbDesBereichsNenntDieGrenzen)
{
    // Tries a length that is too large, the present one and a shorter one. Each must throw and
    // leave the plan equal to a newly built one.
    for (int jahre : {15, 5, 4}) {
        Json plan = fuenfJahresPlan();
        try {
            verlaengerePlanDokument(plan, jahre);
            FAIL() << jahre;
        } catch (const LaufzeitFehler& f) {
            EXPECT_STREQ(f.what(), "Laufzeit kann nur auf 5 bis 14 Jahre verlängert werden");
        }
        EXPECT_EQ(plan, fuenfJahresPlan());
    }
    // A rate given as text is a read error, and it must be raised before the new number of years
    // is written.
    Json textRate = fuenfJahresPlan();
    textRate["kosten"]["raumkosten"][0]["steigerung"]["betrag"] = "2 %";
    EXPECT_THROW(verlaengerePlanDokument(textRate, 6), PlanLeseFehler);
    EXPECT_EQ(textRate["years"], 5);
}

// A plan from March 2025 whose series count their own entry index.
Json verschiebePlan(const char* start, int jahre)
{
    Json plan = {{"startDate", start}, {"years", jahre}};
    plan["erloese"] = Json::array({{{"name", "A"}, {"menge", reihe(jahre, [](int i) { return i; })}}});
    return plan;
}

TEST(PlanZeitraum, StartVerschiebungVerschiebtReihenUmDieMonatsdifferenz)
{
    // Each case gives the old start, the new start and the expected offset in entries.
    struct Fall
    {
        const char* alterStart;
        Datum neuerStart;
        int versatz;
    };
    // The offset is new month minus old month, without the year, since entry 0 stays a January.
    // From 2025-11 to 2026-02 it is 2 - 11 = -9: entry 0 takes old entry 9, and from entry 50 on
    // the last value 59 repeats. With an offset of 2 the first entries repeat the value 0 instead.
    const Fall faelle[] = {
        {"2025-03-01", {2025, 5, 1}, 2},
        {"2025-03-01", {2026, 3, 1}, 0},
        {"2025-11-01", {2026, 2, 1}, -9},
        {"2025-05-01", {2024, 8, 1}, 3},
    };
    for (const Fall& f : faelle) {
        const Json plan = verschiebePlan(f.alterStart, 5);
        const Json k = verschiebeStart(plan, f.neuerStart);
        EXPECT_EQ(k["startDate"], datumText(f.neuerStart));
        const Json& menge = k["erloese"][0]["menge"];
        ASSERT_EQ(laenge(menge), 60u);
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(menge[i].get<int>(), std::clamp(i - f.versatz, 0, 59)) << f.alterStart << " " << i;
        EXPECT_EQ(plan, verschiebePlan(f.alterStart, 5)); // the source stays
    }
}

TEST(PlanZeitraum, StartVerschiebungUmZweiMonate)
{
    Json plan = verschiebePlan("2025-03-01", 6);
    plan["eigenmittel"] = Json::array({{{"datum", "2025-03-01"}}, {{"datum", "2030-11-01"}}});
    plan["ratendarlehen"] = Json::array({{{"auszahlung", "2025-04-01"}, {"tilgungsbeginn", "2025-10-01"}}});
    plan["annuitaetendarlehen"] = Json::array({{{"auszahlung", "2025-01-31"}, {"beginn", "2026-12-01"}}});

    // Every date moves by two calendar months. Loan dates are not pulled up to the start: the
    // payout of 2025-01-31 becomes 2025-03-31 and stays before the new start in May.
    const Json k = verschiebeStart(plan, Datum{2025, 5, 1});
    ASSERT_EQ(k["eigenmittel"].size(), 1u); // 2031-01 lies after the plan end
    EXPECT_EQ(k["eigenmittel"][0]["datum"], "2025-05-01");
    EXPECT_EQ(k["ratendarlehen"][0]["auszahlung"], "2025-06-01");
    EXPECT_EQ(k["ratendarlehen"][0]["tilgungsbeginn"], "2025-12-01");
    EXPECT_EQ(k["annuitaetendarlehen"][0]["auszahlung"], "2025-03-31");
    EXPECT_EQ(k["annuitaetendarlehen"][0]["beginn"], "2027-02-01");
}

TEST(PlanZeitraum, StartVerschiebungUmEinJahrVerschiebtBescheideUndInflation)
{
    // The start moves by exactly twelve months. The series therefore keep their entries, while
    // everything that names a calendar year or date moves by one year.
    Json plan = verschiebePlan("2025-03-01", 5);
    plan["privat"] = {{"inflationAbJahr", 2027}};
    plan["steuerbescheide"] = {
        {"est:2025", 1},    {"est:2026", 2},      {"ust:2025-04", 3},           {"gewst:vz:2029-11", 4},
        {"ust:2029-12", 5}, {"a:b:c:2026-01", 6}, {"est-nach:2026:2027-05", 7}, {"est:2029", 8}};
    plan["investitionen"] = Json::array({{{"datum", "2026-07-01"}}});

    // The key a:b:c:2026-01 has none of the forms the shift knows and is missing from the result.
    // In est-nach:2026:2027-05 both the tax year and the month move.
    const Json k = verschiebeStart(plan, Datum{2026, 3, 1});
    EXPECT_EQ(k["erloese"], plan["erloese"]);
    EXPECT_EQ(k["privat"]["inflationAbJahr"], 2028);
    // Each plan year keeps its own assessment: the year entries and tax years move with the start.
    const Json erwartet = {{"est:2026", 1},         {"est:2027", 2},    {"ust:2026-04", 3},
                           {"gewst:vz:2030-11", 4}, {"ust:2030-12", 5}, {"est-nach:2027:2028-05", 7},
                           {"est:2030", 8}};
    EXPECT_EQ(k["steuerbescheide"], erwartet);
    EXPECT_EQ(k["investitionen"][0]["datum"], "2027-07-01");

    // Back by two years: the same the other way.
    const Json zurueck = verschiebeStart(k, Datum{2024, 3, 1});
    const Json zurueckErwartet = {{"est:2024", 1},         {"est:2025", 2},    {"ust:2024-04", 3},
                                  {"gewst:vz:2028-11", 4}, {"ust:2028-12", 5}, {"est-nach:2025:2026-05", 7},
                                  {"est:2028", 8}};
    EXPECT_EQ(zurueck["steuerbescheide"], zurueckErwartet);
}

TEST(PlanZeitraum, StartVerschiebungUmMonateLaesstJahresbescheideStehen)
{
    Json plan = verschiebePlan("2025-03-01", 5);
    plan["steuerbescheide"] = {{"est:2025", 1}, {"est:2029", 2}, {"est-nach:2026:2027-05", 3}};
    // March 2025 to January 2026 is ten months, less than a full year, so year keys stay. est:2025
    // now lies before the plan and goes, est:2029 remains. A month in a key does move by ten, from
    // 2027-05 to 2028-03, while its tax year stays 2026.
    const Json k = verschiebeStart(plan, Datum{2026, 1, 1});
    const Json erwartet = {{"est:2029", 2}, {"est-nach:2026:2028-03", 3}};
    EXPECT_EQ(k["steuerbescheide"], erwartet);
}

TEST(PlanZeitraum, ZahlungVorDemStartWandertAufDenNeuenStart)
{
    Json plan = verschiebePlan("2025-11-01", 5);
    plan["eigenmittel"] = Json::array({{{"datum", "2025-01-01"}}, {{"datum", "2026-03-01"}}});
    plan["foerdermittel"] =
        Json::array({{{"name", "F"}, {"zahlungen", Json::array({{{"datum", "2024-06-15"}}})}}});

    // The shift is three months. A payment that still lies before the new start is set to the
    // start date and not dropped, so its amount isn't lost; this also holds for the payments
    // nested in a grant.
    const Json k = verschiebeStart(plan, Datum{2026, 2, 1});
    EXPECT_EQ(k["eigenmittel"][0]["datum"], "2026-02-01"); // 2025-04 lies before the new start
    EXPECT_EQ(k["eigenmittel"][1]["datum"], "2026-06-01");
    EXPECT_EQ(k["foerdermittel"][0]["zahlungen"][0]["datum"], "2026-02-01");
}

TEST(PlanZeitraum, DatumNachStichtag)
{
    const Datum ende{2028, 12, 31};
    // The last day itself is not after the limit, and a time of day behind the date is ignored.
    EXPECT_FALSE(datumNachStichtag("2028-12-01", ende));
    EXPECT_FALSE(datumNachStichtag("2028-12-31T23:00:00", ende));
    EXPECT_TRUE(datumNachStichtag("2029-01-01", ende));
    // Text that is no date, null and a number count as not after the limit, even when the digits
    // look like a later date.
    EXPECT_FALSE(datumNachStichtag("Januar", ende));
    EXPECT_FALSE(datumNachStichtag(nullptr, ende));
    EXPECT_FALSE(datumNachStichtag(20290101, ende));
}

} // namespace
} // namespace kwx
