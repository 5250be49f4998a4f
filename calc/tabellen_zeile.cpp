/*
 * Maps a row kind to its text form; a value outside the four enumerators falls through to the text
 * of `normal`.
 */
#include "calc/tabellen_zeile.h"

namespace kwx {

std::string zeilenArtAlsText(ZeilenArt art)
{
    switch (art) {
    case ZeilenArt::normal:
        return "ZeilenArt.normal";
    case ZeilenArt::gruppe:
        return "ZeilenArt.gruppe";
    case ZeilenArt::summe:
        return "ZeilenArt.summe";
    case ZeilenArt::ergebnis:
        return "ZeilenArt.ergebnis";
    }
    return "ZeilenArt.normal";
}

} // namespace kwx
