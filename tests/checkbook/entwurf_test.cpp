/*
 * Turns a fixed list of plan files into check workbooks on disk, in a directory named by an
 * environment variable. Each plan is parsed, calculated, built into workbook bytes and written
 * before the next one starts; no value is checked.
 */
#include "calc/rechenergebnis.h"
#include "checkbook/pruefmappe.h"
#include "core/plan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwx::pruef {
namespace {

TEST(Entwurf, SchreibeMappen)
{
    const char* ziel = std::getenv("KWX_PRUEF_AUSGABE");
    // Without the variable the test is skipped, so an ordinary run writes nothing.
    if (!ziel) GTEST_SKIP();
    const char* dateien[] = {"assets/musterdaten.json", "tests/calc/daten/golden_einzelunternehmen.json",
                             "tests/calc/daten/golden_gruender.json", "tests/calc/daten/golden_kapitalgesellschaft.json",
                             "tests/calc/daten/kredite_plan.json", "tests/calc/daten/steuern_plan.json",
                             "tests/calc/daten/zuschuss_plan.json", "tests/calc/daten/darlehen_vor_plan.json",
                             "tests/calc/daten/plan_szenario.json"};
    int i = 0;
    for (const char* d : dateien) {
        std::ifstream ein(std::string(KWX_QUELLEN) + "/" + d);
        std::stringstream t;
        t << ein.rdbuf();
        Plan plan("p", std::make_shared<Json>(Json::parse(t.str())));
        const std::string bytes = erstellePruefmappe(plan.modell(), plan.ergebnis(), plan.planName(), "€");
        // The number follows the list order, so the first plan becomes m0.xlsx; the stream doesn't
        // create a missing directory.
        std::ofstream aus(std::string(ziel) + "/m" + std::to_string(i++) + ".xlsx", std::ios::binary);
        aus << bytes;
    }
}

} // namespace
} // namespace kwx::pruef
