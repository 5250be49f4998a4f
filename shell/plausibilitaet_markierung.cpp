#include "shell/plausibilitaet_markierung.h"

#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"

#include <set>

namespace kwx {

void setzePlausibilitaetGeprueft(const Kontext& kontext, const Plan& plan, const Hinweis& hinweis,
                                 bool geprueft)
{
    std::set<std::string> aktuelle;
    for (const Hinweis& h : pruefePlan(plan))
        aktuelle.insert(h.schluessel);
    planSpeicherVon(kontext).aktualisierePlan(plan.planId(), [&](Json& dokument) {
        schalteGeprueft(dokument, aktuelle, hinweis.schluessel, geprueft);
    });
}

} // namespace kwx
