/*
 * Passes the German wording to uebersetze on each call and keeps no result, so a text fetched
 * before a language switch has to be fetched again.
 */
#include "core/steuer_hinweis_text.h"

#include "core/uebersetzung.h"

namespace kwx {

std::string steuerHinweisTitel()
{
    return uebersetze("Hinweis zu steuerlichen Angaben");
}

std::string steuerHinweisText()
{
    return uebersetze(
        "KWX Zentavo bietet keine Steuer- oder Rechtsberatung. Alle steuerbezogenen Angaben, "
        "Annahmen und Berechnungen sind vereinfacht und dienen ausschließlich der kaufmännischen "
        "Planung. Bitte besprich diese unbedingt mit deiner Steuerberaterin oder deinem "
        "Steuerberater und lass diese für deinen Fall fachkundig prüfen.");
}

} // namespace kwx
