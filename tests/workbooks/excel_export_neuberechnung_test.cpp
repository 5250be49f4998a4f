// After LibreOffice recalculated the export, every live sum equals the program's own figure.
#include "workbooks/excel_export.h"

#include "../neuberechnung.h"
#include "calc/ergebnis_tabellen.h"
#include "export_plaene.h"
#include "workbooks/jahres_monats_blatt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwx {
namespace {

// The name is used just for the trace that tells failing plans apart.
struct Vorlage
{
    std::string name;
    Json dokument;
};

class ExcelExportNeuberechnung : public testing::TestWithParam<int>
{
};

// The default branch serves index 2 and also any higher number. A further plan needs its own case
// here as well as a new value in the instantiation below, or the December plan would run twice.
Vorlage vorlage(int i)
{
    switch (i) {
    case 0:
        return {"Muster", test::musterDokument()};
    case 1:
        return {"Kapitalgesellschaft 14 Jahre", test::vierzehnJahreKapitalgesellschaft()};
    default:
        return {"Start im Dezember", test::dezemberStart()};
    }
}

// Builds each table a second time without formulas and uses its plain numbers as the expected
// result for the recalculated formula cells at the same row and column.
TEST_P(ExcelExportNeuberechnung, JedeFormelTrifftDenWertDesProgramms)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const auto [name, dokument] = vorlage(GetParam());
    SCOPED_TRACE(name);
    const auto plan = test::planAus(dokument);
    const auto blaetter = excelExportBlaetter(*plan, std::chrono::system_clock::now());
    const auto r =
        test::neuberechne(schreibeArbeitsmappe(blaetter, plan->planName(), waehrungDesPlans(*plan), true),
                          std::chrono::seconds(240));
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    EXPECT_TRUE(r.warnungen.empty()) << r.warnungen.front();

    const std::vector<Zeitraum> jahre = jahresSpalten(*plan);
    std::vector<Zeitraum> monate;
    // Months are appended year by year, so their order matches the sheet's columns; 3 years give
    // 36 of them.
    for (int k = 0; k < plan->modell().years; ++k)
        for (const auto& z : monatsSpalten(k))
            monate.push_back(z);
    auto guv = [&](const std::vector<Zeitraum>& z) { return guvTabelle(*plan, z); };
    auto liq = [&](const std::vector<Zeitraum>& z) { return liquiditaetsTabelle(*plan, z); };
    const std::tuple<std::string, std::function<std::vector<TabellenZeile>(const std::vector<Zeitraum>&)>,
                     const std::vector<Zeitraum>*>
        quellen[] = {{"GuV je Jahr", guv, &jahre},
                     {"GuV je Monat", guv, &monate},
                     {"Liquidität je Jahr", liq, &jahre},
                     {"Liquidität je Monat", liq, &monate}};

    // Year and month sheets share a table function and differ in the periods handed to it.
    for (const auto& [blattName, quelle, spalten] : quellen) {
        const Blatt* mitFormeln = nullptr;
        for (const auto& b : blaetter)
            if (b.name == blattName) mitFormeln = &b;
        ASSERT_NE(mitFormeln, nullptr) << blattName;
        // The headings are placeholders, as just the numbers are compared. Their count still has
        // to equal the number of periods.
        const auto nurWerte = jahresMonatsBlatt(blattName, plan->planName(), quelle, *spalten,
                                                std::vector<std::string>(spalten->size(), "x"));
        ASSERT_TRUE(nurWerte.has_value());
        int formeln = 0;
        for (std::size_t i = 0; i < mitFormeln->zeilen.size(); ++i) {
            const auto& zellen = mitFormeln->zeilen[i].zellen;
            for (std::size_t k = 0; k < zellen.size(); ++k) {
                if (!std::holds_alternative<ZellFormel>(zellen[k].wert)) continue;
                ++formeln;
                // Both indexes count from 0 and the label takes column A, so i = 3 and k = 1 give
                // B4.
                const std::string ref = spaltenBuchstabe(static_cast<int>(k)) + std::to_string(i + 1);
                // Throws if the plain sheet has no number here, which would mean that the two
                // layouts differ.
                const double soll = std::get<double>(nurWerte->zeilen[i].zellen[k].wert);
                const auto ist = r.zahl(blattName, ref);
                // An empty result cell reads as 0 (LibreOffice drops cells whose value is 0 only when empty).
                ASSERT_TRUE(ist.has_value() || std::fabs(soll) < 0.01) << blattName << "!" << ref;
                EXPECT_NEAR(ist.value_or(0), soll, 0.01) << blattName << "!" << ref;
            }
        }
        // Without this check a sheet that lost all its formulas would pass, because the loop would
        // compare nothing.
        EXPECT_GT(formeln, 0) << blattName;
    }
}

INSTANTIATE_TEST_SUITE_P(Plaene, ExcelExportNeuberechnung, testing::Values(0, 1, 2));

} // namespace
} // namespace kwx
