/*
 * Lays out one row of a list card and turns mouse and key input into a single action. Hover and
 * press are shown by a veil whose opacity the mouse handlers set and `paintEvent` draws behind the
 * child widgets. Without an action the row takes no focus and gives no feedback. The full subtitle
 * is kept next to the label, so each resize shortens it afresh from the original and a wider row
 * gets its text back.
 */
#include "input/listen_zeile.h"

#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/hilfe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kwx {

// The title and end widgets passed in become children of the row through its layout, so they are
// destroyed with it and cannot serve a second row.
ListenZeile::ListenZeile(Teile teile, std::function<void()> beiTippen, QWidget* eltern)
    : QWidget(eltern), beiTippen_(std::move(beiTippen)), untertitelText_(teile.untertitel),
      untertitelZeilen_(teile.untertitelZeilen)
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(16 + teile.einzug, 10, 16, 10);
    zeile->setSpacing(14);
    if (teile.symbol)
        zeile->addWidget(new SymbolAnzeige(*teile.symbol,
                                           teile.symbolFarbe.isValid() ? teile.symbolFarbe : farbe::grau, 22),
                         0, Qt::AlignVCenter);
    auto* mitte = new QVBoxLayout;
    mitte->setSpacing(2);
    mitte->setContentsMargins(0, 0, 0, 0);
    if (teile.titel) mitte->addWidget(teile.titel);
    if (!teile.untertitel.isEmpty()) {
        untertitel_ = new QLabel;
        untertitel_->setObjectName(QStringLiteral("zeile_untertitel"));
        // Plain text keeps characters such as < in names from being read as markup.
        untertitel_->setTextFormat(Qt::PlainText);
        untertitel_->setFont(themaSchrift(13));
        untertitel_->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        untertitel_->setWordWrap(true);
        untertitel_->setMinimumWidth(60);
        untertitel_->setText(teile.untertitel);
        mitte->addWidget(untertitel_);
    }
    zeile->addLayout(mitte, 1);
    if (teile.ende) zeile->addWidget(teile.ende, 0, Qt::AlignVCenter);
    if (beiTippen_) {
        setCursor(Qt::PointingHandCursor);
        // Lets the row take the keyboard focus, without which `keyPressEvent` would never be
        // called.
        setFocusPolicy(Qt::StrongFocus);
    }
    setAttribute(Qt::WA_Hover);
}

QLabel* ListenZeile::fetterTitel(const QString& text, const QColor& farbe)
{
    auto* l = new QLabel(text);
    l->setObjectName(QStringLiteral("zeile_titel"));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(themaSchrift(15, QFont::Bold));
    l->setStyleSheet(QStringLiteral("color: %1;").arg((farbe.isValid() ? farbe : farbe::dunkelblau).name()));
    return l;
}

QWidget* ListenZeile::titelMitHilfe(const Kontext& kontext, const std::string& titel,
                                    std::vector<std::string> hilfeSchluessel)
{
    auto* w = new QWidget;
    auto* zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(4);
    QLabel* text = fetterTitel(QString::fromStdString(titel));
    text->setWordWrap(false);
    zeile->addWidget(text);
    zeile->addWidget(new HilfeKnopf(kontext, titel, std::move(hilfeSchluessel)));
    // Takes up the spare width, so the help button stays right next to the title.
    zeile->addStretch(1);
    return w;
}

QLabel* ListenZeile::betragsText(const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(QStringLiteral("zeile_betrag"));
    l->setTextFormat(Qt::PlainText);
    l->setFont(themaSchrift(15, QFont::Bold));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void ListenZeile::kuerzeUntertitel()
{
    // With a limit of 0 the label shows the whole text, set in the constructor.
    if (!untertitel_ || untertitelZeilen_ <= 0) return;
    const int breite = untertitel_->width();
    if (breite <= 0) return;
    // Lay the text out at the label's width; the last allowed line takes the rest, elided.
    QString satzText = untertitelText_;
    // `QTextLayout` does not break lines at '\n', only at the line separator. Swapping one
    // character for one keeps the positions valid for the original text.
    satzText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout satz(satzText, untertitel_->font());
    satz.beginLayout();
    int zeilen = 0;
    int startLetzte = 0;
    bool mehr = false;
    // With a limit of 2, the start of the second line is remembered, and a third valid line proves
    // that text is left over.
    for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
        z.setLineWidth(breite);
        if (zeilen == untertitelZeilen_) {
            mehr = true;
            break;
        }
        if (zeilen == untertitelZeilen_ - 1) startLetzte = z.textStart();
        ++zeilen;
    }
    satz.endLayout();
    QString text = untertitelText_;
    if (mehr) {
        QString rest = untertitelText_.mid(startLetzte);
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // `elidedText` returns text that fits unchanged, so the ellipsis is added beforehand. With
        // "a\nb\nc" and a limit of 2, the last line becomes "b c…".
        rest += QChar(0x2026);
        text = untertitelText_.left(startLetzte) +
               QFontMetrics(untertitel_->font()).elidedText(rest, Qt::ElideRight, breite);
    }
    // Setting the text can trigger a new layout and with it another resize, so an unchanged text
    // is not set again.
    if (untertitel_->text() != text) untertitel_->setText(text);
}

void ListenZeile::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    kuerzeUntertitel();
}

void ListenZeile::paintEvent(QPaintEvent*)
{
    if (schleier_ <= 0) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(23, 64, 109, schleier_));
}

void ListenZeile::enterEvent(QEnterEvent* e)
{
    if (beiTippen_ && isEnabled()) {
        schleier_ = 10;
        update();
    }
    QWidget::enterEvent(e);
}

void ListenZeile::leaveEvent(QEvent* e)
{
    schleier_ = 0;
    // A press also ends when the pointer leaves the row, so a later release does not trigger the
    // action.
    gedrueckt_ = false;
    update();
    QWidget::leaveEvent(e);
}

void ListenZeile::mousePressEvent(QMouseEvent* e)
{
    if (beiTippen_ && e->button() == Qt::LeftButton) {
        gedrueckt_ = true;
        schleier_ = 24;
        update();
        // Returning without the base class keeps the event accepted; the base class would ignore
        // it and pass it on to the parent.
        return;
    }
    QWidget::mousePressEvent(e);
}

void ListenZeile::mouseReleaseEvent(QMouseEvent* e)
{
    // The action needs press and release on the row; releasing outside cancels it and removes the
    // veil.
    if (beiTippen_ && gedrueckt_ && e->button() == Qt::LeftButton) {
        gedrueckt_ = false;
        const bool drinnen = rect().contains(e->position().toPoint());
        schleier_ = drinnen ? 10 : 0;
        update();
        // Comes last, after the state is updated, because the action may destroy this row and no
        // member may be used afterwards.
        if (drinnen) loese();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void ListenZeile::keyPressEvent(QKeyEvent* e)
{
    if (beiTippen_ &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        loese();
        return;
    }
    // Other keys go to the base class, which leaves them to the parent.
    QWidget::keyPressEvent(e);
}

void ListenZeile::loese()
{
    // A copy: the action may rebuild the page that holds this row.
    auto aktion = beiTippen_;
    aktion();
}

} // namespace kwx
