#pragma once

#include <QColor>
#include <QFont>

#include <string>

class QLabel;
class QWidget;

namespace kwx {

// The labels the shell's screens build their texts from; `schluessel` becomes the object name.

// Plain text (never read as rich text) in the theme font, coloured through the palette: the home
// page and the plan cards.
QLabel* themaLabel(const std::string& text, int groesse, QFont::Weight gewicht, const QColor& farbe,
                   const char* schluessel = nullptr, QWidget* eltern = nullptr);

// A wrapping plain text in the theme font, coloured by style sheet on a transparent background: the
// overview and inputs overview of the plan view.
QLabel* seitenText(const std::string& text, int groesse, QFont::Weight gewicht, const QColor& farbe,
                   const char* schluessel = nullptr);
// `seitenText` that never wraps: figures and short labels beside them.
QLabel* seitenZeile(const std::string& text, int groesse, QFont::Weight gewicht, const QColor& farbe,
                    const char* schluessel = nullptr);

} // namespace kwx
