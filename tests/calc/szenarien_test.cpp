/*
 * Checks how a plan's worst, best and what-if cases are read from its JSON document, applied to
 * the calculation model and listed for comparison. The first tests feed small JSON literals to the
 * reader and writer; the later ones build a Plan through planAus, derive variants from it and look
 * at their models, balances or table rows. Variants share the plan's document and repeated
 * requests return the same object, so many checks compare pointers rather than contents. The order
 * of calls matters too: a variant created before the plan's model exists does not take that model
 * over.
 */
#include "calc/szenarien.h"

#include "calc/kontostand.h"
#include "calc/szenario_rechner.h"
#include "core/plan_lesen.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using namespace kwx;

namespace {

// The folder is fixed at compile time through KWX_TEST_DATEN. Opening a missing file does not
// throw here, so a wrong name only shows up in the parse.
Json ladeDaten(const char* datei)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/calc/daten/" + datei);
    return Json::parse(ein);
}

// The document is moved into shared ownership, because variants hold on to the same Json object.
// The id "p1" is what later tests expect to find again in a variant and in its base plan.
PlanPtr planAus(Json dokument)
{
    return std::make_shared<const Plan>("p1", std::make_shared<Json>(std::move(dokument)));
}

} // namespace

TEST(Szenarien, ohneEintragGeltenDieVorgaben)
{
    // A null value stands for a document without stored scenarios.
    const Szenarien s = szenarienAusJson(Json());
    EXPECT_EQ(s.worst, worstCaseVorgabe());
    EXPECT_EQ(s.best, bestCaseVorgabe());
    EXPECT_DOUBLE_EQ(s.worst.erloese, -0.1);
    EXPECT_DOUBLE_EQ(s.best.erloese, 0.1);
    EXPECT_DOUBLE_EQ(s.worst.wareneinkauf, 0.1);
    EXPECT_DOUBLE_EQ(s.best.personal, -0.1);
    // Checked before the loop, since an empty cost list would pass the loop without comparing
    // anything.
    ASSERT_EQ(s.worst.kosten.size(), 7u);
    for (const auto& [kategorie, wert] : s.worst.kosten)
        EXPECT_DOUBLE_EQ(wert, 0.2) << kategorie;
    for (const auto& [kategorie, wert] : s.best.kosten)
        EXPECT_DOUBLE_EQ(wert, -0.2) << kategorie;
    // A value that is not an object, here a string, is treated like a missing entry and does not
    // raise an error.
    EXPECT_EQ(szenarienAusJson(Json("kaputt")).worst, worstCaseVorgabe());
}

TEST(Szenarien, gespeicherteWerteUeberDenVorgaben)
{
    const Szenarien s = szenarienAusJson(Json::parse(R"({"worst":{"erloese":-0.3}})"));
    EXPECT_DOUBLE_EQ(s.worst.erloese, -0.3);
    // Comparing the complete struct shows that the one stored value replaces its default and
    // leaves the other fields alone.
    SzenarioAbweichungen erwartet = worstCaseVorgabe();
    erwartet.erloese = -0.3;
    EXPECT_EQ(s.worst, erwartet);
    EXPECT_EQ(s.best, bestCaseVorgabe());

    // Mixes usable and unusable values in one entry: numbers are taken, the strings "viel" and "x"
    // fall back to the default of their own field.
    const Szenarien t = szenarienAusJson(Json::parse(
        R"({"best":{"personal":0,"kosten":{"raumkosten":"viel","reparatur":0.05,"marketing":0.5},"erloese":"x"}})"));
    // 0 is a real setting and must win over the default of -0.1; it may not be mistaken for "not
    // set".
    EXPECT_DOUBLE_EQ(t.best.personal, 0);
    EXPECT_DOUBLE_EQ(t.best.erloese, 0.1);
    EXPECT_DOUBLE_EQ(kostenAbweichung(t.best, "raumkosten"), -0.2);
    EXPECT_DOUBLE_EQ(kostenAbweichung(t.best, "reparatur"), 0.05);
    // The seven default categories stay and the unknown key "marketing" is appended, which makes
    // eight. Stored keys therefore never shift the default positions checked here: "raumkosten" is
    // still at index 0 and the new one sits at index 7.
    ASSERT_EQ(t.best.kosten.size(), 8u);
    EXPECT_EQ(t.best.kosten[7], (std::pair<std::string, double>{"marketing", 0.5}));
    EXPECT_EQ(t.best.kosten[0].first, "raumkosten");
}

TEST(Szenarien, jsonHinUndZurueck)
{
    Szenarien s = szenarienAusJson(Json());
    // One value differs from the defaults, so the round trip cannot succeed merely because the
    // reader fills in defaults.
    s.worst.fremdleistungen = 0.25;
    const Json j = szenarienAlsJson(s);
    EXPECT_EQ(j["worst"]["fremdleistungen"], Json(0.25));
    std::vector<std::string> schluessel;
    // Collects the keys as iterated, because the order of the written fields is part of the
    // expected output.
    for (const auto& [k, w] : j["worst"].items())
        schluessel.push_back(k);
    EXPECT_EQ(schluessel, (std::vector<std::string>{"erloese", "sonstigeErtraege", "wareneinkauf",
                                                    "fremdleistungen", "kosten", "personal"}));
    // Reading the written JSON must restore both cases exactly, including the order of the cost
    // list, as that is a vector of pairs.
    const Szenarien zurueck = szenarienAusJson(j);
    EXPECT_EQ(zurueck.worst, s.worst);
    EXPECT_EQ(zurueck.best, s.best);
}

TEST(Szenarien, abweichungFuerKategorieSchluessel)
{
    // Each field gets a value of its own, so a key that is mapped to the wrong field gives a
    // visibly wrong number.
    SzenarioAbweichungen a;
    a.erloese = 0.1;
    a.sonstigeErtraege = 0.2;
    a.wareneinkauf = 0.3;
    a.fremdleistungen = 0.4;
    a.personal = 0.5;
    // Only one category is listed. The key "kosten.reparatur" below has no entry and must give 0,
    // which means no deviation.
    a.kosten = {{"raumkosten", 0.6}};
    struct Fall
    {
        const char* schluessel;
        double wert;
    };
    // Cost categories are addressed with the prefix "kosten." and the category name; the other
    // keys are the plain field names.
    const Fall faelle[] = {{"erloese", 0.1},         {"sonstigeErtraege", 0.2}, {"wareneinkauf", 0.3},
                           {"fremdleistungen", 0.4}, {"personal", 0.5},         {"kosten.raumkosten", 0.6},
                           {"kosten.reparatur", 0.0}};
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(abweichungFuer(a, f.schluessel), f.wert) << f.schluessel;
}

TEST(Szenarien, formatiereAbweichungMitVorzeichen)
{
    struct Fall
    {
        double anteil;
        const char* text;
    };
    // A share becomes a percentage with at most one decimal, a decimal comma and the sign U+2212
    // for minus. -0.125 gives 12,5 with the minus, 0.1 drops the zero decimal, and 0.0004 is 0.04
    // %, which rounds to zero and then carries no sign.
    const Fall faelle[] = {{0.1, "+10 %"},
                           {-0.125, "\u221212,5 %"},
                           {0.0004, "0 %"},
                           {0.0012, "+0,1 %"},
                           {-0.0004, "0 %"},
                           {0.2, "+20 %"},
                           {-1, "\u2212100 %"},
                           {0.00049999, "0 %"},
                           // Rounded as the value is: 0.0055 lies just below 0.55 %.
                           {0.0055, "+0,5 %"},
                           {-0.0055, "\u22120,5 %"}};
    for (const Fall& f : faelle)
        EXPECT_EQ(formatiereAbweichung(f.anteil), f.text) << f.anteil;
}

TEST(Szenarien, kategorienNachDenKostenDesDokuments)
{
    // The document names its categories in a different order than expected below and includes
    // "marketing", which must not show up in the result.
    const PlanPtr plan =
        planAus(Json::parse(R"({"kosten":{"sonstigeKosten":[],"raumkosten":[],"marketing":[]}})"));
    std::vector<std::string> schluessel;
    for (const SzenarioKategorie& k : szenarioKategorien(*plan))
        schluessel.push_back(k.schluessel);
    // Four fixed categories come first and personnel last. Between them stand the cost categories
    // the document contains, in the fixed order and not in the document's: "raumkosten" precedes
    // "sonstigeKosten".
    EXPECT_EQ(schluessel,
              (std::vector<std::string>{"erloese", "sonstigeErtraege", "wareneinkauf", "fremdleistungen",
                                        "kosten.raumkosten", "kosten.sonstigeKosten", "personal"}));
    // Index 4 is the first cost category, right after the four fixed ones.
    EXPECT_EQ(szenarioKategorien(*plan)[4].bezeichnung, "Raumkosten");
    EXPECT_EQ(szenarioKategorien(*plan).back().bezeichnung, "Personalkosten");
}

TEST(Szenarien, variantenTeilenDokumentUndWerdenEinmalGebaut)
{
    Json d = ladeDaten("plan_szenario.json");
    // Only the worst case is stored, so the best case below must still show its default of 0.1.
    d["szenarien"] = Json::parse(R"({"worst":{"erloese":-0.3}})");
    const PlanPtr plan = planAus(d);
    const PlanPtr worst = plan->worstCase();
    // Pointer equality: the second request returns the variant built by the first.
    EXPECT_EQ(worst, plan->worstCase());
    // The variant refers to the same document object, so creating it needs no copy of the JSON.
    EXPECT_EQ(worst->geteiltesDokument(), plan->geteiltesDokument());
    EXPECT_EQ(worst->planId(), "p1");
    EXPECT_EQ(worst->zahlungsverzugMonate(), 0);
    // The mark and the link to a base plan belong to what-if variants; worst and best case carry
    // neither.
    EXPECT_FALSE(worst->istWasWaereWenn);
    EXPECT_EQ(worst->basisPlan, nullptr);
    EXPECT_DOUBLE_EQ(worst->abweichungen()->erloese, -0.3);
    EXPECT_DOUBLE_EQ(plan->bestCase()->abweichungen()->erloese, 0.1);
    // A deviation of -0.3 multiplies the price by 1 - 0.3 = 0.7. The tolerance absorbs the
    // rounding of that product.
    EXPECT_NEAR(worst->modellDesPlans().erloese[0].preis[5], 0.7 * plan->modellDesPlans().erloese[0].preis[5],
                1e-9);
    // No what-if settings: the plan stands for itself, three cases only.
    EXPECT_EQ(plan->planMitWasWaereWenn(), plan);
    EXPECT_EQ(wasWaereWennPlan(*plan), nullptr);
    const auto varianten = szenarioVarianten(*plan);
    // The list has a fixed order: worst case, the plan itself, best case.
    ASSERT_EQ(varianten.size(), 3u);
    EXPECT_EQ(varianten[0].bezeichnung, "Worst Case");
    EXPECT_EQ(varianten[0].plan, worst);
    EXPECT_EQ(varianten[1].plan, plan);
    EXPECT_EQ(varianten[2].bezeichnung, "Best Case");
}

// A slider's variant shares the plan's document, so it starts from the plan's model once that is built;
// its figures are those of a variant that reads the document itself.
TEST(Szenarien, planVarianteUebernimmtDasModellDesPlans)
{
    const Json d = ladeDaten("golden_kapitalgesellschaft.json");
    const PlanPtr plan = planAus(d);
    SzenarioRechnerEinstellung e;
    e.umsatz = -15;
    e.kosten = 10;
    e.verzug = 2;
    const SzenarioAbweichungen a = abweichungenAusSzenarioRechner(e);
    // Must be created before the call to modell() below. At this point the plan has no built model
    // that the variant could take over.
    const PlanPtr vorDemModell = planVariante(*plan, a, e.verzug);
    const PlanModell& modell = plan->modell();
    // Same arguments as above, but now the plan's model exists; this is the only difference
    // between the two variants.
    const PlanPtr variante = planVariante(*plan, a, e.verzug);
    // Gets its own copy of the document, so nothing can be shared with the plan. It provides the
    // reference figures.
    const Plan eigenGelesen("p1", std::make_shared<Json>(d), std::make_shared<const SzenarioAbweichungen>(a),
                            e.verzug);
    // With exactly one loan in the list, the sharing checks below do not rest on an empty one.
    ASSERT_EQ(modell.ratendarlehen.size(), 1u);
    EXPECT_TRUE(variante->modell().ratendarlehen.teiltMit(modell.ratendarlehen));
    EXPECT_FALSE(vorDemModell->modell().ratendarlehen.teiltMit(modell.ratendarlehen));
    // Sharing may save work but must not change results: both ways of building the variant give
    // the same month-end balances.
    EXPECT_EQ(kontostaendeMonatsende(*variante), kontostaendeMonatsende(eigenGelesen));
    EXPECT_EQ(kontostaendeMonatsende(*vorDemModell), kontostaendeMonatsende(eigenGelesen));
    // Guards the comparisons above: if the deviations had no effect, the balances would agree with
    // the plan's as well and prove nothing.
    EXPECT_NE(kontostaendeMonatsende(*variante), kontostaendeMonatsende(*plan));
}

TEST(Szenarien, wasWaereWennNurMitWirksamerEinstellung)
{
    struct Fall
    {
        const char* einstellung;
        bool variante;
    };
    // An active setting with only zeros changes nothing, and an inactive one is ignored even with
    // -10 on revenue. A payment delay alone is enough for a variant, and so is a single
    // percentage.
    const Fall faelle[] = {
        {R"({"aktiv":true,"umsatz":0,"material":0,"personal":0,"kosten":0,"verzug":0})", false},
        {R"({"aktiv":false,"umsatz":-10})", false},
        {R"({"aktiv":true,"verzug":2})", true},
        {R"({"aktiv":true,"kosten":15})", true},
    };
    for (const Fall& f : faelle) {
        Json d = ladeDaten("plan_szenario.json");
        d["szenarioRechner"] = Json::parse(f.einstellung);
        const PlanPtr plan = planAus(d);
        const PlanPtr w = plan->planMitWasWaereWenn();
        EXPECT_EQ(w->istWasWaereWenn, f.variante) << f.einstellung;
        // Without an effective setting the call returns the plan itself rather than an equal copy.
        EXPECT_EQ(w == plan, !f.variante) << f.einstellung;
        EXPECT_EQ(w, plan->planMitWasWaereWenn()) << f.einstellung;
        // The what-if case is added as a fourth entry only when it differs from the plan.
        EXPECT_EQ(szenarioVarianten(*plan).size(), f.variante ? 4u : 3u) << f.einstellung;
    }
}

TEST(Szenarien, verzugAlleinIstEineVariante)
{
    Json d = ladeDaten("plan_szenario.json");
    d["szenarioRechner"] = Json::parse(R"({"aktiv":true,"verzug":2})");
    const PlanPtr plan = planAus(d);
    const PlanPtr w = wasWaereWennPlan(*plan);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->zahlungsverzugMonate(), 2);
    EXPECT_EQ(w->basisPlan.get(), plan.get());
    // The delay is carried separately from the deviations, which therefore stay at 0.
    EXPECT_DOUBLE_EQ(w->abweichungen()->erloese, 0);
    EXPECT_DOUBLE_EQ(w->abweichungen()->personal, 0);
    // A delay of 2 moves the distribution of incoming payments back by two months: indexes 0 and 1
    // become 0 and index 2 takes the plan's first share.
    const Reihe& verteilung = w->modellDesPlans().forderungsverteilung;
    ASSERT_GE(verteilung.size(), 3u);
    EXPECT_EQ(verteilung[0], 0);
    EXPECT_EQ(verteilung[1], 0);
    EXPECT_EQ(verteilung[2], plan->modellDesPlans().forderungsverteilung[0]);

    // A stored delay beyond the longest plan stays in the document; only the calculation bounds it.
    for (const auto& [verzug, monate] : {std::pair{500, 168}, std::pair{-3, 0}}) {
        Json lang = ladeDaten("plan_szenario.json");
        // The 5 % on revenue gives the setting an effect besides the delay, so wasWaereWennPlan
        // has a variant to return even when the delay is bounded to 0.
        lang["szenarioRechner"] = Json{{"aktiv", true}, {"umsatz", 5}, {"verzug", verzug}};
        const PlanPtr p = planAus(lang);
        EXPECT_EQ(szenarioRechnerAlsJson(p->wasWaereWennEinstellung())["verzug"], verzug);
        EXPECT_EQ(wasWaereWennPlan(*p)->zahlungsverzugMonate(), monate);
    }

    // The variant points back at the same list of cases, and stands for itself.
    const auto varianten = szenarioVarianten(*w);
    ASSERT_EQ(varianten.size(), 4u);
    EXPECT_EQ(varianten[1].plan, plan);
    EXPECT_EQ(varianten[3].plan, w);
    EXPECT_EQ(varianten[3].bezeichnung, "Was wäre wenn?");
    EXPECT_EQ(w->planMitWasWaereWenn(), w);
    // A worst case does not stack the what-if setting on top of its own deviations; it returns
    // itself.
    EXPECT_EQ(plan->worstCase()->planMitWasWaereWenn(), plan->worstCase());
}

TEST(Szenarien, ausgegebeneVarianteHaeltIhrenBasisplan)
{
    Json d = ladeDaten("plan_szenario.json");
    d["szenarioRechner"] = Json::parse(R"({"aktiv":true,"umsatz":-10})");
    PlanPtr plan = planAus(d);
    // Observes the plan's lifetime without extending it.
    const std::weak_ptr<const Plan> basis = plan;
    PlanPtr w = plan->planMitWasWaereWenn();
    // Drops the test's own reference. From here on only the variant, through basisPlan, keeps the
    // plan alive.
    plan.reset();
    ASSERT_FALSE(basis.expired());
    EXPECT_EQ(w->basisPlan->planId(), "p1");
    EXPECT_EQ(szenarioVarianten(*w).size(), 4u);
    // -10 % on revenue turns a price of 100 into 90. The model is still readable although the
    // caller gave up the plan.
    EXPECT_DOUBLE_EQ(w->modellDesPlans().erloese[0].preis[0], 90);
    // No reference cycle between the plan and its variant.
    w.reset();
    EXPECT_TRUE(basis.expired());
}

TEST(Szenarien, vergleichsZeilenLassenLeerePositionenAus)
{
    const PlanPtr plan = planAus(ladeDaten("plan_szenario.json"));
    ASSERT_EQ(szenarioVergleichsPositionen().size(), 12u);
    const std::vector<TabellenZeile> zeilen = szenarioVergleichsZeilen(*plan);
    ASSERT_GE(zeilen.size(), 4u);
    // Each position is a group row without values, followed by one row per case in the order
    // worst, base, best.
    EXPECT_EQ(zeilen[0].bezeichnung, "Umsatzerlöse");
    EXPECT_EQ(zeilen[0].art, ZeilenArt::gruppe);
    EXPECT_FALSE(zeilen[0].werte.has_value());
    struct Fall
    {
        const char* bezeichnung;
        double umsatz;
    };
    // The base of 12000 with the default deviations of -10 % and +10 % gives 10800 and 13200.
    const Fall faelle[] = {{"Worst Case", 10800}, {"Base Case", 12000}, {"Best Case", 13200}};
    for (std::size_t i = 0; i < 3; ++i) {
        const TabellenZeile& z = zeilen[i + 1];
        EXPECT_EQ(z.bezeichnung, faelle[i].bezeichnung);
        EXPECT_EQ(z.art, ZeilenArt::normal);
        ASSERT_TRUE(z.werte.has_value());
        // One value per plan year.
        ASSERT_EQ(z.werte->size(), 3u);
        for (double w : *z.werte)
            EXPECT_NEAR(w, faelle[i].umsatz, 1e-6) << z.bezeichnung;
    }
    std::vector<std::string> koepfe;
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].art == ZeilenArt::gruppe) {
            koepfe.push_back(zeilen[i].bezeichnung);
            // The checks below read the two rows after the heading, so the list must reach that
            // far.
            ASSERT_LT(i + 2, zeilen.size());
            // For these four positions the base case, the second row after the heading, is set as
            // a sum row; the worst case above it stays a normal row.
            const bool hervorgehoben =
                koepfe.back() == "Rohertrag" || koepfe.back() == "Gewinn vor Steuern" ||
                koepfe.back() == "Gewinn nach Steuern" || koepfe.back() == "Kontostand Jahresende";
            EXPECT_EQ(zeilen[i + 2].art, hervorgehoben ? ZeilenArt::summe : ZeilenArt::normal)
                << koepfe.back();
            EXPECT_EQ(zeilen[i + 1].art, ZeilenArt::normal) << koepfe.back();
        }
    // Positions without figures in this plan are left out together with their heading, which is
    // why fewer than the twelve possible positions appear.
    EXPECT_EQ(std::count(koepfe.begin(), koepfe.end(), "Sonstige Erträge"), 0);
    EXPECT_EQ(std::count(koepfe.begin(), koepfe.end(), "Abschreibungen"), 0);
    EXPECT_EQ(koepfe.back(), "Kontostand Jahresende");
    // Operating costs move by 20 % in the worst case and count negative.
    const auto kosten = std::find(koepfe.begin(), koepfe.end(), "Betriebliche Kosten");
    ASSERT_NE(kosten, koepfe.end());
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].bezeichnung == "Betriebliche Kosten") {
            // Index 1 is the second year. 600 a month gives 7200 a year, and 20 % more gives 8640,
            // shown as -8640 in the worst case and -7200 in the base case.
            EXPECT_NEAR((*zeilen[i + 1].werte)[1], -600 * 12 * 1.2, 1e-6);
            EXPECT_NEAR((*zeilen[i + 2].werte)[1], -600 * 12, 1e-6);
        }
}
