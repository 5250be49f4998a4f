#pragma once
// Plans for the export tests: the sample plan and variants of it with other periods and legal forms.

#include "core/json.h"
#include "core/plan.h"
#include "core/plan_vorlage.h"

#include <memory>
#include <string>

namespace kwx::test {

inline Json musterDokument()
{
    return ladeJsonObjektDatei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
}

inline PlanPtr planAus(Json dokument, std::string id = "20261227-101500-000")
{
    return std::make_shared<const Plan>(std::move(id), std::make_shared<Json>(std::move(dokument)));
}

// Every monthly series grown from `von` to `bis` months by repeating its last twelve months.
inline void verlaengereReihen(Json& wert, std::size_t von, std::size_t bis)
{
    if (wert.is_object()) {
        for (auto& [k, v] : wert.items())
            verlaengereReihen(v, von, bis);
        return;
    }
    if (!wert.is_array()) return;
    bool reihe = wert.size() == von && von >= 12;
    for (const auto& e : wert)
        reihe = reihe && e.is_number();
    if (!reihe) {
        for (auto& e : wert)
            verlaengereReihen(e, von, bis);
        return;
    }
    for (std::size_t i = von; i < bis; ++i)
        wert.push_back(wert[i - 12]);
}

// The sample plan as a corporation over 14 years.
inline Json vierzehnJahreKapitalgesellschaft()
{
    Json d = musterDokument();
    verlaengereReihen(d, 36, 14 * 12);
    d["years"] = 14;
    d["kapitalgesellschaft"] = true;
    return d;
}

// The sample plan starting in December of the year before its first payments.
inline Json dezemberStart()
{
    Json d = musterDokument();
    d["startDate"] = "2026-12-01";
    return d;
}

// An empty plan from the template: no revenue, no loans, no taxes.
inline Json leererPlan()
{
    NeuerPlanAngaben a;
    a.jahre = 3;
    a.kapitalgesellschaft = false;
    a.name = "Leer";
    a.start = Datum{2026, 1, 1};
    return neuerPlanAusVorlage(ladeJsonObjektDatei(std::string(KWX_ASSETS_QUELLE) + "/vorlage.json"), a);
}

} // namespace kwx::test
