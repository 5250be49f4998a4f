/*
 * Checks how a scenario is laid over a plan model: percentage deviations for revenue, costs and
 * staff, and a delay in customer payments. The result is a new model, and the source must stay
 * unchanged. Lists and series that a scenario doesn't touch share their storage with the source,
 * which teiltMit makes visible, while scaled series are new. Commission rates are adjusted against
 * the price change, so that the commission amount follows the deviation for external services and
 * not the one for revenue.
 */
#include "core/szenario_overlay.h"

#include <gtest/gtest.h>

using namespace kwx;

namespace {

// Every entry gets the quantity 3. A line without its own payment term has the term 0 and a
// cleared flag; the flag, not the number, tells it apart from a line with its own term of 0.
ErloesPosition zeile(std::string name, std::vector<double> preis, std::vector<double> provision = {},
                     std::optional<int> ziel = std::nullopt)
{
    ErloesPosition p;
    // The series length is taken from the prices before they are moved away; the other way round
    // the quantity would be empty.
    p.name = std::move(name);
    p.ustSatz = 0.19;
    p.menge = std::vector<double>(preis.size(), 3.0);
    p.preis = std::move(preis);
    p.provision = std::move(provision);
    p.zahlungsziel = ziel.value_or(0);
    p.hatZahlungsziel = ziel.has_value();
    p.gruppe = "Gruppe";
    return p;
}

KostenPosition kosten(std::vector<double> betrag)
{
    KostenPosition k;
    k.name = "Miete";
    k.ustSatz = 0.19;
    k.betrag = std::move(betrag);
    k.zahlungsziel = 1;
    return k;
}

PlanModell modell()
{
    // Series have two entries although the plan has three years, so the expected values below are
    // per entry and don't depend on the plan length.
    PlanModell m;
    m.name = "Test";
    m.years = 3;
    m.forderungsverteilung = {0.5, 0.5};
    m.eigenmittel = {Zahlung{Datum{2026, 1, 1}, 5000}};
    m.erloese = {zeile("Beratung", {100, 200}, {0.1, 0.2}), zeile("Kurse", {50, 50}, {}, 24)};
    m.sonstigeErtraege = {zeile("Miete", {10, 10}, {}, 3)};
    m.wareneinkauf = {zeile("Material", {20, 30}, {}, 2)};
    m.fremdleistungen = {zeile("Subunternehmer", {40, 40})};
    m.provision.satz = {0.05, 0.05};
    m.provision.ustSatz = 0.19;
    m.provision.zahlungsziel = 2;
    // Categories form an ordered list of name and lines, so the tests can reach them by position.
    m.kosten = KostenKategorien{{"raumkosten", GeteilteListe<KostenPosition>{kosten({1000, 1000})}},
                                {"fahrzeugkosten", GeteilteListe<KostenPosition>{kosten({300, 400})}}};
    PersonalPosition p;
    p.name = "Verkauf";
    p.sozialSatz = 0.21;
    p.anzahl = {1, 2};
    p.gehalt = {3000, 3000};
    m.personal = {p};
    return m;
}

void erwarteReihe(const Reihe& ist, const std::vector<double>& soll)
{
    // ASSERT leaves only this helper, not the calling test. It protects the loop from reading past
    // the end when the lengths differ.
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < soll.size(); ++i)
        EXPECT_NEAR(ist[i], soll[i], 1e-12) << "Eintrag " << i;
}

} // namespace

TEST(SzenarioOverlay, nullAbweichungGibtGleicheWerteInNeuenReihen)
{
    const PlanModell m = modell();
    // With no deviation the values are equal, yet the price series is a separate one: scaling by 1
    // is not skipped.
    const PlanModell s = mitSzenario(m, SzenarioAbweichungen{}, 0);
    EXPECT_EQ(s.erloese[0].preis, m.erloese[0].preis);
    EXPECT_FALSE(s.erloese[0].preis.teiltMit(m.erloese[0].preis));
    EXPECT_EQ(s.erloese[0].provision, m.erloese[0].provision);
    EXPECT_EQ(s.kosten[0].second[0].betrag, m.kosten[0].second[0].betrag);
    EXPECT_EQ(s.personal[0].gehalt, m.personal[0].gehalt);
    EXPECT_EQ(s.provision.satz, m.provision.satz);
    EXPECT_EQ(s.erloese[1].zahlungsziel, 24);
    EXPECT_EQ(s.forderungsverteilung, m.forderungsverteilung);
}

TEST(SzenarioOverlay, teiltUnveraenderteListenMitDerQuelle)
{
    const PlanModell m = modell();
    SzenarioAbweichungen a;
    // Two deviations and a delay are set at once, so sharing is checked on a model that really
    // changes. Within a changed line the quantity is still shared; only the price or the salary is
    // replaced, here 3000 x 1.1 = 3300.
    a.erloese = 0.2;
    a.personal = 0.1;
    const PlanModell s = mitSzenario(m, a, 2);
    EXPECT_TRUE(s.eigenmittel.teiltMit(m.eigenmittel));
    EXPECT_TRUE(s.kstMonate.teiltMit(m.kstMonate));
    EXPECT_TRUE(s.investitionen.teiltMit(m.investitionen));
    EXPECT_TRUE(s.steuerbescheide.teiltMit(m.steuerbescheide));
    EXPECT_TRUE(s.erloese[0].menge.teiltMit(m.erloese[0].menge));
    EXPECT_TRUE(s.personal[0].anzahl.teiltMit(m.personal[0].anzahl));
    EXPECT_FALSE(s.personal[0].gehalt.teiltMit(m.personal[0].gehalt));
    erwarteReihe(s.personal[0].gehalt, {3300, 3300});
    EXPECT_EQ(s.personal[0].sozialSatz, 0.21);
    EXPECT_EQ(s.name, "Test");
    EXPECT_EQ(s.years, 3);
    // The source stays as it was.
    erwarteReihe(m.erloese[0].preis, {100, 200});
    erwarteReihe(m.forderungsverteilung, {0.5, 0.5});
}

TEST(SzenarioOverlay, provisionFolgtDerFremdleistungsAbweichung)
{
    const PlanModell m = modell();
    SzenarioAbweichungen a;
    a.erloese = -0.1;
    const PlanModell s = mitSzenario(m, a, 0);
    erwarteReihe(s.erloese[0].preis, {90, 180});
    // The rate is divided by the revenue factor, because the price it applies to has shrunk. 180 x
    // 0.2 / 0.9 is 40, the same as 200 x 0.2 before. The plan-wide commission rate follows the
    // same rule.
    erwarteReihe(s.erloese[0].provision, {0.1 / 0.9, 0.2 / 0.9});
    erwarteReihe(s.provision.satz, {0.05 / 0.9, 0.05 / 0.9});
    // Commission amount = quantity x price x rate stays where it was.
    EXPECT_NEAR(s.erloese[0].preis[1] * s.erloese[0].provision[1], 200 * 0.2, 1e-9);
    EXPECT_EQ(s.provision.ustSatz, 0.19);
    EXPECT_EQ(s.provision.zahlungsziel, 2);

    // The deviation for external services is applied on top: the rate becomes 0.2 x 1.1 / 0.9, and
    // 180 times that is 44, ten percent above the original 40.
    a.fremdleistungen = 0.1;
    const PlanModell t = mitSzenario(m, a, 0);
    EXPECT_NEAR(t.erloese[0].preis[1] * t.erloese[0].provision[1], 200 * 0.2 * 1.1, 1e-9);
    erwarteReihe(t.fremdleistungen[0].preis, {44, 44});
}

TEST(SzenarioOverlay, erloesAufNullLaesstProvisionssaetze)
{
    SzenarioAbweichungen a;
    // A deviation of -1 makes the revenue factor 0, by which no rate can be divided. The rates
    // then stay as they are, and the 0.3 for external services isn't applied to them either; with
    // prices of 0 the commission is 0 anyway.
    a.erloese = -1;
    a.fremdleistungen = 0.3;
    const PlanModell s = mitSzenario(modell(), a, 0);
    erwarteReihe(s.erloese[0].preis, {0, 0});
    erwarteReihe(s.erloese[0].provision, {0.1, 0.2});
    erwarteReihe(s.provision.satz, {0.05, 0.05});
}

TEST(SzenarioOverlay, verzugVerschiebtNurKundenzahlungen)
{
    const PlanModell s = mitSzenario(modell(), SzenarioAbweichungen{}, 2);
    // Each month of delay puts a zero in front of the distribution, so the shares still add up to
    // 1 but arrive two months later.
    erwarteReihe(s.forderungsverteilung, {0, 0, 0.5, 0.5});
    EXPECT_EQ(s.erloese[0].zahlungsziel, 0); // uses the shifted distribution
    EXPECT_FALSE(s.erloese[0].hatZahlungsziel);
    EXPECT_EQ(s.erloese[1].zahlungsziel, 26); // own term, not limited to 24
    EXPECT_EQ(s.sonstigeErtraege[0].zahlungsziel, 5);
    // Payments the business itself makes, for goods, costs and commission, keep their terms.
    EXPECT_EQ(s.wareneinkauf[0].zahlungsziel, 2);
    EXPECT_EQ(s.kosten[0].second[0].zahlungsziel, 1);
    EXPECT_EQ(s.provision.zahlungsziel, 2);
}

TEST(SzenarioOverlay, kostenJeKategorieUndFehlendeKategorieBleibt)
{
    SzenarioAbweichungen a;
    // A deviation for a category the model doesn't have adds none, and a category without a
    // deviation keeps its amounts. For vehicle costs 300 and 400 become 360 and 480.
    a.kosten = {{"fahrzeugkosten", 0.2}, {"marketing", 0.5}};
    const PlanModell m = modell();
    const PlanModell s = mitSzenario(m, a, 0);
    ASSERT_EQ(s.kosten.size(), 2u);
    EXPECT_EQ(s.kosten[0].first, "raumkosten");
    erwarteReihe(s.kosten[0].second[0].betrag, {1000, 1000});
    EXPECT_EQ(s.kosten[1].first, "fahrzeugkosten");
    erwarteReihe(s.kosten[1].second[0].betrag, {360, 480});
    const KostenPosition& k = s.kosten[1].second[0];
    EXPECT_EQ(k.name, "Miete");
    EXPECT_EQ(k.ustSatz, 0.19);
    EXPECT_EQ(k.zahlungsziel, 1);
}

TEST(SzenarioOverlay, erloesPositionBehaeltStammdaten)
{
    const ErloesPosition quelle = zeile("Kurse", {50, 60}, {0.1, 0.1}, 4);
    // The arguments differ in kind: 0.1 is a deviation (50 becomes 55), 3 is the delay in months
    // (4 becomes 7), and 2 is a finished factor for the commission rate (0.1 becomes 0.2).
    const ErloesPosition neu = erloesPositionMitSzenario(quelle, 0.1, 3, 2);
    EXPECT_EQ(neu.name, "Kurse");
    EXPECT_EQ(neu.ustSatz, 0.19);
    EXPECT_EQ(neu.gruppe, "Gruppe");
    EXPECT_TRUE(neu.hatZahlungsziel);
    EXPECT_EQ(neu.zahlungsziel, 7);
    EXPECT_TRUE(neu.menge.teiltMit(quelle.menge));
    erwarteReihe(neu.preis, {55, 66});
    erwarteReihe(neu.provision, {0.2, 0.2});
    erwarteReihe(skaliereReihe(Reihe{1, -2, 0}, 1.5), {1.5, -3, 0});
    EXPECT_TRUE(skaliereReihe(Reihe{}, 2).empty());
}
