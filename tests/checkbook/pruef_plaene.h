#pragma once

// Plans for the check-workbook tests: the sample plan, the engine's test plans and variants of them.

#include "checkbook/pruef_blatt.h"
#include "core/json.h"
#include "core/plan.h"
#include "tests/neuberechnung.h"

#include <cmath>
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

// Every "Abweichung" row of a recalculated Abgleich with its first deviating months.
inline std::string abweichungen(const Neuberechnung& r, int monate)
{
    std::string s;
    for (int z = 7; z < 200; ++z) {
        const auto status = r.text("Abgleich", "C" + std::to_string(z));
        if (!status || *status != "Abweichung") continue;
        s += "\n  " + r.text("Abgleich", "A" + std::to_string(z)).value_or("?") + ":";
        int gezeigt = 0;
        for (int k = 0; k < monate && gezeigt < 4; ++k) {
            const auto d = r.zahl("Abgleich", pruef::spaltenBuchstabe(k + 3) + std::to_string(z));
            if (d && std::fabs(*d) >= 0.01) {
                s += " m" + std::to_string(k) + "=" + std::to_string(*d);
                ++gezeigt;
            }
        }
    }
    return s;
}

} // namespace kwx::test
