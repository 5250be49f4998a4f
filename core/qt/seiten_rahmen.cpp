/*
 * Builds the frame of a page: a title bar of fixed height with the content stretched below it.
 * setzeTitelRahmen installs a new column layout, so the page must not have one yet, and returns
 * the parts of the bar for callers that extend it.
 */
#include "core/qt/seiten_rahmen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kwx {

// The button has no parent until a layout takes it. The corner radius of 20 is half of its 40
// pixels, which makes the hover background a circle.
QToolButton* titelLeistenKnopf(const QIcon& symbol, const QString& hinweis, const QString& schluessel)
{
    auto* knopf = new QToolButton;
    knopf->setObjectName(schluessel);
    knopf->setIcon(symbol);
    knopf->setIconSize(QSize(22, 22));
    knopf->setFixedSize(40, 40);
    knopf->setAutoRaise(true);
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setToolTip(hinweis);
    knopf->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba(255,255,255,36); }"));
    return knopf;
}

TitelLeiste setzeTitelRahmen(QWidget* seite, const QString& titel, QWidget* inhalt,
                             const QIcon& zurueckSymbol, const QString& zurueckHinweis)
{
    seite->setAutoFillBackground(true);
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    TitelLeiste t;
    t.leiste = new QWidget;
    t.leiste->setObjectName(QStringLiteral("titelleiste"));
    // The theme colours the bar and its labels by this role.
    t.leiste->setProperty("kwxRolle", QStringLiteral("titelleiste"));
    t.leiste->setAttribute(Qt::WA_StyledBackground);
    t.leiste->setFixedHeight(56);
    t.kopf = new QHBoxLayout(t.leiste);
    t.kopf->setContentsMargins(8, 0, 8, 0);
    t.kopf->setSpacing(8);
    t.zurueck = titelLeistenKnopf(zurueckSymbol, zurueckHinweis, QStringLiteral("seite_zurueck"));
    // The page is the receiver, so the connection ends with it. Whether closing also deletes the
    // page depends on its own WA_DeleteOnClose.
    QObject::connect(t.zurueck, &QToolButton::clicked, seite, [seite] { seite->close(); });
    t.kopf->addWidget(t.zurueck);
    t.titel = new QLabel(titel);
    t.titel->setObjectName(QStringLiteral("seite_titel"));
    t.titel->setTextFormat(Qt::PlainText);
    QFont schrift = t.titel->font();
    schrift.setPixelSize(18);
    schrift.setWeight(QFont::DemiBold);
    t.titel->setFont(schrift);
    // The title takes the free width, so buttons added to the bar later sit at its right end.
    t.kopf->addWidget(t.titel, 1);
    spalte->addWidget(t.leiste);
    // Without content the column holds just the bar, and the caller adds the rest through the
    // page's layout.
    if (inhalt) spalte->addWidget(inhalt, 1);
    return t;
}

} // namespace kwx
