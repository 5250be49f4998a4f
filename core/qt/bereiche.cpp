/*
 * Passes each notification of the plan store or the language state on to the screen. Elements
 * register through `melde` and are only scheduled for a rebuild, while actions added through
 * `hoere` run at once. The two derived scopes connect to their notifier when constructed and
 * disconnect when destroyed, so the notifier must outlive them.
 */
#include "core/qt/bereiche.h"

#include "core/plan_speicher.h"
#include "core/qt/bildschirm_element.h"
#include "core/sprach_zustand.h"

#include <algorithm>

namespace kwx {

Bereich::Bereich(QObject* eltern) : QObject(eltern) {}
Bereich::~Bereich() = default;

void Bereich::melde(BildschirmElement* element)
{
    if (!element) return;
    std::erase_if(abhaengige_, [](const QPointer<BildschirmElement>& e) { return e.isNull(); });
    // An element registers again at every rebuild, so duplicates are filtered out here.
    if (std::none_of(abhaengige_.begin(), abhaengige_.end(), [&](const auto& e) { return e == element; }))
        abhaengige_.emplace_back(element);
}

int Bereich::hoere(QObject* empfaenger, std::function<void()> aktion)
{
    QPointer<QObject> wache(empfaenger);
    // The guard is checked at call time too, as an earlier action in the same round may have
    // deleted the receiver.
    const int nummer = hoerer_.fuegeHinzu([wache, aktion = std::move(aktion)] {
        if (wache && aktion) aktion();
    });
    empfaenger_.emplace_back(nummer, std::move(wache));
    return nummer;
}

void Bereich::hoereAuf(int nummer)
{
    hoerer_.entferne(nummer);
    std::erase_if(empfaenger_, [nummer](const auto& e) { return e.first == nummer; });
}

std::size_t Bereich::anzahlAbhaengige() const
{
    return static_cast<std::size_t>(
        std::count_if(abhaengige_.begin(), abhaengige_.end(), [](const auto& e) { return !e.isNull(); }));
}

void Bereich::benachrichtigt()
{
    std::erase_if(abhaengige_, [](const QPointer<BildschirmElement>& e) { return e.isNull(); });
    // This only queues the rebuild; an immediate one could call `melde` and change the list during
    // the loop.
    for (const auto& element : abhaengige_)
        element->neuAufbauenPlanen();
    std::erase_if(empfaenger_, [this](const auto& e) {
        if (!e.second.isNull()) return false;
        // Calling hoereAuf here would change `empfaenger_` while it is being filtered.
        hoerer_.entferne(e.first);
        return true;
    });
    hoerer_.benachrichtige();
}

PlanSpeicherBereich::PlanSpeicherBereich(PlanSpeicher& speicher, QObject* eltern)
    : Bereich(eltern), speicher_(speicher)
{
    setObjectName(QStringLiteral("plan_speicher_bereich"));
    zuhoerer_ = speicher_.fuegeZuhoererHinzu([this] { benachrichtigt(); });
}

PlanSpeicherBereich::~PlanSpeicherBereich()
{
    speicher_.entferneZuhoerer(zuhoerer_);
}

SprachBereich::SprachBereich(SprachZustand& zustand, QObject* eltern) : Bereich(eltern), zustand_(zustand)
{
    setObjectName(QStringLiteral("sprach_bereich"));
    zuhoerer_ = zustand_.fuegeZuhoererHinzu([this] { benachrichtigt(); });
}

SprachBereich::~SprachBereich()
{
    zustand_.entferneZuhoerer(zuhoerer_);
}

} // namespace kwx
