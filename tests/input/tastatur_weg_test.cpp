// A founder without a mouse: the revenue page and its position editor with Tab, Space, Enter and
// Escape only. Every step's focus must be visible; the grabs go to the screenshot folder.
#include "../bildschirmfoto_ordner.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/bildschirm_element.h"
#include "eingabe_test_hilfen.h"
#include "input/eingabe_seiten.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/fokus_rahmen.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The page as the plan view holds it: rebuilt from the store after every change.
class ErloeseAnsicht : public BildschirmElement
{
  public:
    ErloeseAnsicht(const Kontext& kontext, std::string id) : BildschirmElement(kontext), id_(std::move(id)) {}

  protected:
    QWidget* baue() override
    {
        return new ErloeseSeite(kontext(), planSpeicherVon(kontext()).planMitId(id_), zustand_);
    }

  private:
    std::string id_;
    SeitenZustandPtr zustand_ = std::make_shared<SeitenZustand>();
};

bool istBlau(const QColor& c)
{
    return std::abs(c.red() - farbe::blau.red()) < 40 && std::abs(c.green() - farbe::blau.green()) < 40 &&
           std::abs(c.blue() - farbe::blau.blue()) < 40;
}

// The left edge of the focused control in its own grab: the frame (or a text field's focus
// border) is blue there.
QColor randFarbe(QWidget* w)
{
    const QImage bild = w->grab().toImage();
    return bild.pixelColor(1, bild.height() / 2);
}

class TastaturWegTest : public test::EingabeTest
{
  protected:
    std::unique_ptr<ErloeseAnsicht> ansicht;
    int schritt = 0;

    void SetUp() override
    {
        test::EingabeTest::SetUp();
        ansicht = std::make_unique<ErloeseAnsicht>(u.kontext(), id);
        ansicht->setParent(u.fenster.get());
        ansicht->resize(1000, 800);
        ansicht->show();
        u.fenster->activateWindow();
        QApplication::setActiveWindow(u.fenster.get());
        test::warteAufbau();
    }
    void TearDown() override
    {
        ansicht.reset();
        test::warteAufbau();
    }
    // The key goes where a real key goes: to the focus widget of the active window.
    void taste(Qt::Key k)
    {
        QWidget* ziel = QApplication::focusWidget();
        if (!ziel) ziel = QApplication::activeWindow();
        ASSERT_NE(ziel, nullptr);
        QTest::keyClick(ziel, k);
        test::warteAufbau();
    }
    // The focus shows: the frame over the control, or the theme's focus border of a text field.
    void pruefeFokusSichtbar(const char* wo)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << wo;
        const QColor c = randFarbe(f);
        EXPECT_TRUE(istBlau(c)) << wo << " " << f->objectName().toStdString() << " "
                                << f->metaObject()->className() << " " << c.name().toStdString();
        f->window()->grab().save(test::bildschirmfotoOrdner() +
                                 QStringLiteral("/tastatur_%1.png").arg(++schritt, 2, 10, QLatin1Char('0')));
    }
    // Tabs until the focus is on a control with that key; each stop shows its focus.
    void tabBis(const QString& schluessel)
    {
        for (int i = 0; i < 60; ++i) {
            taste(Qt::Key_Tab);
            pruefeFokusSichtbar("Tab");
            if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == schluessel)
                return;
        }
        FAIL() << "nicht erreicht: " << schluessel.toStdString();
    }
};

TEST_F(TastaturWegTest, SeiteUndEditorNurMitDerTastatur)
{
    const Json vorher = dokument()["erloese"][0];
    const PlanPtr vorherPlan = plan();
    tabBis(QStringLiteral("position_erloese_0"));

    // Space opens the editor; Enter applies it unchanged and the focus comes back to the row.
    taste(Qt::Key_Space);
    QDialog* editor = offenerDialog();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("positions_editor"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget()));
    pruefeFokusSichtbar("Editor");
    taste(Qt::Key_Tab);
    pruefeFokusSichtbar("Editor Tab");
    taste(Qt::Key_Enter);
    EXPECT_EQ(offenerDialog(), nullptr);
    EXPECT_EQ(dokument()["erloese"][0]["menge"], vorher["menge"]);
    EXPECT_NE(plan(), vorherPlan); // applied (unchanged, so no undo step), not dismissed
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("position_erloese_0"));
    pruefeFokusSichtbar("nach dem Neubau");

    // Escape leaves the editor without a change.
    const std::string stand = dokument().dump();
    taste(Qt::Key_Space);
    ASSERT_NE(offenerDialog(), nullptr);
    taste(Qt::Key_Escape);
    EXPECT_EQ(offenerDialog(), nullptr);
    EXPECT_EQ(dokument().dump(), stand);

    // A help button opened with Space closes with Escape.
    tabBis(QStringLiteral("hilfe_knopf"));
    taste(Qt::Key_Space);
    QDialog* hilfe = offenerDialog();
    ASSERT_NE(hilfe, nullptr);
    EXPECT_EQ(hilfe->objectName(), QStringLiteral("hilfe_blatt"));
    taste(Qt::Key_Escape);
    EXPECT_EQ(offenerDialog(), nullptr);

    // A click hides the frame: the same control's edge is no longer blue.
    QWidget* knopf = QApplication::focusWidget();
    ASSERT_NE(knopf, nullptr);
    EXPECT_TRUE(zeigtFokusRahmen(knopf));
    QTest::mouseClick(ansicht.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(zeigtFokusRahmen(knopf));
    EXPECT_FALSE(istBlau(randFarbe(knopf)));
}

} // namespace
} // namespace kwx
