/*
 * Checks the page that sums up a plan's inputs as one card per section, each with a status line, a
 * value or both. Every test puts a plan into the store of the test environment and builds the
 * widget with seite(). It then either reads labels through text() or clicks cards, whose callback
 * collects the section in geoeffnet. Cards are found as "karte_" plus the section's name, so
 * renaming a section or an object name breaks the lookups here.
 */
#include "shell/plan/eingaben_seite.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "plan_fixturen.h"
#include "thema_test_hilfen.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class EingabenSeiteTest : public test::ThemaTest
{
  protected:
    test::BildschirmUmgebung u;
    // Sections the page asked to open, in the order of the clicks. GoogleTest builds a new fixture
    // for each test, so the list starts empty.
    std::vector<PlanSeite> geoeffnet;

    // Labels are read only after warteAufbau() has returned. The caller owns the widget; as a
    // local of the test body it is destroyed before the fixture, whose geoeffnet the callback
    // reaches through this.
    std::unique_ptr<EingabenUebersicht> seite(const PlanPtr& plan)
    {
        auto s = std::make_unique<EingabenUebersicht>(u.kontext(), plan,
                                                      [this](PlanSeite ziel) { geoeffnet.push_back(ziel); });
        s->resize(800, 1200);
        s->show();
        test::warteAufbau();
        return s;
    }

    // Gives a marker text in place of a null access, so a missing card or label fails as a
    // readable mismatch and the two cases can be told apart in the output.
    static QString text(QWidget* s, PlanSeite ziel, const char* teil)
    {
        // fromLatin1 gets no length here, so the name must end in a null character.
        auto* karte = s->findChild<QWidget*>(QStringLiteral("karte_") +
                                             QString::fromLatin1(planSeitenName(ziel).data()));
        if (!karte) return QStringLiteral("<keine Karte>");
        auto* l = karte->findChild<QLabel*>(QString::fromLatin1(teil));
        return l ? l->text() : QStringLiteral("<kein Text>");
    }
};

// The same plan is checked twice: first the bare counts, then the wording the cards make of them.
// A count of 0 turns into a phrase such as "noch keine Stellen" and not into "0 Stellen", and own
// funds of 3000 with 0 loans become "Eigenmittel, keine Darlehen".
TEST_F(EingabenSeiteTest, ZaehltNurPositionenMitWerten)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeShellPlan("plan_eingaben"));
    const EingabenZaehlung z = zaehleEingaben(*plan);
    EXPECT_EQ(z.erloese, 1);       // quantities all 0 do not count, one month does
    EXPECT_EQ(z.kosten, 1);        // the empty cost line does not count
    EXPECT_EQ(z.personal, 0);      // head count 0 in every month
    EXPECT_EQ(z.investitionen, 0); // no date, or no net price
    EXPECT_EQ(z.darlehen, 0);      // no payout date
    EXPECT_DOUBLE_EQ(z.eigenmittel, 3000);

    auto s = seite(plan);
    EXPECT_EQ(text(s.get(), PlanSeite::erloese, "karte_status"), QStringLiteral("1 Position"));
    EXPECT_EQ(text(s.get(), PlanSeite::kosten, "karte_status"), QStringLiteral("1 Position"));
    EXPECT_EQ(text(s.get(), PlanSeite::personal, "karte_status"), QStringLiteral("noch keine Stellen"));
    EXPECT_EQ(text(s.get(), PlanSeite::investitionen, "karte_status"), QStringLiteral("noch keine"));
    EXPECT_EQ(text(s.get(), PlanSeite::finanzierung, "karte_status"),
              QStringLiteral("Eigenmittel, keine Darlehen"));
    // The expected text comes from the formatter, so this line checks the amount and not its
    // notation. The notation is spelled out in the next test.
    EXPECT_EQ(text(s.get(), PlanSeite::finanzierung, "karte_wert"),
              QString::fromStdString(formatiereBetrag(3000)));
    EXPECT_EQ(text(s.get(), PlanSeite::unternehmen, "karte_wert"), QStringLiteral("EUR"));
    EXPECT_EQ(text(s.get(), PlanSeite::privat, "karte_status"),
              QStringLiteral("nicht in die Liquiditätsplanung übernommen"));
}

// The first year's sums of the three golden plans, worked out by hand beside the engine's tests.
TEST_F(EingabenSeiteTest, ZeigtErsteJahresSummenDerGoldenenPlaene)
{
    struct Fall
    {
        const char* plan;
        const char *erloese, *waren, *kosten, *personal, *investitionen, *privat;
    };
    const Fall faelle[] = {
        // 9 months: revenue 10,000, wood 2,000, rent 1,000 + insurance 100, journeyman 2,400; the saw.
        {"einzelunternehmen", "90.000\u00a0€", "18.000\u00a0€", "9.900\u00a0€", "21.600\u00a0€",
         "12.000\u00a0€", "0\u00a0€"},
        // 12 months: licences 20,000, office 3,000; the server.
        {"kapitalgesellschaft", "240.000\u00a0€", "0\u00a0€", "36.000\u00a0€", "0\u00a0€", "24.000\u00a0€",
         "0\u00a0€"},
        // 6 months: revenue 500, phone 59.50 gross, private need 1,250.
        {"gruender", "3.000\u00a0€", "0\u00a0€", "357\u00a0€", "0\u00a0€", "0\u00a0€", "7.500\u00a0€"},
    };
    for (const Fall& f : faelle) {
        // Adds the plan's name to a failure, since the checks below name only the section.
        SCOPED_TRACE(f.plan);
        const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan(f.plan));
        auto s = seite(plan);
        // Ties each expected sum to its card. The company and financing cards are left out because
        // the table has no sum for them.
        const std::pair<PlanSeite, const char*> werte[] = {{PlanSeite::erloese, f.erloese},
                                                           {PlanSeite::wareneinsatz, f.waren},
                                                           {PlanSeite::kosten, f.kosten},
                                                           {PlanSeite::personal, f.personal},
                                                           {PlanSeite::investitionen, f.investitionen},
                                                           {PlanSeite::privat, f.privat}};
        // The expected texts hold UTF-8 characters outside Latin-1's single bytes, hence fromUtf8
        // here, while the section names go through fromLatin1.
        for (const auto& [ziel, erwartet] : werte)
            EXPECT_EQ(text(s.get(), ziel, "karte_wert"), QString::fromUtf8(erwartet)) << planSeitenName(ziel);
        const QString intro = s->findChild<QLabel*>(QStringLiteral("eingaben_intro"))->text();
        EXPECT_EQ(intro, QStringLiteral("Summen für %1. Tippen zum Bearbeiten.").arg(plan->planStartJahr()));
    }
}

// For this legal form the private card explains itself as guidance for the managing director's
// salary. The financing line is the counterpart to the first test: with own funds and one loan it
// reads "Eigenmittel und 1 Darlehen".
TEST_F(EingabenSeiteTest, KapitalgesellschaftUndDarlehen)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("kapitalgesellschaft"));
    auto s = seite(plan);
    EXPECT_EQ(text(s.get(), PlanSeite::unternehmen, "karte_status"), QStringLiteral("Kapitalgesellschaft"));
    // Whatever privatUebernehmen says.
    EXPECT_EQ(text(s.get(), PlanSeite::privat, "karte_status"),
              QStringLiteral("Orientierung für das Geschäftsführergehalt"));
    EXPECT_EQ(text(s.get(), PlanSeite::finanzierung, "karte_status"),
              QStringLiteral("Eigenmittel und 1 Darlehen"));
    EXPECT_EQ(text(s.get(), PlanSeite::investitionen, "karte_status"), QStringLiteral("1 Anschaffung"));
}

// Uses the plan whose staff and investment cards count 0 entries, so it also shows that a card
// without entries still opens its section.
TEST_F(EingabenSeiteTest, TippenOeffnetDenAbschnitt)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeShellPlan("plan_eingaben"));
    auto s = seite(plan);
    const PlanSeite ziele[] = {PlanSeite::unternehmen,  PlanSeite::erloese,  PlanSeite::wareneinsatz,
                               PlanSeite::kosten,       PlanSeite::personal, PlanSeite::investitionen,
                               PlanSeite::finanzierung, PlanSeite::privat};
    for (PlanSeite ziel : ziele) {
        auto* karte = s->findChild<QWidget*>(QStringLiteral("karte_") +
                                             QString::fromLatin1(planSeitenName(ziel).data()));
        // Stops the test here, because mouseClick needs a real widget.
        ASSERT_NE(karte, nullptr);
        QTest::mouseClick(karte, Qt::LeftButton);
    }
    // Compares content and order: a card that reports twice, not at all or with another section
    // makes the lists differ.
    EXPECT_EQ(geoeffnet, std::vector<PlanSeite>(std::begin(ziele), std::end(ziele)));
}

} // namespace
} // namespace kwx
