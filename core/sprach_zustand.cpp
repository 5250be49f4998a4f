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
    // A listener may add or remove listeners while the tree rebuilds: call those registered now
    // and still registered when their turn comes.
    std::vector<int> nummern;
    for (const auto& [nummer, z] : zuhoerer_)
        nummern.push_back(nummer);
    for (int nummer : nummern) {
        const auto it = std::find_if(zuhoerer_.begin(), zuhoerer_.end(),
                                     [nummer](const auto& e) { return e.first == nummer; });
        if (it != zuhoerer_.end() && it->second) {
            const Zuhoerer z = it->second;
            z();
        }
    }
    return setzeEinstellung(ablage_, einstellung::sprache, std::string(sprachCode(sprache)));
}

int SprachZustand::fuegeZuhoererHinzu(Zuhoerer zuhoerer)
{
    const int nummer = naechsteNummer_++;
    zuhoerer_.emplace_back(nummer, std::move(zuhoerer));
    return nummer;
}

void SprachZustand::entferneZuhoerer(int nummer)
{
    std::erase_if(zuhoerer_, [nummer](const auto& e) { return e.first == nummer; });
}

} // namespace kwx
