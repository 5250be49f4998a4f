/*
 * Checks that a wheel notch changes a combo box, spin box or slider only while it has the focus.
 * Each case builds the control with the value 5, wraps it, places it in a scroll area beside a
 * spin box that holds the focus, turns the wheel, and repeats this with the focus on the control.
 */
#include "shell/rad_nur_mit_fokus.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kwx {
namespace {

// One notch of the wheel, up; returns whether the control took it.
bool drehe(QWidget* w)
{
    const QPointF mitte = QRectF(w->rect()).center();
    // An angle delta of 120 eighths of a degree is 15 degrees, one notch of an ordinary wheel.
    QWheelEvent rad(mitte, w->mapToGlobal(mitte), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &rad);
    return rad.isAccepted();
}

struct Fall
{
    const char* name;
    std::function<QWidget*()> baue;
    std::function<int(QWidget*)> wert;
};

TEST(RadNurMitFokus, OhneFokusBleibtDerWertUndDasRadGehtAnDieSeite)
{
    const Fall faelle[] = {
        {"Auswahl",
         [] {
             auto* box = new QComboBox;
             // Twelve entries leave room on both sides of index 5, so a notch in either direction
             // can show.
             for (int i = 0; i < 12; ++i)
                 box->addItem(QString::number(i));
             box->setCurrentIndex(5);
             return box;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
        {"Drehfeld",
         [] {
             auto* feld = new QSpinBox;
             feld->setValue(5);
             return feld;
         },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); }},
        {"Schieber",
         [] {
             auto* schieber = new QSlider(Qt::Horizontal);
             schieber->setRange(0, 100);
             schieber->setValue(5);
             return schieber;
         },
         [](QWidget* w) { return static_cast<QSlider*>(w)->value(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QScrollArea seite;
        auto* inhalt = new QWidget;
        auto* spalte = new QVBoxLayout(inhalt);
        auto* andere = new QSpinBox; // takes the focus away
        spalte->addWidget(andere);
        QWidget* steuerelement = mitRadNurMitFokus(f.baue());
        spalte->addWidget(steuerelement);
        seite.setWidget(inhalt);
        seite.show();
        QApplication::setActiveWindow(&seite);
        andere->setFocus();
        // Without this the first half would prove nothing about an unfocused control.
        ASSERT_FALSE(steuerelement->hasFocus());

        EXPECT_EQ(steuerelement->focusPolicy(), Qt::StrongFocus);
        EXPECT_FALSE(drehe(steuerelement)); // not taken: Qt passes it on to the page
        EXPECT_EQ(f.wert(steuerelement), 5);

        steuerelement->setFocus();
        ASSERT_TRUE(steuerelement->hasFocus());
        drehe(steuerelement);
        // Only a change is asked for, since an upward notch lowers a combo box's index but raises
        // a spin box's value.
        EXPECT_NE(f.wert(steuerelement), 5);
    }
}

} // namespace
} // namespace kwx
