/*
 * Switches the UI language in a fixed order: the own and the global value first, then the
 * listeners, then the stored setting. Listeners therefore already read the new language. If the
 * write fails, the switch stays in force and only the result tells.
 */
#include "core/sprach_zustand.h"

#include "core/einstellungen.h"

#include <algorithm>
#include <string>

namespace kwx {

SprachZustand::SprachZustand(DateiAblage& ablage, Sprache sprache) : ablage_(ablage), sprache_(sprache)
{
    setzeAktuelleSprache(sprache);
}

DateiErgebnis SprachZustand::setzeSprache(Sprache sprache)
{
    if (sprache == aktuelleSprache()) return DateiErgebnis::erfolg();
    sprache_ = sprache;
    setzeAktuelleSprache(sprache);
    // The listeners rebuild the screen tree, adding and removing listeners meanwhile.
    zuhoerer_.benachrichtige();
    return setzeEinstellung(ablage_, einstellung::sprache, std::string(sprachCode(sprache)));
}

int SprachZustand::fuegeZuhoererHinzu(Zuhoerer zuhoerer)
{
    return zuhoerer_.fuegeHinzu(std::move(zuhoerer));
}

void SprachZustand::entferneZuhoerer(int nummer)
{
    zuhoerer_.entferne(nummer);
}

} // namespace kwx
