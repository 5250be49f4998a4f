#include "calc/rechenergebnis.h"

#include <stdexcept>

namespace kwx {

const Reihe& reihe(const Rechenergebnis& ergebnis, std::string_view schluessel)
{
    if (const Reihe* r = ergebnis.reihen.finde(schluessel)) return *r;
    throw std::logic_error("Unbekannte Ergebnisreihe: " + std::string(schluessel));
}

} // namespace kwx
