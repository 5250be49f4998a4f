/*
 * Draws a switch on top of QAbstractButton and places it in a row beside its texts. The on/off
 * state lives only in the button's checked flag. A click on the switch is handled by the button
 * and a click elsewhere in the row by `mouseReleaseEvent`; both end in the toggled signal, which
 * calls `beiAenderung`.
 */
#include "shell/bausteine/schalter_zeile.h"

#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kwx {

Schalter::Schalter(QWidget* eltern) : QAbstractButton(eltern)
{
    setObjectName(QStringLiteral("schalter"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void Schalter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline, which would otherwise be cut at the widget's edge. At
    // 44 x 26 the track is 42 x 24 with a radius of 12.
    const QRectF bahn = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double r = bahn.height() / 2;
    p.setPen(isChecked() ? Qt::NoPen : QPen(QColor(0xB7, 0xC6, 0xD2), 1.5));
    p.setBrush(isChecked() ? (isEnabled() ? farbe::blau : farbe::grau) : QColor(0xE6, 0xEE, 0xF4));
    p.drawRoundedRect(bahn, r, r);
    // The knob keeps 3 pixels from the track: its diameter is 18, and its left edge lies at 4 when
    // off and at 43 - 3 - 18 = 22 when on.
    const double d = bahn.height() - 6;
    const double x = isChecked() ? bahn.right() - 3 - d : bahn.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor(Qt::white) : farbe::grau);
    p.drawEllipse(QRectF(x, bahn.top() + 3, d, d));
    if (hasFocus()) {
        p.setPen(QPen(farbe::blau, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the one-pixel line on pixel centres, so it stays sharp.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r + 1, r + 1);
    }
}

SchalterZeile::SchalterZeile(const std::string& titel, const std::string& untertitel, bool an,
                             std::function<void(bool)> beiAenderung, QWidget* eltern)
    : QWidget(eltern)
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 4, 0, 4);
    zeile->setSpacing(12);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(2);
    auto* t = new QLabel(QString::fromStdString(titel));
    t->setObjectName(QStringLiteral("schalter_titel"));
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    t->setFont(themaSchrift(15, QFont::DemiBold));
    t->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    texte->addWidget(t);
    if (!untertitel.empty()) {
        auto* u = new QLabel(QString::fromStdString(untertitel));
        u->setObjectName(QStringLiteral("schalter_untertitel"));
        u->setTextFormat(Qt::PlainText);
        u->setWordWrap(true);
        u->setFont(themaSchrift(13));
        u->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        texte->addWidget(u);
    }
    zeile->addLayout(texte, 1);
    schalter_ = new Schalter;
    // Set before the connection below, so the initial state is not reported as a change.
    schalter_->setChecked(an);
    zeile->addWidget(schalter_, 0, Qt::AlignVCenter);
    // toggled also fires when code changes the state, so `beiAenderung` hears of that as well, but
    // not of setting the same state again.
    QObject::connect(schalter_, &QAbstractButton::toggled, this,
                     [beiAenderung = std::move(beiAenderung)](bool b) {
                         if (beiAenderung) beiAenderung(b);
                     });
}

bool SchalterZeile::istAn() const
{
    return schalter_->isChecked();
}

void SchalterZeile::mouseReleaseEvent(QMouseEvent* e)
{
    // A completed click on the switch is accepted by the button and does not arrive here, so it
    // toggles just once.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        schalter_->toggle();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

} // namespace kwx
