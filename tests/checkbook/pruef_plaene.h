#pragma once

// Plans for the check-workbook tests: the sample plan, the engine's test plans and variants of them.

#include "core/json.h"
#include "core/plan.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace kwx::test {

inline Json ladePlanDokument(const std::string& relativ)
{
    std::ifstream ein(std::string(KWX_QUELLEN) + "/" + relativ);
    std::stringstream t;
    t << ein.rdbuf();
    return Json::parse(t.str());
}

// Every monthly list of `alt` months becomes `neu` months long; new months repeat the last plan year.
inline void streckeReihen(Json& j, std::size_t alt, std::size_t neu)
{
    if (j.is_array()) {
        bool reihe = j.size() == alt && alt >= 12;
        for (const Json& w : j)
            if (!w.is_number()) reihe = false;
        if (reihe) {
            for (std::size_t i = alt; i < neu; ++i)
                j.push_back(j[alt - 12 + (i - alt) % 12]);
            return;
        }
    }
    if (j.is_array() || j.is_object())
        for (Json& w : j)
            streckeReihen(w, alt, neu);
}

inline PlanPtr planAus(Json dokument, const std::string& id = "p")
{
    return std::make_shared<Plan>(id, std::make_shared<Json>(std::move(dokument)));
}

} // namespace kwx::test
