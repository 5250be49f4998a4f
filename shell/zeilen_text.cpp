/*
 * Paints a single line of text whose font and string are worked out anew from the current width at
 * each paint, so no size-dependent state has to be kept up to date. Either the string is cut or
 * the font shrinks, never both.
 */
#include "shell/zeilen_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace kwx {

ZeilenText::ZeilenText(const std::string& text, QFont schrift, QColor farbe, Art art, QWidget* eltern)
    : QWidget(eltern), text_(QString::fromStdString(text)), schrift_(std::move(schrift)),
      farbe_(std::move(farbe)), art_(art)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(QFontMetrics(schrift_).height());
    setAccessibleName(text_);
}

QFont ZeilenText::gezeigteSchrift() const
{
    QFont schrift = schrift_;
    if (art_ == Art::einpassen) {
        const int breite = QFontMetrics(schrift).horizontalAdvance(text_);
        if (breite > width() && breite > 0) {
            const double faktor = static_cast<double>(width()) / breite;
            // A text 400 px wide in a 300 px widget gives 0.75, so a 17 px font becomes 12.75, cut
            // to 12. Below 6 px the minimum wins, even if the text is then wider than the widget.
            schrift.setPixelSize(std::max(6, static_cast<int>(schrift_.pixelSize() * faktor)));
        }
    }
    return schrift;
}

QString ZeilenText::gezeigterText() const
{
    if (art_ == Art::einpassen) return text_;
    return QFontMetrics(schrift_).elidedText(text_, Qt::ElideRight, width());
}

void ZeilenText::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setRenderHint(QPainter::TextAntialiasing);
    maler.setPen(farbe_);
    maler.setFont(gezeigteSchrift());
    maler.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, gezeigterText());
}

} // namespace kwx
