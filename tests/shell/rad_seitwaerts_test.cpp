#include "shell/bausteine/rad_seitwaerts.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace kwx {
namespace {

// A page that scrolls down, holding a wide table that scrolls sideways.
struct Seite
{
    std::unique_ptr<QScrollArea> seite = std::make_unique<QScrollArea>();
    QScrollArea* tabelle = new QScrollArea;

    Seite()
    {
        auto* spalte = new QWidget;
        auto* l = new QVBoxLayout(spalte);
        auto* breit = new QWidget;
        breit->setFixedSize(3000, 200);
        tabelle->setWidget(breit);
        tabelle->setFixedHeight(240);
        tabelle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->addWidget(tabelle);
        auto* lang = new QWidget;
        lang->setFixedHeight(3000);
        l->addWidget(lang);
        seite->setWidget(spalte);
        seite->setWidgetResizable(true);
        seite->resize(600, 500);
        radSeitwaerts(tabelle);
        seite->show();
        QApplication::processEvents();
    }
    // One notch over the table's content, where the wheel event lands; whether the table took it
    // (an event it leaves goes on to the page).
    bool drehe(QPoint winkel, Qt::KeyboardModifiers tasten = Qt::NoModifier, QWidget* ziel = nullptr)
    {
        if (!ziel) ziel = tabelle->viewport(); // the content passes the wheel on to it
        const QPointF ort(50, 50);
        QWheelEvent rad(ort, ziel->mapToGlobal(ort), QPoint(), winkel, Qt::NoButton, tasten, Qt::NoScrollPhase,
                        false);
        QApplication::sendEvent(ziel, &rad);
        if (!rad.isAccepted()) QApplication::sendEvent(seite->viewport(), &rad); // as Qt passes it on
        return rad.isAccepted();
    }
};

TEST(RadSeitwaerts, SenkrechtesRadRolltDieSeiteSeitwaertsNurMitUmschaltOderQuerrad)
{
    Seite s;
    EXPECT_TRUE(s.drehe(QPoint(0, -120))); // by the page
    EXPECT_GT(s.seite->verticalScrollBar()->value(), 0);
    EXPECT_EQ(s.tabelle->horizontalScrollBar()->value(), 0);

    const int seite = s.seite->verticalScrollBar()->value();
    s.drehe(QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_GT(s.tabelle->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(s.seite->verticalScrollBar()->value(), seite);

    const int quer = s.tabelle->horizontalScrollBar()->value();
    s.drehe(QPoint(-120, 0));
    EXPECT_GT(s.tabelle->horizontalScrollBar()->value(), quer);
    EXPECT_EQ(s.seite->verticalScrollBar()->value(), seite);

    // Over the table's own scroll bar, too.
    const int stand = s.tabelle->horizontalScrollBar()->value();
    s.drehe(QPoint(0, -120), Qt::NoModifier, s.tabelle->horizontalScrollBar());
    EXPECT_EQ(s.tabelle->horizontalScrollBar()->value(), stand);
    EXPECT_GT(s.seite->verticalScrollBar()->value(), seite);
}

} // namespace
} // namespace kwx
