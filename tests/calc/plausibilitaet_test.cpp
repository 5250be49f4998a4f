/*
 * Builds plan documents as JSON, runs the plausibility rules over them and compares the findings,
 * mostly by key. A quiet base plan raises no finding, so each test changes just the values that
 * should trigger its rule or stay barely below its limit. The keys carry the rule, the place and
 * often rounded amounts, which lets one string check both the choice and the numbers. The last two
 * tests cover the marks for checked findings, which are stored in the document by these same keys
 * and therefore lapse when a reported figure changes.
 */
#include "calc/plausibilitaet.h"

#include "core/formatierung.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kwx;

namespace {

Json konstant(double wert, int monate)
{
    return Json(std::vector<double>(static_cast<std::size_t>(monate), wert));
}

// A plan that raises no finding: a sole trader with 5,000 revenue and 1,000 rent a month, no VAT,
// no taxes, no loans.
Json ruhigerPlan(int jahre = 3, const char* start = "2026-01-01")
{
    // Series hold one value per month, twelve for each plan year, so they must grow with the
    // number of years.
    const int n = jahre * 12;
    Json d = {{"name", "Werkstatt Sommer"},
              {"startDate", start},
              {"years", jahre},
              {"ustPflicht", false},
              {"istVersteuerung", false},
              {"kapitalgesellschaft", false},
              {"kstMonate", Json::array()},
              {"gewstPflicht", false},
              {"gewstMonate", Json::array()},
              {"forderungsverteilung", Json::array({1})},
              {"eigenmittel", Json::array({{{"datum", "2026-01-01"}, {"betrag", 10000}}})},
              {"provision", {{"satz", konstant(0, n)}}},
              {"privatUebernehmen", false}};
    // Ten units at 500 give the 5,000 a month. Tests that set a quantity to 0 remove that month's
    // revenue while the rent of 1,000 still falls due.
    d["erloese"] =
        Json::array({{{"name", "Reparaturen"}, {"menge", konstant(10, n)}, {"preis", konstant(500, n)}}});
    d["kosten"] = {{"raumkosten", Json::array({{{"name", "Miete"}, {"betrag", konstant(1000, n)}}})}};
    return d;
}

// Copies the document into a new plan on each call. A test can therefore change its Json and check
// again without meeting a result cached by an earlier plan.
std::vector<Hinweis> pruefe(const Json& dokument)
{
    const PlanPtr plan = std::make_shared<const Plan>("p1", std::make_shared<Json>(dokument));
    return pruefePlan(*plan);
}

// Returns the keys in the order of the findings, so comparisons also check sorting. rfind with
// position 0 matches only at the start of a key, and an empty prefix lets every key through.
std::vector<std::string> schluessel(const std::vector<Hinweis>& hinweise, const std::string& praefix = "")
{
    std::vector<std::string> s;
    for (const Hinweis& h : hinweise)
        if (h.schluessel.rfind(praefix, 0) == 0) s.push_back(h.schluessel);
    return s;
}

// Returns a reference into the passed vector. Callers that pass a temporary must copy the finding
// in the same statement, as the tests below do; a reference may only be kept to a vector that
// lives on. More than one match fails the test but still yields the first, while no match throws
// because there is nothing to return.
const Hinweis& einziger(const std::vector<Hinweis>& hinweise, const std::string& praefix)
{
    const auto it = std::find_if(hinweise.begin(), hinweise.end(),
                                 [&](const Hinweis& h) { return h.schluessel.rfind(praefix, 0) == 0; });
    EXPECT_EQ(schluessel(hinweise, praefix).size(), 1u) << praefix;
    if (it == hinweise.end()) throw std::runtime_error("kein Hinweis " + praefix);
    return *it;
}

using Schluessel = std::vector<std::string>;

} // namespace

TEST(PruefePlan, ruhigerPlanOhneHinweise)
{
    // The other tests rely on this: if the base plan raised a finding, their exact key lists would
    // no longer match.
    EXPECT_EQ(schluessel(pruefe(ruhigerPlan())), Schluessel{});
}

TEST(PruefePlan, liquiditaetsLueckeUndReserve)
{
    struct Fall
    {
        double eigenmittel; // the lowest balance is this minus 1,000 at the end of January
        double reserve;
        Schluessel erwartet;
    };
    // The balance is rounded to whole euros before it is judged. 999.6 leaves -0.4, which counts
    // as 0 and is no gap; 999.4 leaves -0.6 and is reported as -1. The reserve works alike:
    // 4,999.6 counts as 5,000 and suffices, 4,999.4 does not. When there is a real gap, the
    // reserve finding is left out.
    const Fall faelle[] = {
        {999.6, 0, {}},
        {999.4, 0, {"liquiditaet:0:-1"}},
        {999.6, 5000, {"reserve:0:0:5000"}},
        {0, 5000, {"liquiditaet:0:-1000"}},
        {5999.6, 5000, {}},
        {5999.4, 5000, {"reserve:0:4999:5000"}},
    };
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan();
        d["eigenmittel"][0]["betrag"] = f.eigenmittel;
        // Without revenue in January the month only pays rent. Later months each add 4,000, so
        // January stays the lowest point.
        d["erloese"][0]["menge"][0] = 0;
        if (f.reserve > 0) d["liquiditaetsreserve"] = f.reserve;
        EXPECT_EQ(schluessel(pruefe(d)), f.erwartet) << f.eigenmittel << " / " << f.reserve;
    }

    Json d = ruhigerPlan();
    d["eigenmittel"][0]["betrag"] = 0;
    d["erloese"][0]["menge"][0] = 0;
    // The helper's reference points into the temporary result, so the finding is copied here.
    const Hinweis luecke = einziger(pruefe(d), "liquiditaet:");
    EXPECT_EQ(luecke.stufe, Stufe::kritisch);
    EXPECT_EQ(luecke.titel, "Liquiditätslücke");
    EXPECT_EQ(luecke.text, "Der Kontostand fällt bis auf " + formatiereBetrag(-1000) + " (" +
                               monatKurzMitJahr(2026, 0) +
                               "). Prüfe Eigenmittel, Darlehen und die Zeitpunkte der Zahlungen.");

    // January is still without revenue in this document, so the balance is -0.4. That is no gap
    // after rounding, yet far below the reserve.
    d["eigenmittel"][0]["betrag"] = 999.6;
    d["liquiditaetsreserve"] = 5000;
    const Hinweis reserve = einziger(pruefe(d), "reserve:");
    EXPECT_EQ(reserve.stufe, Stufe::pruefen);
    // The text works with the unrounded balance: the extra need is 5,000 - (-0.4) = 5,000.4,
    // although the key would show a balance of 0.
    EXPECT_EQ(reserve.text,
              "Der Kontostand fällt bis auf " + formatiereBetrag(-0.4) + " (" + monatKurzMitJahr(2026, 0) +
                  ") und liegt damit unter der gewünschten Reserve von " + formatiereBetrag(5000) +
                  ". Zusätzlicher Finanzierungsbedarf: " + formatiereBetrag(5000.4) + ".");
}

TEST(PruefePlan, rechtsformNachNamensendung)
{
    struct Fall
    {
        const char* name;
        std::optional<std::string> endung;
    };
    // The ending must be a word of its own at the end of the name, in exact upper and lower case.
    // Additions in brackets after it are skipped, even two in a row and with trailing blanks, and
    // a hyphen separates words as a blank does. Names with "& Co" yield nothing, even when AG
    // follows.
    const Fall faelle[] = {
        {"Muster GmbH", "GmbH"},
        {"Muster GmbH & Co. KG", std::nullopt},
        {"Muster UG (haftungsbeschränkt)", "UG"},
        {"Muster UG(haftungsbeschränkt) (i. G.)  ", "UG"},
        {"muster gmbh", std::nullopt},
        {"Meier-AG", "AG"},
        {"GmbH", "GmbH"},
        {"MusterGmbH", std::nullopt},
        {"Sozialwerk gGmbH", "gGmbH"},
        {"Holding KGaA", "KGaA"},
        {"Nord SE (Europa)", "SE"},
        {"AG Sport Verein", std::nullopt},
        {"Schmidt & Co AG", std::nullopt},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(kapitalgesellschaftsEndung(f.name), f.endung) << f.name;

    Json d = ruhigerPlan();
    d["name"] = "Muster GmbH";
    const Hinweis h = einziger(pruefe(d), "rechtsform:");
    EXPECT_EQ(h.schluessel, "rechtsform:GmbH");
    EXPECT_EQ(h.stufe, Stufe::pruefen);
    EXPECT_EQ(h.text,
              "Der Name des Unternehmens endet auf „GmbH“, gewählt ist aber Einzelunternehmen oder "
              "Personengesellschaft. Eine GmbH ist eine Kapitalgesellschaft und zahlt Körperschaftsteuer. "
              "Prüfe die Rechtsform unter Unternehmen.");
    // The name stays the same; choosing a corporation alone removes the finding.
    d["kapitalgesellschaft"] = true;
    EXPECT_EQ(schluessel(pruefe(d), "rechtsform:"), Schluessel{});
}

TEST(PruefePlan, kostenOhneUmsatz)
{
    // Costs of 0.4 in total round to nothing and raise no finding, while 100 do.
    for (const double betrag : {100.0, 0.4}) {
        Json d = ruhigerPlan();
        // With revenue and rent at zero, the single amount in month 5 is the plan's only cost.
        d["erloese"][0]["menge"] = konstant(0, 36);
        d["kosten"]["raumkosten"][0]["betrag"] = konstant(0, 36);
        d["kosten"]["raumkosten"][0]["betrag"][5] = betrag;
        EXPECT_EQ(schluessel(pruefe(d)), betrag > 1 ? Schluessel{"ohneUmsatz"} : Schluessel{}) << betrag;
    }
}

TEST(PruefePlan, kapitaldienstGegenEins)
{
    struct Fall
    {
        std::optional<double> deckung;
        std::optional<std::string> schluessel;
        const char* text;
    };
    // The limit for a finding is 1, not the 1.2 quoted in the text, and a missing ratio raises
    // none. The key holds the year index and the ratio in hundredths, so 0.85 in year 2 gives
    // dscr:2:85. A negative ratio gets its own wording, since a multiple below zero would tell the
    // reader nothing.
    const Fall faelle[] = {
        {std::nullopt, std::nullopt, ""},
        {1.15, std::nullopt, ""},
        {1.0, std::nullopt, ""},
        {0.85, "dscr:2:85",
         "Das operative Ergebnis nach Steuern deckt nur das 0,85-Fache von Zinsen und Tilgung. Banken "
         "erwarten meist "
         "mindestens 1,2."},
        // 3,420 / 12,000 lies just below 0.285: the key rounds the value as it is, like the text.
        {3420.0 / 12000.0, "dscr:2:28",
         "Das operative Ergebnis nach Steuern deckt nur das 0,28-Fache von Zinsen und Tilgung. Banken "
         "erwarten meist "
         "mindestens 1,2."},
        {0.0, "dscr:2:0",
         "Das operative Ergebnis nach Steuern deckt nur das 0,00-Fache von Zinsen und Tilgung. Banken "
         "erwarten meist "
         "mindestens 1,2."},
        {-0.3, "dscr:2:-30",
         "Das operative Ergebnis nach Steuern ist negativ und deckt Zinsen und Tilgung nicht. Banken "
         "erwarten meist "
         "mindestens das 1,2-Fache."},
    };
    for (const Fall& f : faelle) {
        const std::optional<Hinweis> h = kapitaldienstHinweis(2, 2028, f.deckung);
        // Stops the test if only one side has a value, so the dereferences below are reached only
        // with both present. The -99 is merely printed for a missing ratio.
        ASSERT_EQ(h.has_value(), f.schluessel.has_value()) << f.deckung.value_or(-99);
        if (!h) continue;
        EXPECT_EQ(h->schluessel, *f.schluessel);
        EXPECT_EQ(h->stufe, Stufe::pruefen);
        EXPECT_EQ(h->titel, "Kapitaldienst nicht gedeckt 2028");
        EXPECT_EQ(h->text, f.text);
    }
}

TEST(PruefePlan, kapitaldienstEinesRatendarlehens)
{
    // 36,000 repaid in 36 monthly instalments from February without interest: 11,000 in the first
    // year, then 12,000; the available funds are twelve months of revenue minus 12,000 rent.
    struct Fall
    {
        double preis;
        Schluessel erwartet;
    };
    // At 1,850 a month, 22,200 - 12,000 = 10,200 is available: 10,200 / 11,000 gives 93 and 10,200
    // / 12,000 gives 85. At 2,150 the 13,800 cover both amounts. At 500 the result is -6,000,
    // hence -55 and then -50.
    const Fall faelle[] = {
        {1850, {"dscr:0:93", "dscr:1:85", "dscr:2:85"}},
        {2150, {}},
        {500, {"dscr:0:-55", "dscr:1:-50", "dscr:2:-50"}},
    };
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan();
        // A quantity of one makes the price the month's revenue.
        d["erloese"][0]["menge"] = konstant(1, 36);
        d["erloese"][0]["preis"] = konstant(f.preis, 36);
        d["ratendarlehen"] = Json::parse(R"([{"auszahlung":"2026-01-01","betrag":36000,"zins":0,
            "tilgungsbeginn":"2026-02-01","monatlich":true,"laufzeitMonate":36}])");
        EXPECT_EQ(schluessel(pruefe(d), "dscr:"), f.erwartet) << f.preis;
    }
}

TEST(PruefePlan, verlustJahreUndLetztesPlanjahr)
{
    Json d = ruhigerPlan(5);
    // Rent of 6,000 against revenue of 5,000 loses 1,000 a month throughout the first two years.
    for (int m = 0; m < 24; ++m)
        d["kosten"]["raumkosten"][0]["betrag"][m] = 6000;
    const Hinweis anlauf = einziger(pruefe(d), "verlust:");
    EXPECT_EQ(anlauf.schluessel, "verlust:0,1");
    EXPECT_EQ(anlauf.stufe, Stufe::hinweis);
    EXPECT_EQ(anlauf.titel, "Verlust vor Steuern");
    EXPECT_EQ(anlauf.text,
              "Verlust in 2026, 2027. In der Anlaufphase ist das üblich; die Finanzierung sollte ihn "
              "abdecken.");

    // Months 48 to 59 are the fifth and last plan year. A loss there raises the level from hinweis
    // to pruefen and changes the advice; the key simply gains the year index 4.
    for (int m = 48; m < 60; ++m)
        d["kosten"]["raumkosten"][0]["betrag"][m] = 6000;
    const Hinweis bisZumEnde = einziger(pruefe(d), "verlust:");
    EXPECT_EQ(bisZumEnde.schluessel, "verlust:0,1,4");
    EXPECT_EQ(bisZumEnde.stufe, Stufe::pruefen);
    EXPECT_EQ(bisZumEnde.text,
              "Verlust in 2026, 2027, 2030, auch noch im letzten Planjahr. Prüfe, ob und wann das "
              "Unternehmen Gewinn erreicht.");

    // Without revenue the loss is no finding of its own.
    d["erloese"][0]["menge"] = konstant(0, 60);
    EXPECT_EQ(schluessel(pruefe(d), "verlust:"), Schluessel{});
}

TEST(PruefePlan, umsatzsprungZwischenPlanjahren)
{
    // Yearly revenue as 11 equal months and a remainder in December.
    const auto jahr = [](double summe) {
        // Eleven months at 6,000 make 66,000, and December takes the rest: 34,000 for a yearly sum
        // of 100,000, or 13,999 for 79,999.
        std::vector<double> preis(11, 6000.0);
        preis.push_back(summe - 66000);
        return preis;
    };
    struct Fall
    {
        const char* start;
        double jahr0, jahr1, jahr2;
        Schluessel erwartet;
    };
    // Growth is reported from a doubling on, so 200,000 after 100,000 counts and 199,999 does not.
    // A fall must exceed 20 %: 79,999 is reported, 80,000 is not. The key names the later of the
    // two years by index, followed by both sums.
    const Fall faelle[] = {
        {"2026-01-01", 100000, 200000, 200000, {"umsatzsprung:1:100000:200000"}},
        {"2026-01-01", 100000, 79999, 79999, {"umsatzsprung:1:100000:79999"}},
        {"2026-01-01", 100000, 80000, 80000, {}},
        {"2026-01-01", 100000, 199999, 199999, {}},
        // A first year from March is not compared with the second.
        {"2026-03-01", 100000, 300000, 300000, {}},
        {"2026-03-01", 100000, 100000, 200000, {"umsatzsprung:2:100000:200000"}},
    };
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan(3, f.start);
        // The three years are appended in order, which gives the 36 monthly prices the plan
        // expects.
        std::vector<double> preis = jahr(f.jahr0);
        for (double j : {f.jahr1, f.jahr2})
            for (double p : jahr(j))
                preis.push_back(p);
        d["erloese"][0]["menge"] = konstant(1, 36);
        d["erloese"][0]["preis"] = preis;
        EXPECT_EQ(schluessel(pruefe(d), "umsatzsprung:"), f.erwartet) << f.start << " " << f.jahr1;
    }

    Json d = ruhigerPlan();
    std::vector<double> preis = jahr(100000);
    // Years two and three are equal, so the only change is the one into 2027.
    for (int i = 0; i < 2; ++i)
        for (double p : jahr(79999))
            preis.push_back(p);
    d["erloese"][0]["menge"] = konstant(1, 36);
    d["erloese"][0]["preis"] = preis;
    const Hinweis h = einziger(pruefe(d), "umsatzsprung:");
    EXPECT_EQ(h.stufe, Stufe::pruefen);
    EXPECT_EQ(h.titel, "Umsatzrückgang 2027");
    EXPECT_EQ(h.text, "Der Umsatz ändert sich von " + formatiereBetrag(100000) + " auf " +
                          formatiereBetrag(79999) + " (" + prozentAenderungText(79999.0 / 100000 - 1) +
                          "). Prüfe Mengen und Preise.");
}

TEST(PruefePlan, entnahmenUeberDemGewinn)
{
    // Profit after tax is 48,000 a year.
    struct Fall
    {
        double monatlich;
        bool kapitalgesellschaft;
        Schluessel erwartet;
    };
    // Withdrawals of 4,500 a month make 54,000 against a profit of 48,000. 4,000.04 a month makes
    // 48,000.48, which rounds to the profit and raises nothing. In a corporation the rule does not
    // apply.
    const Fall faelle[] = {
        {4500, false, {"entnahmen:0:54000:48000", "entnahmen:1:54000:48000", "entnahmen:2:54000:48000"}},
        {4000.04, false, {}},
        {4500, true, {}},
    };
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan();
        d["privat"] = {
            {"positionen", Json::array({{{"name", "Lebenshaltung"}, {"monatlich", f.monatlich}}})}};
        d["privatUebernehmen"] = true;
        d["kapitalgesellschaft"] = f.kapitalgesellschaft;
        d["eigenmittel"][0]["betrag"] = 100000;
        EXPECT_EQ(schluessel(pruefe(d), "entnahmen:"), f.erwartet) << f.monatlich;
    }
    Json d = ruhigerPlan();
    d["privat"] = {{"positionen", Json::array({{{"name", "Lebenshaltung"}, {"monatlich", 4500}}})}};
    d["privatUebernehmen"] = true;
    // Each month loses 500 after withdrawals, 18,000 over three years. The usual 10,000 would run
    // out, and the critical liquidity finding would then come first and be the one that front()
    // returns.
    d["eigenmittel"][0]["betrag"] = 100000;
    const Hinweis h = pruefe(d).front();
    EXPECT_EQ(h.stufe, Stufe::hinweis);
    EXPECT_EQ(h.titel, "Entnahmen über dem Gewinn 2026");
    EXPECT_EQ(h.text, "Die privaten Entnahmen (" + formatiereBetrag(54000) +
                          ") sind höher als der Gewinn nach Steuern (" + formatiereBetrag(48000) +
                          "). Die Differenz geht zulasten der Liquidität.");
}

TEST(PruefePlan, gruendungszuschussOhnePrivateKosten)
{
    struct Fall
    {
        double betrag;
        bool privatUebernehmen;
        bool kapitalgesellschaft;
        bool erwartet;
    };
    // The finding needs three things at once: a grant above zero, private costs not taken over,
    // and no corporation. Each of the other rows breaks exactly one of them.
    const Fall faelle[] = {{1000, false, false, true},
                           {1000, true, false, false},
                           {0, false, false, false},
                           {1000, false, true, false}};
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan();
        d["gruenderzuschuss"] = Json::array({{{"datum", "2026-02-01"}, {"betrag", f.betrag}}});
        d["privatUebernehmen"] = f.privatUebernehmen;
        d["kapitalgesellschaft"] = f.kapitalgesellschaft;
        EXPECT_EQ(schluessel(pruefe(d), "gruendungszuschuss"),
                  f.erwartet ? Schluessel{"gruendungszuschuss_ohne_privat"} : Schluessel{})
            << f.betrag << f.privatUebernehmen << f.kapitalgesellschaft;
    }
}

TEST(PruefePlan, auffaelligeMonatsaenderungJeZeile)
{
    struct Fall
    {
        const char* name;
        std::vector<double> menge; // first months, the rest as the last one
        Schluessel erwartet;
    };
    // A change counts from 50 % on, up or down: 1,000 to 1,500 is reported, 1,000 to 1,499 is not,
    // and a rise from zero never counts. A line gives one finding, for its first such change, so
    // the later jump from 15 to 30 is absent. "-", "NN12" and an empty name count as unnamed: the
    // key then uses the area's name and ohneNamen counts the line. "NNx" is a real name, and
    // blanks around a name stay in the key.
    const Fall faelle[] = {
        {"Reparaturen", {10, 10, 15, 30}, {"monat:Erlöse:Reparaturen:2:1000:1500"}},
        {" Reparaturen ", {10, 10, 15}, {"monat:Erlöse: Reparaturen :2:1000:1500"}},
        {"-", {10, 10, 15}, {"monat:Erlöse:Erlöse:2:1000:1500", "ohneNamen:1"}},
        {"NN12", {10, 10, 15}, {"monat:Erlöse:Erlöse:2:1000:1500", "ohneNamen:1"}},
        {"NNx", {10, 10, 15}, {"monat:Erlöse:NNx:2:1000:1500"}},
        {"", {10}, {"ohneNamen:1"}},
        {"Reparaturen", {10, 10, 14.99}, {}},
        {"Reparaturen", {10, 4}, {"monat:Erlöse:Reparaturen:1:1000:400"}},
        {"Reparaturen", {0, 10}, {}},
    };
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan();
        std::vector<double> menge = f.menge;
        // Repeating the last quantity keeps the remaining months flat, so they add no change of
        // their own.
        menge.resize(36, f.menge.back());
        d["erloese"][0]["name"] = f.name;
        d["erloese"][0]["menge"] = menge;
        d["erloese"][0]["preis"] = konstant(100, 36);
        d["eigenmittel"][0]["betrag"] = 100000;
        const std::vector<Hinweis> h = pruefe(d);
        // The two kinds are collected one after the other, so the expected lists do not depend on
        // where the rules place them among the findings.
        Schluessel gefunden = schluessel(h, "monat:");
        for (const std::string& s : schluessel(h, "ohneNamen:"))
            gefunden.push_back(s);
        EXPECT_EQ(gefunden, f.erwartet) << f.name;
    }

    Json d = ruhigerPlan();
    d["erloese"][0]["menge"] = konstant(10, 36);
    // The way back from 15 to 10 is a fall of only a third and stays below the limit.
    d["erloese"][0]["menge"][2] = 15;
    d["erloese"][0]["preis"] = konstant(100, 36);
    const Hinweis h = einziger(pruefe(d), "monat:");
    EXPECT_EQ(h.stufe, Stufe::hinweis);
    EXPECT_EQ(h.titel, "Auffällige Veränderung: Reparaturen");
    EXPECT_EQ(h.text, "Von " + monatKurzMitJahr(2026, 1) + " auf " + monatKurzMitJahr(2026, 2) + ": " +
                          formatiereBetrag(1000) + " → " + formatiereBetrag(1500) +
                          " (+50 %). Ist das so gewollt, zum Beispiel saisonal?");
}

TEST(PruefePlan, positionsScanUeberBereiche)
{
    // Series begin in January of the start year, so with a start in March the indexes 0 and 1 lie
    // before the plan.
    Json d = ruhigerPlan(3, "2026-03-01");
    // Before the start month: not scanned.
    d["erloese"][0]["menge"][0] = 1;
    // The jump to 3,000 in month 7 is reported; the drop back in month 8 is not, as it is the
    // line's second change.
    d["kosten"]["raumkosten"][0]["betrag"][7] = 3000;
    d["kosten"]["marketing"] = Json::array({{{"name", "NN"}, {"betrag", konstant(200, 36)}}});
    // The first line has no name but also no staff in any month, so it is not counted as unnamed.
    // The single count in the expected list comes from the marketing line "NN".
    d["personal"] =
        Json::array({{{"anzahl", konstant(0, 36)}, {"gehalt", konstant(2000, 36)}},
                     {{"name", "Aushilfe"}, {"anzahl", konstant(1, 36)}, {"gehalt", konstant(500, 36)}}});
    d["personal"][1]["gehalt"][30] = 1000;
    // Sub-items are not scanned.
    Json holz = {{"name", "Holz"}, {"menge", konstant(5, 36)}, {"preis", konstant(9, 36)}};
    // A fall from 5 to 1 would be well over the limit if sub-items were scanned.
    holz["menge"][4] = 1;
    d["wareneinkauf"] = Json::array({{{"name", "Material"}, {"unterpositionen", Json::array({holz})}}});
    const std::vector<Hinweis> h = pruefe(d);
    Schluessel gefunden = schluessel(h, "monat:");
    for (const std::string& s : schluessel(h, "ohneNamen:"))
        gefunden.push_back(s);
    EXPECT_EQ(gefunden, (Schluessel{"monat:Betriebliche Kosten:Miete:7:1000:3000",
                                    "monat:Personal:Aushilfe:30:500:1000", "ohneNamen:1"}));
}

TEST(PruefePlan, gwgUeberDerGrenze)
{
    struct Fall
    {
        double preis;
        bool gwg;
        bool mitDatum;
        Schluessel erwartet;
    };
    // 800 net is still allowed. 800.01 is over the limit even though the key rounds it to 800,
    // which shows that the comparison uses the exact price. Items without the gwg flag or without
    // a date are passed over.
    const Fall faelle[] = {{800, true, true, {}},
                           {800.01, true, true, {"gwg:Laptop:800"}},
                           {1200, false, true, {}},
                           {1200, true, false, {}}};
    for (const Fall& f : faelle) {
        Json d = ruhigerPlan();
        Json inv = {{"name", "Laptop"}, {"nettopreis", f.preis}, {"afaJahre", 3}, {"gwg", f.gwg}};
        if (f.mitDatum) inv["datum"] = "2026-02-01";
        d["investitionen"] = Json::array({inv});
        EXPECT_EQ(schluessel(pruefe(d), "gwg:"), f.erwartet) << f.preis;
    }
    Json d = ruhigerPlan();
    d["investitionen"] =
        Json::array({{{"name", "Laptop"}, {"datum", "2026-02-01"}, {"nettopreis", 800.01}, {"gwg", true}}});
    const Hinweis h = einziger(pruefe(d), "gwg:");
    EXPECT_EQ(h.stufe, Stufe::pruefen);
    EXPECT_EQ(h.titel, "GWG über 800 €: Laptop");
    EXPECT_EQ(h.text,
              "Geringwertige Wirtschaftsgüter dürfen nur bis 800 € netto sofort abgeschrieben werden. Laptop "
              "kostet " +
                  formatiereBetrag(800.01) + " und wird deshalb linear abgeschrieben.");
}

TEST(PruefePlan, tilgungsbeginnDerDarlehen)
{
    Json d = ruhigerPlan();
    // Repayment on the payout day or before it is too early, a month later is fine. Loans without
    // a payout date or with an amount of zero are skipped, so the fourth one does not get a
    // finding for its missing start either.
    d["ratendarlehen"] = Json::parse(R"([
        {"auszahlung":"2026-03-01","betrag":10000,"tilgungsbeginn":"2026-03-01"},
        {"auszahlung":"2026-03-01","betrag":10000,"tilgungsbeginn":"2026-04-01"},
        {"betrag":10000,"tilgungsbeginn":"2026-01-01"},
        {"auszahlung":"2026-03-01","betrag":0},
        {"auszahlung":"2026-05-01","betrag":5000,"tilgungsbeginn":"2026-02-01"}])");
    // Annuity loans keep their start under "beginn". The second loan uses the key of the other
    // loan type, which is not read here, so its start counts as missing.
    d["annuitaetendarlehen"] = Json::parse(R"([
        {"auszahlung":"2026-03-01","betrag":10000,"beginn":"2026-06-01"},
        {"auszahlung":"2026-03-01","betrag":10000,"tilgungsbeginn":"2026-06-01"}])");
    const std::vector<Hinweis> h = pruefe(d);
    EXPECT_EQ(schluessel(h, "tilgung"),
              (Schluessel{"tilgungFrueh:ratendarlehen:0:2026-03-01",
                          "tilgungFrueh:ratendarlehen:4:2026-02-01", "tilgungFehlt:annuitaetendarlehen:1"}));
    // The vector h lives to the end of the test, so references into it are fine here. Keys count
    // loans from 0 and titles from 1: index 0 becomes "Ratendarlehen 1".
    const Hinweis& frueh = einziger(h, "tilgungFrueh:ratendarlehen:0");
    EXPECT_EQ(frueh.stufe, Stufe::pruefen);
    EXPECT_EQ(frueh.titel, "Ratendarlehen 1");
    EXPECT_EQ(frueh.text, "Tilgungsbeginn liegt vor oder am Auszahlungstag. Bitte Datum prüfen.");
    const Hinweis& fehlt = einziger(h, "tilgungFehlt:");
    EXPECT_EQ(fehlt.stufe, Stufe::hinweis);
    EXPECT_EQ(fehlt.titel, "Annuitätendarlehen 2");
}

TEST(PruefePlan, sortiertNachStufeUndRegel)
{
    // One plan that breaks five rules at different levels: one critical finding, two to check and
    // two hints.
    Json d = ruhigerPlan();
    d["name"] = "Werkstatt GmbH";
    d["eigenmittel"][0]["betrag"] = 0;
    d["erloese"][0]["menge"][0] = 0;
    // The quantity doubles from 10 to 20, so revenue goes from 5,000 to 10,000. The rise out of
    // January's zero does not count.
    d["erloese"][0]["menge"][5] = 20;
    d["investitionen"] =
        Json::array({{{"name", "Drehbank"}, {"datum", "2026-02-01"}, {"nettopreis", 900}, {"gwg", true}}});
    d["annuitaetendarlehen"] = Json::parse(R"([{"auszahlung":"2026-03-01","betrag":10000}])");
    const std::vector<Hinweis> h = pruefe(d);
    EXPECT_EQ(schluessel(h),
              (Schluessel{"liquiditaet:0:-1000", "rechtsform:GmbH", "gwg:Drehbank:900",
                          "monat:Erlöse:Reparaturen:5:5000:10000", "tilgungFehlt:annuitaetendarlehen:0"}));
    // The order relies on the enum values: the most severe level must have the smallest.
    EXPECT_TRUE(std::is_sorted(h.begin(), h.end(),
                               [](const Hinweis& a, const Hinweis& b) { return a.stufe < b.stufe; }));
    EXPECT_EQ(stufeAlsText(Stufe::pruefen), "Stufe.pruefen");
}

TEST(GepruefteHinweise, markierenHaeltNurAktuelleSchluessel)
{
    // An entry that is not a string is read as its text, so the number 5 becomes "5".
    Json d = Json::parse(R"({"plausibilitaetGeprueft":["alt","x",5]})");
    EXPECT_EQ(gepruefteHinweise(d), (std::set<std::string>{"5", "alt", "x"}));
    EXPECT_EQ(gepruefteHinweise(Json::object()), std::set<std::string>{});

    const std::set<std::string> aktuell{"x", "y", "z"};
    // Switching a mark also drops stored keys that are no longer current: "alt" and "5" go, "x"
    // stays and "y" is added.
    schalteGeprueft(d, aktuell, "y", true);
    EXPECT_EQ(d["plausibilitaetGeprueft"], Json::parse(R"(["x","y"])"));
    schalteGeprueft(d, aktuell, "x", false);
    EXPECT_EQ(d["plausibilitaetGeprueft"], Json::parse(R"(["y"])"));
    // When the last mark goes, the key itself is removed, so no empty list stays in the document.
    schalteGeprueft(d, aktuell, "y", false);
    EXPECT_FALSE(d.contains("plausibilitaetGeprueft"));
}

TEST(GepruefteHinweise, geaenderteZahlenOeffnenDenHinweisWieder)
{
    Json d = ruhigerPlan();
    d["eigenmittel"][0]["betrag"] = 0;
    d["erloese"][0]["menge"][0] = 0;
    // Lists the findings whose keys are not marked as checked, with the plan built from the
    // document's present state.
    const auto offene = [](const Json& dokument) {
        const PlanPtr plan = std::make_shared<const Plan>("p1", std::make_shared<Json>(dokument));
        const std::set<std::string> geprueft = gepruefteHinweise(*plan);
        Schluessel s;
        for (const Hinweis& h : pruefePlan(*plan))
            if (!geprueft.count(h.schluessel)) s.push_back(h.schluessel);
        return s;
    };
    ASSERT_EQ(offene(d), Schluessel{"liquiditaet:0:-1000"});
    schalteGeprueft(d, {"liquiditaet:0:-1000"}, "liquiditaet:0:-1000", true);
    EXPECT_EQ(offene(d), Schluessel{});
    // The balance becomes -999.6, still -1,000 after rounding, so the key is unchanged and the
    // mark holds.
    d["eigenmittel"][0]["betrag"] = 0.4; // rounds to the same balance
    EXPECT_EQ(offene(d), Schluessel{});
    // Now the lowest balance is -900. The key changes with it, the stored mark no longer matches,
    // and the finding is open again.
    d["eigenmittel"][0]["betrag"] = 100;
    EXPECT_EQ(offene(d), Schluessel{"liquiditaet:0:-900"});
}
