/*
 * Checks the scenario page: the texts and limits of its inputs, the worst and best case sets, the
 * what-if sliders and the bar that warns of an active what-if calculation. Edits go through the
 * store into two parts of the plan, szenarien for the sets and szenarioRechner for the sliders.
 * The page shows the plan object it was given, so a test either calls zeige() again after a change
 * or uses SzenarioWirt, which rebuilds on its own. The slider tests follow that loop of input,
 * store and rebuild and check that focus and position get through it.
 */
#include "results/szenario_seite.h"
#include "results/was_waere_wenn_seite.h"

#include "../bild_pruefung.h"
#include "../bildschirmfoto_ordner.h"
#include "../input/eingabe_test_hilfen.h"
#include "calc/kontostand.h"
#include "calc/szenario_rechner.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/bildschirm_element.h"
#include "core/sprache.h"
#include "shell/plan/szenario_hinweis_leiste.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Collects the texts of all labels below the widget, whether shown or hidden.
QStringList texte(const QWidget& w)
{
    QStringList t;
    for (auto* l : w.findChildren<QLabel*>())
        t << l->text();
    return t;
}

TEST(Szenariotexte, EingabeHinweisUndKategorie)
{
    setzeAktuelleSprache(Sprache::de);
    // Stored values are fractions, input texts are percentages: -0.1 becomes -10. The input text
    // uses a plain hyphen, while the shown texts further down use the real minus sign.
    EXPECT_EQ(prozentEingabeText(-0.1), "-10");
    EXPECT_EQ(prozentEingabeText(0.2), "20");
    EXPECT_EQ(prozentEingabeText(0), "0");
    // A true result means the pair is refused. A deviation of -100 or less is refused in either
    // field, -99,5 with a decimal comma is still accepted, and 150 upwards is no problem.
    EXPECT_TRUE(pruefeAbweichungen("-100", "0"));
    EXPECT_TRUE(pruefeAbweichungen("0", "-150"));
    EXPECT_FALSE(pruefeAbweichungen("-99,5", "150"));
    Json satz = Json::object();
    // A dot in the category name leads one level down, and the inner object is created when it is
    // missing. A name without a dot is written directly into the set.
    setzeKategorieAbweichung(satz, "kosten.raumkosten", 0.3);
    setzeKategorieAbweichung(satz, "erloese", -0.2);
    EXPECT_EQ(satz, (Json{{"kosten", {{"raumkosten", 0.3}}}, {"erloese", -0.2}}));

    EXPECT_EQ(reglerWertText(10, false), "+10 %");
    EXPECT_EQ(reglerWertText(0, false), "0 %");
    EXPECT_EQ(reglerWertText(-5, false), "\u22125 %");
    // The second argument switches from percent to months, where only 1 takes the singular and 0
    // takes the plural.
    EXPECT_EQ(reglerWertText(1, true), "1 Monat");
    EXPECT_EQ(reglerWertText(0, true), "0 Monate");
    EXPECT_EQ(reglerWertText(2, true), "2 Monate");
    // A difference of 0.4 is less than a whole euro and reads as unchanged, so no row shows a
    // change of zero.
    EXPECT_EQ(differenzText(1000.4, 1000), "unverändert");
    EXPECT_EQ(differenzText(1500, 1000), "+500\u00a0€");
    EXPECT_EQ(differenzText(500, 1000), "\u2212500\u00a0€");
    // The need is the first value minus the second, but not below zero: 0 - (-200) gives 200,
    // while 0 - 10 gives 0.
    EXPECT_DOUBLE_EQ(zusatzBedarf(1500, 1000), 500);
    EXPECT_DOUBLE_EQ(zusatzBedarf(0, -200), 200);
    EXPECT_DOUBLE_EQ(zusatzBedarf(0, 10), 0);
}

// Keeps one page and one view state per test. The page is a child of the window and is also held
// by a unique_ptr; that works because members of this class are destroyed before those of the base
// class, so the page leaves the window before the window goes.
class SzenarioTest : public test::EingabeTest
{
  protected:
    std::unique_ptr<SzenarioSeite> seite;
    SeitenZustandPtr zustand = std::make_shared<SeitenZustand>();

    void zeige()
    {
        // Call this again after a change, as the page keeps the plan it was built with. The
        // assignment destroys the old page before the new one gets its parent, so the window does
        // not contain both.
        seite = std::make_unique<SzenarioSeite>(u.kontext(), plan(), zustand);
        seite->setParent(u.fenster.get());
        seite->resize(1000, 800);
        // setParent hides a widget, so show() has to come after it.
        seite->show();
        test::warteAufbau();
    }
    // Returns the label texts of one category row: its name, then the worst and the best
    // deviation.
    std::vector<std::string> abweichungen(const char* kategorie)
    {
        std::vector<std::string> t;
        for (auto* l : finde(QString::fromLatin1(kategorie))->findChildren<QLabel*>())
            t.push_back(l->text().toStdString());
        return t;
    }
};

// A plan without stored sets shows the defaults and no reset button. The worst case is not simply
// the lower number: for revenue it is -10 %, for room costs +20 %.
TEST_F(SzenarioTest, VorgabenUndBearbeitenSchreibtAlles)
{
    setzeAktuelleSprache(Sprache::de);
    zeige();
    EXPECT_EQ(abweichungen("szenario_erloese"),
              (std::vector<std::string>{"Umsatzerlöse", "\u221210 %", "+10 %"}));
    EXPECT_EQ(abweichungen("szenario_kosten.raumkosten"),
              (std::vector<std::string>{"Raumkosten", "+20 %", "\u221220 %"}));
    EXPECT_EQ(finde(QStringLiteral("szenarien_zuruecksetzen")), nullptr);
    EXPECT_EQ(seite->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^kennzahl_kachel$"))).size() >=
                  3,
              true);

    QTest::mouseClick(finde(QStringLiteral("szenario_erloese")), Qt::LeftButton);
    QDialog* d = offenerDialog();
    ASSERT_NE(d, nullptr);
    auto* worst = d->findChild<QWidget*>(QStringLiteral("abweichung_worst"))->findChild<QLineEdit*>();
    auto* ok = d->findChild<QPushButton*>(QStringLiteral("blatt_uebernehmen"));
    EXPECT_EQ(worst->text(), QStringLiteral("-10"));
    // -100 is just outside the allowed range and -99,5 just inside, so the button must go off and
    // come on again while the dialog stays open.
    worst->setText(QStringLiteral("-100"));
    EXPECT_FALSE(ok->isEnabled());
    worst->setText(QStringLiteral("-99,5"));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    test::warteAufbau();

    // Only the worst value for revenue was edited, to -99,5 / 100 = -0.995. The other values must
    // be stored as well, with their defaults.
    const Json& s = dokument()["szenarien"];
    EXPECT_DOUBLE_EQ(s["worst"]["erloese"].get<double>(), -0.995);
    EXPECT_DOUBLE_EQ(s["best"]["erloese"].get<double>(), 0.1);
    EXPECT_EQ(s["worst"]["kosten"].size(), 7u) << "the whole set is written";
    EXPECT_DOUBLE_EQ(s["worst"]["personal"].get<double>(), 0.1);

    // The reset button appears only on a page built for the changed plan, hence the new call.
    zeige();
    ASSERT_NE(finde(QStringLiteral("szenarien_zuruecksetzen")), nullptr);
    // Resetting removes the key as a whole instead of writing the defaults, so the plan is back to
    // having no sets. One undo brings them back.
    static_cast<QPushButton*>(finde(QStringLiteral("szenarien_zuruecksetzen")))->click();
    test::warteAufbau();
    EXPECT_FALSE(dokument().contains("szenarien"));
    u.speicher.rueckgaengig(id);
    EXPECT_TRUE(dokument().contains("szenarien"));
}

// Rows and positions run in the same order, so index i names the same figure on both sides.
// Without an active what-if calculation there are three variants, one value column for each.
TEST_F(SzenarioTest, VergleichstabelleWieDieEngine)
{
    const auto zeilen = szenarioVergleichsTabelle(*plan(), 1);
    const auto positionen = szenarioVergleichsPositionen();
    const auto varianten = szenarioVarianten(*plan());
    ASSERT_EQ(zeilen.size(), 12u);
    ASSERT_EQ(varianten.size(), 3u);
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        for (std::size_t v = 0; v < varianten.size(); ++v)
            EXPECT_DOUBLE_EQ((*zeilen[i].werte)[v], positionen[i].wert(*varianten[v].plan, 1));
    EXPECT_EQ(zeilen.back().bezeichnung, "Kontostand Jahresende");
}

// The stored plan must change on release and not while the slider moves, since otherwise one drag
// would leave a whole series of undo steps.
TEST_F(SzenarioTest, ReglerSchreibenNurBeimLoslassenUndNurBeiAenderung)
{
    setzeAktuelleSprache(Sprache::de);
    zeige();
    auto* schieber = static_cast<QSlider*>(finde(QStringLiteral("regler_umsatz")));
    ASSERT_NE(schieber, nullptr);
    // Compared as a number of steps, so even one superfluous step would be noticed.
    const std::size_t vorher = u.speicher.kannRueckgaengig(id);

    // Released where it stood: nothing stored, no undo step.
    schieber->setSliderDown(true);
    schieber->setSliderDown(false);
    EXPECT_EQ(u.speicher.kannRueckgaengig(id), vorher);
    EXPECT_FALSE(dokument().contains("szenarioRechner"));

    // A drag to +20 writes once, on release.
    schieber->setSliderDown(true);
    for (int v = 1; v <= 20; ++v)
        schieber->setValue(v);
    EXPECT_FALSE(dokument().contains("szenarioRechner")) << "nothing while the slider moves";
    ASSERT_NE(finde(QStringLiteral("regler_zuruecksetzen")), nullptr) << "reset shows during the drag";
    schieber->setSliderDown(false);
    test::warteAufbau();
    ASSERT_TRUE(dokument().contains("szenarioRechner"));
    // The first change writes the full object, with zeros for the untouched sliders. The switch
    // stays off, because moving a slider does not activate the calculation for the other pages.
    EXPECT_EQ(dokument()["szenarioRechner"], (Json{{"aktiv", false},
                                                   {"umsatz", 20.0},
                                                   {"material", 0.0},
                                                   {"personal", 0.0},
                                                   {"kosten", 0.0},
                                                   {"verzug", 0}}));
    EXPECT_FALSE(plan()->planMitWasWaereWenn()->istWasWaereWenn) << "switch off: no variant for other pages";
    u.speicher.rueckgaengig(id);
    EXPECT_FALSE(dokument().contains("szenarioRechner")) << "one undo step";
}

// Stands in for the plan view: rebuilds the scenario page from the store after every notice.
class SzenarioWirt : public BildschirmElement
{
  public:
    SzenarioWirt(const Kontext& k, std::string id) : BildschirmElement(k), id_(std::move(id)) {}

  protected:
    // Asks the store for the plan on each build, so the new page shows the last saved values. The
    // view state is a member of the host and is therefore the same for each page.
    QWidget* baue() override
    {
        return new SzenarioSeite(kontext(), planSpeicherVon(kontext()).planMitId(id_), zustand_);
    }

  private:
    std::string id_;
    SeitenZustandPtr zustand_ = std::make_shared<SeitenZustand>();
};

// Without a press and release by the mouse, each key press counts as a finished change: it is
// stored at once and the page is rebuilt, with a new slider in place of the old one.
TEST_F(SzenarioTest, ReglerMitTastaturBehaeltFokusUndSpeichertJedenSchritt)
{
    setzeAktuelleSprache(Sprache::de);
    auto* wirt = new SzenarioWirt(u.kontext(), id);
    wirt->setParent(u.fenster.get());
    wirt->resize(1000, 3000);
    wirt->show();
    u.fenster->activateWindow();
    // Keyboard focus belongs to the active window; without this, focusWidget() would not return
    // the slider.
    QApplication::setActiveWindow(u.fenster.get());
    test::warteAufbau();
    auto* schieber = finde<QSlider>(QStringLiteral("regler_umsatz"));
    ASSERT_NE(schieber, nullptr);
    schieber->setFocus(Qt::MouseFocusReason);
    const int aufbauten = wirt->anzahlAufbauten();
    for (int schritt = 1; schritt <= 5; ++schritt) {
        // The key goes to whatever has the focus now and not to the first slider, which a rebuild
        // has replaced. If the focus were lost in one round, the next would stop here.
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr) << schritt;
        ASSERT_EQ(fokus->objectName(), QStringLiteral("regler_umsatz")) << schritt;
        QTest::keyClick(fokus, Qt::Key_Right);
        test::warteAufbau();
        ASSERT_TRUE(dokument().contains("szenarioRechner")) << schritt;
        EXPECT_EQ(dokument()["szenarioRechner"]["umsatz"].get<double>(), schritt);
        auto* jetzt = finde<QSlider>(QStringLiteral("regler_umsatz"));
        ASSERT_NE(jetzt, nullptr);
        EXPECT_EQ(jetzt->value(), schritt);
        EXPECT_EQ(QApplication::focusWidget(), jetzt) << "the focus stays on the slider, step " << schritt;
    }
    EXPECT_GT(wirt->anzahlAufbauten(), aufbauten) << "every step was stored and rebuilt the page";
    EXPECT_EQ(finde<QLabel>(QStringLiteral("regler_wert_umsatz"))->text(), QStringLiteral("+5 %"));
}

// The first step away from 0 adds the what-if column to the assumptions above the sliders; the
// slider stays where the pointer is.
TEST_F(SzenarioTest, ReglerBleibtAmPlatzWennDieTabelleDarueberWaechst)
{
    setzeAktuelleSprache(Sprache::de);
    // Switched on but with all values at 0, so there is no variant yet and the table above the
    // sliders still has its smaller form.
    aendere([](Json& d) {
        d["szenarioRechner"] = {{"aktiv", true}, {"umsatz", 0}, {"material", 0},
                                {"personal", 0}, {"kosten", 0}, {"verzug", 0}};
    });
    auto* wirt = new SzenarioWirt(u.kontext(), id);
    wirt->setParent(u.fenster.get());
    // Lower than in the keyboard test on purpose of scrolling: the content must be taller than the
    // view, or there would be no scroll position to correct.
    wirt->resize(1000, 800);
    wirt->show();
    test::warteAufbau();
    auto* schieber = finde<QSlider>(QStringLiteral("regler_umsatz"));
    ASSERT_NE(schieber, nullptr);
    auto* rolle = wirt->findChild<QScrollArea*>();
    ASSERT_NE(rolle, nullptr);
    rolle->ensureWidgetVisible(schieber, 0, 300);
    test::warteAufbau();
    // Measured against the window and not the page, because the place on screen has to stay the
    // same while the page above the slider grows.
    const int vorher = schieber->mapTo(u.fenster.get(), QPoint(0, 0)).y();
    schieber->setFocus();
    QTest::keyClick(schieber, Qt::Key_Right);
    test::warteAufbau();
    ASSERT_TRUE(plan()->planMitWasWaereWenn()->istWasWaereWenn) << "the variant exists now";
    auto* jetzt = finde<QSlider>(QStringLiteral("regler_umsatz"));
    ASSERT_NE(jetzt, nullptr);
    EXPECT_NE(jetzt, schieber);
    // The new slider may be off by one pixel, which leaves room for rounding in the layout.
    EXPECT_NEAR(jetzt->mapTo(u.fenster.get(), QPoint(0, 0)).y(), vorher, 1);
}

TEST_F(SzenarioTest, SchalterUndBannerAusschalten)
{
    setzeAktuelleSprache(Sprache::de);
    // The revenue value is stored but switched off, the state in which a plan has settings and yet
    // no variant.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        d["szenarioRechner"] = {{"aktiv", false}, {"umsatz", -20}, {"material", 0},
                                {"personal", 0},  {"kosten", 0},   {"verzug", 0}};
    });
    zeige();
    auto* schalter = finde(QStringLiteral("szenario_aktiv"));
    ASSERT_NE(schalter, nullptr);
    QTest::mouseClick(schalter, Qt::LeftButton);
    test::warteAufbau();
    EXPECT_TRUE(dokument()["szenarioRechner"]["aktiv"].get<bool>());
    ASSERT_TRUE(plan()->planMitWasWaereWenn()->istWasWaereWenn);
    // The new page sees the active calculation, which adds a fourth variant and with it a heading
    // for the what-if column.
    zeige();
    EXPECT_EQ(szenarioVarianten(*plan()).size(), 4u);
    EXPECT_TRUE(texte(*seite).contains(QStringLiteral("Was wäre wenn?")));

    // The bar switches the calculation off from outside the scenario page. It changes only aktiv,
    // so switching on again brings back the -20.
    SzenarioHinweisLeiste leiste(u.kontext(), plan());
    leiste.findChild<QPushButton*>(QStringLiteral("szenario_ausschalten"))->click();
    test::warteAufbau();
    EXPECT_FALSE(dokument()["szenarioRechner"]["aktiv"].get<bool>());
    EXPECT_EQ(dokument()["szenarioRechner"]["umsatz"].get<double>(), -20) << "the values are kept";
}

TEST_F(SzenarioTest, Bildschirmfoto)
{
    setzeAktuelleSprache(Sprache::de);
    u.speicher.aktualisierePlan(id, [](Json& d) {
        d["szenarioRechner"] = {{"aktiv", true}, {"umsatz", -15}, {"material", 5},
                                {"personal", 0}, {"kosten", 10},  {"verzug", 2}};
    });
    zeige();
    // Tall enough for the lower parts of the page; a part cut off by the scroll area would fail
    // the check below.
    seite->resize(1000, 3400);
    test::warteAufbau();
    const QString ordner = test::bildschirmfotoOrdner();
    EXPECT_TRUE(seite->grab().save(ordner + QStringLiteral("/szenarien_muster.png")));
    for (const char* teil : {"was_waere_wenn", "szenario_aktiv", "regler_umsatz", "regler_verzug"})
        EXPECT_TRUE(test::ganzSichtbar(seite.get(), finde(QString::fromLatin1(teil), seite.get()))) << teil;

    SzenarioHinweisLeiste leiste(u.kontext(), plan());
    leiste.resize(1000, 60);
    leiste.show();
    test::warteAufbau();
    // The checks below read this picture and not the widgets' properties, so they notice text that
    // exists but is painted in the wrong colour or covered.
    const QImage bild = leiste.grab().toImage();
    EXPECT_TRUE(bild.save(ordner + QStringLiteral("/szenario_banner.png")));
    // The amber bar with its two lines of white text and the button beside them, none cut off.
    EXPECT_GT(test::pixelInFarbe(bild, bild.rect(), QColor(0xFF, 0xAB, 0x2F)),
              bild.width() * bild.height() / 2);
    auto* titel = leiste.findChild<QLabel*>(QStringLiteral("szenario_hinweis_titel"));
    auto* text = leiste.findChild<QLabel*>(QStringLiteral("szenario_hinweis_text"));
    auto* aus = leiste.findChild<QPushButton*>(QStringLiteral("szenario_ausschalten"));
    // All three are checked together before their first use, since the lines below dereference
    // them.
    ASSERT_TRUE(titel && text && aus);
    EXPECT_EQ(titel->text(), QStringLiteral("Szenariorechnung aktiv"));
    EXPECT_TRUE(text->text().contains(QStringLiteral("Umsatz"))) << text->text().toStdString();
    // Each part must lie fully inside the bar and contain more than 20 pixels close to white,
    // which shows that its text was really painted.
    for (QWidget* w : std::initializer_list<QWidget*>{titel, text, aus}) {
        EXPECT_TRUE(test::ganzSichtbar(&leiste, w)) << w->objectName().toStdString();
        EXPECT_GT(test::pixelInFarbe(bild, test::rechteckIn(&leiste, w), Qt::white, 40), 20)
            << w->objectName().toStdString();
    }
    EXPECT_TRUE(test::textPasst(titel, titel->text()));
    EXPECT_TRUE(test::textPasst(aus, aus->text()));
    // A long list of deviations must not run under the button, so the two rectangles may not
    // touch.
    EXPECT_FALSE(test::rechteckIn(&leiste, text).intersects(test::rechteckIn(&leiste, aus)));
}

} // namespace
} // namespace kwx
