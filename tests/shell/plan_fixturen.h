#pragma once

#include "core/json.h"

#include <QApplication>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kwx::test {

// A plan document of the calculation's golden cases (calc/daten/golden_<name>.json) or of the
// shell's own fixtures (shell/daten/<name>.json).
inline Json ladeGoldenPlan(const std::string& name)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/calc/daten/golden_" + name + ".json");
    return Json::parse(datei);
}

// The sample plan that new users can add (assets/musterdaten.json).
inline Json ladeMusterPlan()
{
    std::ifstream datei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    return Json::parse(datei);
}

// The sample plan and the golden cases of the calculation.
inline std::vector<std::pair<std::string, Json>> vergleichsPlaene()
{
    return {{"musterdaten", ladeMusterPlan()},
            {"einzelunternehmen", ladeGoldenPlan("einzelunternehmen")},
            {"kapitalgesellschaft", ladeGoldenPlan("kapitalgesellschaft")},
            {"gruender", ladeGoldenPlan("gruender")}};
}

inline Json ladeShellPlan(const std::string& name)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/shell/daten/" + name + ".json");
    return Json::parse(datei);
}

// Runs queued rebuilds and deletes the content they replaced.
inline void warteAufbau()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace kwx::test
