#pragma once

#include <QColor>

// The palette that the shell's pages name, fully opaque.
namespace kwx::farbe {

inline const QColor dunkelblau{0x17, 0x40, 0x6D}; // titles and values, selected year chip
inline const QColor blau{0x19, 0x7D, 0xD2};       // help icons, links, seed colour of the theme
inline const QColor cyan{0x00, 0xAF, 0xF0};
inline const QColor tuerkis{0x00, 0xA8, 0x8A};       // positive state tints
inline const QColor bernstein{0xFF, 0xAB, 0x2F};     // warning state tints, cost tint
inline const QColor grau{0x5A, 0x6B, 0x78};          // secondary texts, captions
inline const QColor dunkelorange{0x7A, 0x4A, 0x00};  // warning texts and icons, sheet hints
inline const QColor hellblau{0xDD, 0xEF, 0xFB};      // secondary texts on the dark header band
inline const QColor hellbernstein{0xFF, 0xF1, 0xDB}; // background of a warning note
inline const QColor hellgruen{0xDD, 0xF7, 0xEF};     // background of a positive note
inline const QColor dunkelgruen{0x0B, 0x5E, 0x4D};   // text and icon of a positive note

// Further colours of the theme.
inline const QColor sekundaer{0x00, 0xCC, 0xA5};
inline const QColor seitenHintergrund{0xF4, 0xF8, 0xFB};
inline const QColor kartenRand{0xD5, 0xE3, 0xEE};
inline const QColor hellrot{0xFD, 0xE4, 0xE4}; // the save-failure band
inline const QColor dunkelrot{0x8C, 0x1D, 0x18};

} // namespace kwx::farbe
