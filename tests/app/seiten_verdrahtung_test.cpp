/*
 * Starts the program with the sample plan, steps through the pages of the plan view and checks
 * which widget is shown, where the what-if banner stands and how a what-if slider follows mouse
 * and keys. One table ties each page value to a finder for its widget class and to a flag for the
 * banner, and two of the tests loop over it. The fixture's oeffne has to run first, because it
 * sets the view pointer that the other helpers use. The what-if settings are written through the
 * store, not to the view, so the view has to pick up the change itself.
 */
#include "app_test_hilfen.h"

#include "input/eingabe_seiten.h"
#include "input/finanzierung_seite.h"
#include "input/investitionen_seite.h"
#include "input/privat_seite.h"
#include "input/unternehmen_seite.h"
#include "reports/export_seite.h"
#include "results/auswertungs_seite.h"
#include "results/ergebnis_tabellen_seiten.h"
#include "results/plausibilitaets_liste.h"
#include "results/szenario_seite.h"
#include "shell/plan/eingaben_seite.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/plan/ueberblick_seite.h"

#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <functional>

namespace kwx {
namespace {

// The shown page of the view when it is a T, else null.
template <class T> QWidget* seiteAls(QWidget* ansicht)
{
    // The search covers all descendants and skips pages of type T that exist but are hidden.
    // isVisibleTo looks only at the chain up to the view, so the result does not depend on the
    // window being on the screen.
    for (QWidget* w : ansicht->findChildren<QWidget*>())
        if (dynamic_cast<T*>(w) && w->isVisibleTo(ansicht)) return w;
    return nullptr;
}

struct Fall
{
    PlanSeite seite;
    std::function<QWidget*(QWidget*)> finde;
    bool rechnetMitVariante; // shows the what-if banner while the plan has a variant
};

// The entries must stand in the order of allePlanSeiten, because the first test compares the two
// lists index by index.
const Fall faelle[] = {
    {PlanSeite::ueberblick, seiteAls<UeberblickSeite>, true},
    {PlanSeite::eingaben, seiteAls<EingabenUebersicht>, false},
    {PlanSeite::unternehmen, seiteAls<UnternehmenSeite>, false},
    {PlanSeite::erloese, seiteAls<ErloeseSeite>, false},
    {PlanSeite::wareneinsatz, seiteAls<WareneinsatzSeite>, false},
    {PlanSeite::kosten, seiteAls<KostenSeite>, false},
    {PlanSeite::personal, seiteAls<PersonalSeite>, false},
    {PlanSeite::investitionen, seiteAls<InvestitionenSeite>, false},
    {PlanSeite::finanzierung, seiteAls<FinanzierungSeite>, false},
    {PlanSeite::privat, seiteAls<PrivatSeite>, false},
    {PlanSeite::auswertung, seiteAls<AuswertungsSeite>, true},
    {PlanSeite::guv, seiteAls<GuvSeite>, true},
    {PlanSeite::liquiditaet, seiteAls<LiquiditaetsSeite>, true},
    {PlanSeite::szenarien, seiteAls<SzenarioSeite>, false},
    {PlanSeite::plausibilitaet, seiteAls<PlausibilitaetsSeite>, false},
    {PlanSeite::export_, seiteAls<ExportSeite>, true},
};

class SeitenVerdrahtungTest : public test::AppTest
{
  protected:
    // Null until oeffne has run; the fixture never deletes it.
    PlanAnsicht* ansicht = nullptr;

    void oeffne()
    {
        bedingungenAkzeptiert() = true;
        setze(einstellung::bedingungen, "2026-11");
        starte();
        ansicht = oeffneMusterplan();
        ASSERT_NE(ansicht, nullptr);
    }
    void zeige(PlanSeite seite)
    {
        ansicht->geheZuSeite(seite);
        raeume();
        ASSERT_EQ(ansicht->aktuelleSeite(), seite);
    }
    // Gives null for a missing banner as well as for a hidden one, so the tests treat both the
    // same.
    QWidget* leiste() const
    {
        auto* w = ansicht->findChild<QWidget*>(QStringLiteral("szenario_hinweis"));
        return w && w->isVisibleTo(ansicht) ? w : nullptr;
    }
    // Switching off keeps the -20, 10 and 1 in place and changes only "aktiv", so the second round
    // of the banner test shows that the flag decides, not values of zero.
    void schalteWasWaereWenn(bool aktiv)
    {
        lauf->speicher().aktualisierePlan(ansicht->planId(), [aktiv](Json& d) {
            d["szenarioRechner"] = {{"aktiv", aktiv}, {"umsatz", -20}, {"material", 0},
                                    {"personal", 0},  {"kosten", 10},  {"verzug", 1}};
        });
        raeume();
    }
};

// Every page of the plan view is the real page of its layer, none the stand-in of a page not built.
TEST_F(SeitenVerdrahtungTest, JedeSeiteBautIhreEchteSeite)
{
    // Equal lengths keep allePlanSeiten[i] in range below, and a newly added page fails here until
    // the table has an entry for it.
    ASSERT_EQ(std::size(faelle), allePlanSeiten.size());
    oeffne();
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const Fall& f = faelle[i];
        ASSERT_EQ(f.seite, allePlanSeiten[i]);
        zeige(f.seite);
        EXPECT_NE(f.finde(ansicht), nullptr) << planSeitenName(f.seite);
        EXPECT_EQ(ansicht->findChild<QWidget*>(QStringLiteral("seite_nicht_verfuegbar")), nullptr)
            << planSeitenName(f.seite);
        EXPECT_EQ(ansicht->findChild<QWidget*>(QStringLiteral("platzhalter_text")), nullptr)
            << planSeitenName(f.seite);
    }
}

// With the what-if calculation on, the banner stands above exactly the pages that compute with the
// variant; switched off, above none.
TEST_F(SeitenVerdrahtungTest, WasWaereWennLeisteUeberGenauDenRechnendenSeiten)
{
    oeffne();
    schalteWasWaereWenn(true);
    // Makes sure the stored settings really yield a variant before the banner is judged by them.
    ASSERT_TRUE(lauf->speicher().planMitId(ansicht->planId())->planMitWasWaereWenn()->istWasWaereWenn);
    for (const Fall& f : faelle) {
        zeige(f.seite);
        QWidget* seite = f.finde(ansicht);
        ASSERT_NE(seite, nullptr) << planSeitenName(f.seite);
        QWidget* banner = leiste();
        EXPECT_EQ(banner != nullptr, f.rechnetMitVariante) << planSeitenName(f.seite);
        if (!banner) continue;
        // height() is one past the last pixel row, so a banner at y 0 with height 40 ends at 40,
        // and a page that starts at y 40 still counts as below it.
        const int bannerUnten = banner->mapTo(ansicht, QPoint(0, banner->height())).y();
        EXPECT_LE(bannerUnten, seite->mapTo(ansicht, QPoint(0, 0)).y()) << planSeitenName(f.seite);
        // A banner collapsed to no height would pass the position check above.
        EXPECT_GT(banner->height(), 0);
    }
    // The view stays open, so this round checks that a banner already shown goes away again.
    schalteWasWaereWenn(false);
    for (const Fall& f : faelle) {
        zeige(f.seite);
        EXPECT_EQ(leiste(), nullptr) << planSeitenName(f.seite);
    }
}

// In the running program: a click on the first what-if slider's thumb and five presses of → move it
// a step each; the value, the stored setting and the focus follow every step.
TEST_F(SeitenVerdrahtungTest, WasWaereWennReglerFolgtDerTastatur)
{
    oeffne();
    lauf->fenster().resize(1600, 1000);
    // Qt reports a focus widget only while a window of the program is active; otherwise the loop
    // below would find null.
    lauf->fenster().activateWindow();
    QApplication::setActiveWindow(&lauf->fenster());
    zeige(PlanSeite::szenarien);
    auto* schieber = ansicht->findChild<QSlider*>(QStringLiteral("regler_umsatz"));
    ASSERT_NE(schieber, nullptr);
    auto* rolle = qobject_cast<QScrollArea*>(schieber->parentWidget());
    // Climbs to the nearest enclosing scroll area; the direct parent is normally a content widget,
    // so the cast above rarely succeeds by itself.
    for (QWidget* w = schieber->parentWidget(); w && !rolle; w = w->parentWidget())
        rolle = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(rolle, nullptr);
    rolle->ensureWidgetVisible(schieber, 0, 200);
    raeume();
    ASSERT_EQ(schieber->value(), 0);
    // The option is filled by hand because QSlider's own initStyleOption is protected. The thumb's
    // rectangle depends on orientation, range and position, so all of them must be set.
    QStyleOptionSlider option;
    option.initFrom(schieber);
    option.orientation = schieber->orientation();
    option.minimum = schieber->minimum();
    option.maximum = schieber->maximum();
    option.sliderPosition = option.sliderValue = schieber->value();
    const QRect griff =
        schieber->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, schieber);
    // A click on the centre of the thumb gives the slider focus but leaves the value at 0, whereas
    // a click on the groove would move it and shift every number expected below.
    QTest::mouseClick(schieber, Qt::LeftButton, {}, griff.center());
    raeume();
    for (int schritt = 1; schritt <= 5; ++schritt) {
        // The key goes to whatever holds the focus now, not to schieber, since a change in the
        // store may replace the slider; the name check shows it is still the same control.
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr) << schritt;
        ASSERT_EQ(fokus->objectName(), QStringLiteral("regler_umsatz")) << schritt;
        ASSERT_TRUE(fokus->isVisible()) << schritt;
        QTest::keyClick(fokus, Qt::Key_Right);
        raeume();
        const Json& d = lauf->speicher().planMitId(ansicht->planId())->dokument();
        ASSERT_TRUE(d.contains("szenarioRechner")) << schritt;
        EXPECT_EQ(d["szenarioRechner"]["umsatz"].get<double>(), schritt);
        auto* jetzt = ansicht->findChild<QSlider*>(QStringLiteral("regler_umsatz"));
        // More than one slider can carry this name while a replaced one still exists, so a visible
        // one is preferred.
        for (auto* s : ansicht->findChildren<QSlider*>(QStringLiteral("regler_umsatz")))
            if (s->isVisible()) jetzt = s;
        ASSERT_NE(jetzt, nullptr);
        EXPECT_EQ(jetzt->value(), schritt);
        EXPECT_EQ(QApplication::focusWidget(), jetzt) << "the focus stays on the slider, step " << schritt;
    }
    auto* wert = ansicht->findChild<QLabel*>(QStringLiteral("regler_wert_umsatz"));
    for (auto* l : ansicht->findChildren<QLabel*>(QStringLiteral("regler_wert_umsatz")))
        if (l->isVisible()) wert = l;
    ASSERT_NE(wert, nullptr);
    // Five steps from 0 give 5, shown with its sign.
    EXPECT_EQ(wert->text(), QStringLiteral("+5 %"));
}

} // namespace
} // namespace kwx
