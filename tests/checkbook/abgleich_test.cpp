// The check workbooks of several plans, recalculated by LibreOffice: every compared row must agree
// with the engine, and a changed input must show up as a deviation.

#include "calc/rechenergebnis.h"
#include "checkbook/pruefmappe.h"
#include "pruef_plaene.h"
#include "tests/neuberechnung.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwx::pruef {
namespace {

using test::ladePlanDokument;
using test::planAus;

// Loads the sample document anew for each call, so changes made by one case do not leak into
// another.
Json musterMit(const std::function<void(Json&)>& aendere)
{
    Json d = ladePlanDokument("assets/musterdaten.json");
    aendere(d);
    return d;
}

Json kapitalgesellschaft14Jahre()
{
    Json d = ladePlanDokument("tests/calc/daten/golden_kapitalgesellschaft.json");
    // The monthly series must grow together with the number of years: 14 years of 12 months need
    // 168 values instead of 36.
    test::streckeReihen(d, 36, 168);
    d["years"] = 14;
    d["kstAbsenkung"] = true;
    return d;
}

// A plan with every list filled, and the edge cases of the sheets in it.
Json alleListen()
{
    return musterMit([](Json& d) {
        d["forderungsverteilung"] = Json::array({0.5, 0.3, 0.2});
        d["habenzins"] = 0.02;
        d["gzUeberschussEinlage"] = true;
        // Set before the line is copied below, so the copy with a commission has the same payment
        // term.
        d["erloese"][0]["zahlungsziel"] = 2;
        d["erloese"].push_back(d["erloese"][0]);
        d["erloese"].back()["name"] = "Mit Provision";
        // One rate for each of the 36 plan months.
        d["erloese"].back()["provision"] = Json(std::vector<double>(36, 0.1));
        d["wareneinkauf"][0]["zahlungsziel"] = 1;
        // Copied after the payment term is set, so the group and both of its sub-items carry it.
        // The second sub-item gets another name to keep the two apart.
        Json mitUnter = d["wareneinkauf"][0];
        mitUnter["name"] = "Gruppe";
        mitUnter["unterpositionen"] = Json::array({d["wareneinkauf"][0], d["wareneinkauf"][0]});
        mitUnter["unterpositionen"][1]["name"] = "Zweite";
        d["wareneinkauf"].push_back(mitUnter);
        d["provision"]["zahlungsziel"] = 2;
        // The characters * and ? act as wildcards in spreadsheet search criteria, so a category
        // name containing them must still match only itself. The position is copied before the
        // next line changes the payment term of the original.
        d["kosten"]["eigene*Kategorie?"] = Json::array({d["kosten"]["raumkosten"][0]});
        d["kosten"]["raumkosten"][0]["zahlungsziel"] = 3;
        // The first grant pays twice in June 2027, so the month has to show the sum of 6000.
        d["foerdermittel"] =
            Json::array({Json{{"name", "Zuschuss Land"},
                              {"zahlungen", Json::array({Json{{"datum", "2027-06-01"}, {"betrag", 5000}},
                                                         Json{{"datum", "2027-06-15"}, {"betrag", 1000}}})}},
                         Json{{"name", "Vor dem Start"},
                              {"zahlungen", Json::array({Json{{"datum", "2027-03-01"}, {"betrag", 700}}})}}});
        d["sonstigeEinzahlungen"] = Json::array({Json{{"datum", "2027-09-01"}, {"betrag", 1200}}});
        d["sonstigeAuszahlungen"] = Json::array({Json{{"datum", "2028-02-01"}, {"betrag", 800}}});
        d["eigenmittel"].push_back(Json{{"datum", "2027-03-01"}, {"betrag", 999}});
        // Takes the date as Json so that a case can pass null for an investment without a date.
        auto investition = [](const char* name, Json datum, double preis, double jahre, bool gwg, int ziel) {
            return Json{{"name", name},    {"datum", datum}, {"nettopreis", preis}, {"afaJahre", jahre},
                        {"ustSatz", 0.19}, {"gwg", gwg},     {"zahlungsziel", ziel}};
        };
        // This and the next entry differ by one cent and cover both sides of a limit at 800, each
        // with the gwg flag set.
        d["investitionen"].push_back(investition("GWG 800", "2027-05-01", 800, 3, true, 0));
        d["investitionen"].push_back(investition("GWG 800.01", "2027-05-01", 800.01, 3, true, 1));
        // Zero years of depreciation: a formula that divides by the duration has to handle this
        // case.
        d["investitionen"].push_back(investition("Sofort", "2028-01-01", 1500, 0, false, 2));
        // 0.3 years are 3.6 months, so the duration is not a whole number of months.
        d["investitionen"].push_back(investition("Kurz", "2027-07-01", 1200, 0.3, false, 0));
        d["investitionen"].push_back(investition("Ohne Datum", nullptr, 1000, 3, false, 0));
        // An empty name has to work as well, as the sheets must not rely on the name to recognise
        // a used row.
        d["investitionen"].push_back(investition("", "2027-02-01", 2400, 2, false, 0));
        // Repayment start is present but null; the next loan omits the key and has a term of 0
        // months.
        d["ratendarlehen"].push_back(Json{{"auszahlung", "2027-05-01"},
                                          {"betrag", 12000},
                                          {"zins", 0.04},
                                          {"tilgungsbeginn", nullptr},
                                          {"monatlich", true},
                                          {"laufzeitMonate", 24}});
        d["ratendarlehen"].push_back(Json{{"auszahlung", "2027-04-01"},
                                          {"betrag", 10000},
                                          {"zins", 0.05},
                                          {"jaehrlich", true},
                                          {"laufzeitMonate", 0}});
        // Defined by a repayment rate instead of a fixed instalment, with repayment starting five
        // months after the payout.
        d["annuitaetendarlehen"].push_back(Json{{"auszahlung", "2027-06-01"},
                                                {"betrag", 20000},
                                                {"zins", 0.05},
                                                {"beginn", "2027-11-01"},
                                                {"tilgungssatz", 0.1}});
        // Without interest, 6000 at 700 each takes eight full instalments, 5600 in total, and a
        // last one of 400. The final payment must not exceed the remaining debt.
        d["annuitaetendarlehen"].push_back(Json{{"auszahlung", "2027-04-01"},
                                                {"betrag", 6000},
                                                {"zins", 0.0},
                                                {"monatlich", true},
                                                {"rate", 700}});
        // The keys come in several forms: a year alone, a year with a month, and back payments
        // that name both a year and a month of payment. One amount is negative, and the last one
        // is dated 2031, after the end of the three-year plan.
        d["steuerbescheide"] = Json{{"gewst:2028", 1234.5},
                                    {"est:2028", 3000},
                                    {"est:2028-06", 800},
                                    {"gewst-nach:2027:2028-08", 450},
                                    {"est-nach:2026:2028-03", -200},
                                    {"est-nach:2027:2028-03", 100},
                                    {"est-nach:2027:2031-01", 100}};
        // Works on a copy, so the original expense remains and the income is added next to it.
        Json einnahme = d["privat"]["positionen"][0];
        einnahme["art"] = "einnahme";
        einnahme["monatlich"] = 300;
        d["privat"]["positionen"].push_back(einnahme);
        Json fest = d["privat"]["positionen"][0];
        fest["zeile"] = 48;
        d["privat"]["positionen"].push_back(fest);
        d["privat"]["sonstigeEntnahmen"] = 250;
    });
}

// The what-if variant with every deviation and a payment delay, as the export page hands it over.
PlanPtr wasWaereWenn()
{
    Json d = ladePlanDokument("assets/musterdaten.json");
    d["szenarioRechner"] = Json{{"aktiv", true}, {"umsatz", -10}, {"material", 5},
                                {"personal", 3}, {"kosten", 8},   {"verzug", 2}};
    // The base plan is a local variable; the returned variant keeps it alive through its link to
    // the base.
    const PlanPtr basis = planAus(d);
    const PlanPtr variante = basis->planMitWasWaereWenn();
    // If the setting had no effect, the call would return the base plan and this case would only
    // repeat the sample plan.
    EXPECT_NE(variante.get(), basis.get());
    return variante;
}

struct Fall
{
    const char* name;
    // A case supplies either a document or a finished plan. When plan is set it takes precedence
    // and this member may be empty.
    std::function<Json()> dokument;
    std::function<PlanPtr()> plan = nullptr;
};

class Abgleich : public testing::TestWithParam<Fall>
{
};

TEST_P(Abgleich, AllesOkNachNeuberechnung)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    // The plan stays in a local variable because the model below is a reference into it.
    const PlanPtr plan = GetParam().plan ? GetParam().plan() : planAus(GetParam().dokument());
    const PlanModell& m = plan->modell();
    const std::string bytes = erstellePruefmappe(m, plan->ergebnis(), plan->planName(), "€");
    const test::Neuberechnung r = test::neuberechne(bytes);
    // Stops here if the recalculation failed, as the cell checks below would only add misleading
    // failures.
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    EXPECT_TRUE(r.warnungen.empty());
    // 56 fixed rows plus one for each cost category. The sample plan reaches 63 and so has seven
    // categories.
    const int verglichen = 56 + static_cast<int>(m.kosten.size());
    // Comparing the full text checks the number of rows as well, so a row missing from the
    // comparison fails just like a deviating one.
    EXPECT_EQ(r.text("Abgleich", "B4"),
              std::to_string(verglichen) + " von " + std::to_string(verglichen) + " Zeilen stimmen")
        << test::abweichungen(r, m.years * 12);
    EXPECT_EQ(r.text("Abgleich", "C4"), "alles OK");
    // The overview sheet repeats the result and must not drift from the sheet it is taken from.
    EXPECT_EQ(r.text("Übersicht", "A3"), "Ergebnis des Abgleichs: " + r.text("Abgleich", "B4").value_or(""));
}

// The name of each case becomes part of the test name, so it must be unique and may contain only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Plaene, Abgleich,
    testing::Values(
        Fall{"Muster", [] { return ladePlanDokument("assets/musterdaten.json"); }},
        Fall{"Einzelunternehmen",
             [] { return ladePlanDokument("tests/calc/daten/golden_einzelunternehmen.json"); }},
        Fall{"Gruender", [] { return ladePlanDokument("tests/calc/daten/golden_gruender.json"); }},
        Fall{"Kapitalgesellschaft",
             [] { return ladePlanDokument("tests/calc/daten/golden_kapitalgesellschaft.json"); }},
        Fall{"Kredite", [] { return ladePlanDokument("tests/calc/daten/kredite_plan.json"); }},
        Fall{"Steuern", [] { return ladePlanDokument("tests/calc/daten/steuern_plan.json"); }},
        Fall{"Zuschuss", [] { return ladePlanDokument("tests/calc/daten/zuschuss_plan.json"); }},
        Fall{"Szenario", [] { return ladePlanDokument("tests/calc/daten/plan_szenario.json"); }},
        Fall{"Kapitalgesellschaft14Jahre", kapitalgesellschaft14Jahre},
        Fall{"DezemberIstQuartal",
             [] {
                 return musterMit([](Json& d) {
                     // A start in December leaves a single month in the first calendar year and in
                     // its last quarter.
                     d["startDate"] = "2027-12-01";
                     d["istVersteuerung"] = true;
                     d["ustQuartal"] = true;
                 });
             }},
        Fall{"OhneUmsatzsteuer", [] { return musterMit([](Json& d) { d["ustPflicht"] = false; }); }},
        // The engine receives nothing without a distribution; so must the workbook, under either VAT rule.
        Fall{"OhneForderungsverteilung",
             [] { return musterMit([](Json& d) { d.erase("forderungsverteilung"); }); }},
        Fall{"OhneForderungsverteilungIst",
             [] {
                 return musterMit([](Json& d) {
                     d.erase("forderungsverteilung");
                     d["istVersteuerung"] = true;
                 });
             }},
        Fall{"AlleListen", alleListen}, Fall{"WasWaereWenn", nullptr, wasWaereWenn},
        Fall{"OhneUebernahmeMitEntnahmen",
             [] {
                 return musterMit([](Json& d) {
                     // Private figures are present but not taken over, and the interest on credit
                     // balances is negative, so a positive balance costs money.
                     d["privatUebernehmen"] = false;
                     d["gruenderzuschuss"] = Json::array();
                     d["privat"]["sonstigeEntnahmen"] = 300;
                     d["habenzins"] = -0.01;
                 });
             }},
        Fall{"KapitalgesellschaftMitZuschuss",
             [] {
                 // Combines a corporation with a start-up grant and the takeover of private
                 // figures, which the plain corporation case does not cover.
                 Json d = ladePlanDokument("tests/calc/daten/golden_kapitalgesellschaft.json");
                 d["gruenderzuschuss"] = Json::array({Json{{"datum", "2026-02-01"}, {"betrag", 3000}}});
                 d["privatUebernehmen"] = true;
                 d["habenzins"] = 0.01;
                 return d;
             }},
        Fall{"VorDemStartmonat",
             [] {
                 return musterMit([](Json& d) {
                     // Paid out in January 2027, to cover a loan whose payout lies ahead of the
                     // start month and whose 12 instalments run on into the plan.
                     d["ratendarlehen"][1] = Json{{"auszahlung", "2027-01-01"},
                                                  {"betrag", 8000},
                                                  {"zins", 0.05},
                                                  {"monatlich", true},
                                                  {"laufzeitMonate", 12}};
                     // Purchase and payment fall apart: bought in February with a term of 3
                     // months, the investment is paid in May.
                     d["investitionen"][0]["datum"] = "2027-02-01";
                     d["investitionen"][0]["zahlungsziel"] = 3;
                     d["ustQuartal"] = true;
                     d["istVersteuerung"] = false;
                 });
             }},
        Fall{"KreditRaender",
             [] {
                 return musterMit([](Json& d) {
                     // One month of interest on 100000 at 5 % is about 416.67, more than the
                     // instalment of 100. The instalment does not even cover the interest, so
                     // there is nothing left for repayment.
                     d["annuitaetendarlehen"][1] = Json{{"auszahlung", "2027-05-01"},
                                                        {"betrag", 100000},
                                                        {"zins", 0.05},
                                                        {"monatlich", true},
                                                        {"rate", 100}};
                     // Yearly payments over 24 months leave just two instalments.
                     d["annuitaetendarlehen"][2] = Json{{"auszahlung", "2027-06-01"},
                                                        {"betrag", 9000},
                                                        {"zins", 0.07},
                                                        {"jaehrlich", true},
                                                        {"laufzeitMonate", 24}};
                     // A term far beyond the plan: 5000 over 200000 months is a repayment of 0.025
                     // a month, which must not be rounded away or make the sheet grow with the
                     // term.
                     d["ratendarlehen"][1] = Json{{"auszahlung", "2027-04-01"},
                                                  {"betrag", 5000},
                                                  {"zins", 0.03},
                                                  {"monatlich", true},
                                                  {"laufzeitMonate", 200000}};
                     // Gives a repayment start four months after the payout but neither the
                     // monthly nor the yearly flag.
                     d["ratendarlehen"][2] = Json{{"auszahlung", "2027-04-01"},
                                                  {"betrag", 6000},
                                                  {"zins", 0.04},
                                                  {"tilgungsbeginn", "2027-08-01"},
                                                  {"laufzeitMonate", 36}};
                     // Bought in the last month of 2029 with a payment term of 3 months, so the
                     // payment would be due in March 2030, after the end of the plan.
                     d["investitionen"].push_back(Json{{"name", "Spät"},
                                                       {"datum", "2029-12-01"},
                                                       {"nettopreis", 5000},
                                                       {"afaJahre", 2.5},
                                                       {"ustSatz", 0.19},
                                                       {"zahlungsziel", 3}});
                     d["sonstigeErtraege"][0]["zahlungsziel"] = 1;
                     d["kstMonate"] = Json::array({4, 10});
                 });
             }}),
    [](const testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });

TEST(AbgleichMutation, GeaenderteEingabeWirdAbweichung)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const PlanPtr plan = planAus(ladePlanDokument("assets/musterdaten.json"));
    // Builds the sheets in memory instead of calling erstellePruefmappe, so that an input can be
    // changed before the package is written.
    PruefmappenBau bau(plan->modell(), plan->ergebnis());
    baueBlaetter(bau, plan->planName());
    // The price of the first revenue line in July of the first year (Umsatz row 7, month 6).
    for (const auto& blatt : bau.blaetter)
        if (blatt->name == "Umsatz") {
            // Both accesses throw if the cell is empty or holds no plain number. A change in the
            // sheet layout is therefore noticed here instead of altering the wrong cell.
            PruefZelle preis = liesZelle(*blatt, 7, 9).value();
            std::get<double>(preis.wert) += 1;
            setzeZelle(*blatt, 7, 9, preis);
        }
    const auto r =
        test::neuberechne(schreibePruefmappenPaket(bau.blaetter, bau.definierteNamen, "Prüfmappe", "€"));
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    EXPECT_EQ(r.text("Abgleich", "C4"), "prüfen");
    EXPECT_EQ(r.text("Abgleich", "A8"), "Erlöse");
    EXPECT_EQ(r.text("Abgleich", "C8"), "Abweichung");
    // Column J is July, as January is in column D. The difference is positive because the workbook
    // now calculates more revenue than the engine.
    EXPECT_GT(r.zahl("Abgleich", "J8").value_or(0), 0.0);
    EXPECT_EQ(r.text("Abgleich", "C9"), "OK"); // other income unchanged
}

TEST(AbgleichMutation, AbweichungAbEinemCent)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const PlanPtr plan = planAus(ladePlanDokument("assets/musterdaten.json"));
    // The engine's figures shifted by 0.004 (revenue, July) and 0.006 (other income, August).
    Rechenergebnis verschoben;
    // The plan hands out its result read-only, so the series are copied one by one into a new
    // result and only two values are shifted.
    for (const auto& [schluessel, werte] : plan->ergebnis().reihen) {
        std::vector<double> w = werte.kopie();
        if (schluessel == "erloese") w[6] += 0.004;
        if (schluessel == "sonstErtraege") w[7] += 0.006;
        verschoben.reihen.fuegeHinzu(schluessel, w);
    }
    // The detail rows are taken over unchanged, so the two shifts are the only differences.
    for (const auto& [gruppe, zeilen] : plan->ergebnis().details)
        verschoben.details.fuegeHinzu(gruppe, zeilen);
    const auto r = test::neuberechne(erstellePruefmappe(plan->modell(), verschoben, plan->planName(), "€"));
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    // Differences are rounded to cents before they are judged: 0.004 becomes 0 and counts as
    // equal.
    EXPECT_EQ(r.zahl("Abgleich", "J8"), 0.0);
    EXPECT_EQ(r.text("Abgleich", "C8"), "OK");
    // 0.006 rounds to one cent. The sign is negative because the difference is workbook minus
    // engine and the engine's value was raised.
    EXPECT_NEAR(r.zahl("Abgleich", "K9").value_or(0), -0.01, 1e-12);
    EXPECT_EQ(r.text("Abgleich", "C9"), "Abweichung");
    EXPECT_EQ(r.text("Abgleich", "B4"), "62 von 63 Zeilen stimmen");
    EXPECT_EQ(r.text("Abgleich", "C4"), "prüfen");
}

TEST(AbgleichSteuerzeichen, MappeOeffnetSich)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    Json d = ladePlanDokument("assets/musterdaten.json");
    // XML 1.0 does not allow these control characters, so a workbook that contained them could not
    // be opened. The literal is split before "blüte" because the b would otherwise be read as
    // another digit of the hex escape.
    d["name"] = std::string("Café\x01Linden\x0b") + "blüte";
    d["erloese"][0]["name"] = std::string("Kaffee\x02");
    const PlanPtr plan = planAus(d);
    const auto r =
        test::neuberechne(erstellePruefmappe(plan->modell(), plan->ergebnis(), plan->planName(), "€"));
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    // The characters are dropped without a replacement, and the letters around them close up.
    EXPECT_EQ(r.text("Eingaben", "B34"), "CaféLindenblüte");
    EXPECT_EQ(r.text("Umsatz", "A6"), "Kaffee – Menge");
    EXPECT_EQ(r.text("Abgleich", "C4"), "alles OK");
}

} // namespace
} // namespace kwx::pruef
