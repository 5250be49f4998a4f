/*
 * Creates labels in the theme font whose text is never interpreted as markup. `themaLabel` colours
 * through the palette, `seitenText` through a style sheet, and `seitenZeile` is `seitenText` with
 * wrapping switched off afterwards.
 */
#include "shell/bausteine/text_bausteine.h"

#include "core/qt/qt_text.h"
#include "shell/bausteine/app_thema.h"

#include <QLabel>

namespace kwx {

QLabel* themaLabel(const std::string& text, int groesse, QFont::Weight gewicht, const QColor& farbe,
                   const char* schluessel, QWidget* eltern)
{
    auto* label = new QLabel(q(text), eltern);
    label->setTextFormat(Qt::PlainText);
    label->setFont(themaSchrift(groesse, gewicht));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, farbe);
    label->setPalette(p);
    // A null key leaves the object name empty.
    if (schluessel) label->setObjectName(QString::fromLatin1(schluessel));
    return label;
}

QLabel* seitenText(const std::string& text, int groesse, QFont::Weight gewicht, const QColor& farbe,
                   const char* schluessel)
{
    auto* l = new QLabel(q(text));
    if (schluessel) l->setObjectName(QString::fromLatin1(schluessel));
    l->setTextFormat(Qt::PlainText); // plan names come from plan files
    l->setWordWrap(true);
    l->setFont(themaSchrift(groesse, gewicht));
    // name() yields only red, green and blue, so an alpha value in `farbe` has no effect here,
    // unlike in the palette of `themaLabel`.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(farbe.name()));
    return l;
}

QLabel* seitenZeile(const std::string& text, int groesse, QFont::Weight gewicht, const QColor& farbe,
                    const char* schluessel)
{
    QLabel* l = seitenText(text, groesse, gewicht, farbe, schluessel);
    // Without wrapping, the label asks for the full width of its text.
    l->setWordWrap(false);
    return l;
}

} // namespace kwx
