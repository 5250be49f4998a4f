/*
 * Lays out pages of labels at several window sizes and measures the resulting column. Each test
 * shows the page and runs the event loop before measuring, because positions and wrapped heights
 * are settled only then.
 */
#include "shell/bausteine/seiten_inhalt.h"

#include "thema_test_hilfen.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::etikett;

class SeitenInhaltTest : public test::ThemaTest
{
};

TEST_F(SeitenInhaltTest, SeitenInhaltBleibt960BreitUndMittig)
{
    QWidget fenster;
    auto* layout = new QVBoxLayout(&fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* a = etikett("Erster Abschnitt");
    auto* b = etikett("Zweiter Abschnitt");
    auto* seite = new SeitenInhalt({a, b});
    layout->addWidget(seite);
    fenster.resize(1200, 700);
    fenster.show();
    QApplication::processEvents();
    const QRect spalte(seite->spalte()->mapTo(seite->viewport(), QPoint()), seite->spalte()->size());
    EXPECT_EQ(spalte.width(), 960);
    // The expected margin comes from the real viewport width, so the check also holds if a scroll
    // bar narrows it.
    EXPECT_EQ(spalte.left(), (seite->viewport()->width() - 960) / 2);
    EXPECT_EQ(spalte.top(), 20);
    EXPECT_EQ(a->width(), 960);
    // Bottom of one child to top of the next: the spacing alone, without either label's height.
    EXPECT_EQ(b->y() - (a->y() + a->height()), 14);

    // Narrow: the column takes the width less 20 on each side.
    fenster.resize(600, 700);
    QApplication::processEvents();
    EXPECT_EQ(seite->spalte()->width(), seite->viewport()->width() - 40);
}

TEST_F(SeitenInhaltTest, LangerSeitenInhaltRollt)
{
    // The labels are made without a parent and handed to the page, which outlasts each use of
    // these pointers.
    std::vector<QWidget*> kinder;
    for (int i = 0; i < 30; ++i)
        kinder.push_back(
            etikett("Zeile mit etwas Text, die auf schmalen Fenstern umbricht und dann höher wird."));
    SeitenInhalt seite(kinder);
    seite.resize(500, 400);
    seite.show();
    QApplication::processEvents();
    EXPECT_GT(seite.verticalScrollBar()->maximum(), 0);
    // Any spacing after the last child would make the column taller than this sum.
    EXPECT_EQ(seite.spalte()->height(), kinder.back()->y() + kinder.back()->height());
    EXPECT_GE(seite.widget()->height(), seite.spalte()->height() + 40);
}

TEST_F(SeitenInhaltTest, SeitenInhaltMitEinemKindHatKeinenAbstand)
{
    auto* a = etikett("Allein");
    SeitenInhalt seite({a});
    seite.resize(800, 400);
    seite.show();
    QApplication::processEvents();
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(a->height(), seite.spalte()->height());
}

} // namespace
} // namespace kwx
