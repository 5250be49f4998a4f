// The plan-versus-actual sheets as LibreOffice computes them, without actuals and with actuals entered.
#include "workbooks/plan_ist.h"

#include "../neuberechnung.h"
#include "export_plaene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kwx {
namespace {

int planSp(int m)
{
    return 3 * m + 8;
}
int istSp(int m)
{
    return 3 * m + 9;
}

std::string ref(int spalte, int zeile)
{
    return spaltenBuchstabe(spalte) + std::to_string(zeile);
}

// Sheet row of the first row of that kind.
int zeileDer(const std::vector<PlanIstZeile>& zeilen, PiArt art)
{
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].art == art) return static_cast<int>(i) + 9;
    return 0;
}

// The sheets of every plan year, with actuals `ist(jahr, zeile, monat)` written into the input cells
// of the rows it answers for, and the evaluation month of each sheet.
struct Mappe
{
    PlanPtr plan;
    std::vector<std::vector<PlanIstZeile>> zeilen;
    std::vector<Blatt> blaetter;
};

Mappe baueMappe(const Json& dokument,
                const std::function<std::optional<double>(int, const PlanIstZeile&, int)>& ist,
                int auswertungsMonat)
{
    Mappe m{test::planAus(dokument), {}, {}};
    for (int j = 0; j < m.plan->modell().years; ++j) {
        m.zeilen.push_back(planIstZeilen(*m.plan, j));
        Blatt b = planIstBlaetter(*m.plan, j);
        b.zeilen[2].zellen[1].wert = static_cast<double>(auswertungsMonat);
        for (std::size_t i = 0; i < m.zeilen[j].size(); ++i) {
            const auto& z = m.zeilen[j][i];
            if (z.art != PiArt::eingabe) continue;
            for (int monat = 0; monat < 12; ++monat)
                if (const auto w = ist(j, z, monat))
                    b.zeilen[i + 8].zellen[static_cast<std::size_t>(istSp(monat))].wert = *w;
        }
        m.blaetter.push_back(std::move(b));
    }
    return m;
}

test::Neuberechnung rechne(const Mappe& m)
{
    return test::neuberechne(schreibeArbeitsmappe(m.blaetter, "Plan-Ist", Waehrung::eur),
                             std::chrono::seconds(240));
}

double zahl(const test::Neuberechnung& r, const std::string& blatt, int spalte, int zeile)
{
    const auto w = r.zahl(blatt, ref(spalte, zeile));
    EXPECT_TRUE(w.has_value() || r.wert(blatt, ref(spalte, zeile)) == nullptr)
        << blatt << "!" << ref(spalte, zeile);
    return w.value_or(0.0); // LibreOffice leaves out cells whose result is an empty 0
}

// An empty text or no value: what a formula shows as "".
bool leer(const test::Neuberechnung& r, const std::string& blatt, int spalte, int zeile)
{
    const auto t = r.text(blatt, ref(spalte, zeile));
    return r.wert(blatt, ref(spalte, zeile)) == nullptr || (t && t->empty());
}

class PlanIstNeuberechnung : public testing::TestWithParam<int>
{
  protected:
    Json dokument() const
    {
        switch (GetParam()) {
        case 0:
            return test::musterDokument();
        case 1:
            return test::dezemberStart(); // the first year has far fewer rows than the second
        default:
            return test::vierzehnJahreKapitalgesellschaft();
        }
    }
};

TEST_P(PlanIstNeuberechnung, OhneIstWerte)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const Mappe m = baueMappe(
        dokument(), [](int, const PlanIstZeile&, int) { return std::nullopt; }, 12);
    const auto r = rechne(m);
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    EXPECT_TRUE(r.warnungen.empty()) << r.warnungen.front();
    for (std::size_t j = 0; j < m.blaetter.size(); ++j) {
        const std::string& name = m.blaetter[j].name;
        for (std::size_t i = 0; i < m.zeilen[j].size(); ++i) {
            const auto& z = m.zeilen[j][i];
            const int zeile = static_cast<int>(i) + 9;
            if (z.art == PiArt::gruppe) continue;
            SCOPED_TRACE(name + " " + z.bezeichnung);
            double jahr = 0;
            // The plan cells reproduce the program's figures: sums, and the balance chain across the years.
            for (int monat = 0; monat < 12; ++monat) {
                EXPECT_NEAR(zahl(r, name, planSp(monat), zeile), z.werte[static_cast<std::size_t>(monat)],
                            0.01)
                    << ref(planSp(monat), zeile);
                jahr += z.werte[static_cast<std::size_t>(monat)];
                if (z.art != PiArt::beginn) {
                    EXPECT_EQ(zahl(r, name, istSp(monat) + 1, zeile), 0.0);
                }
            }
            if (z.art == PiArt::beginn) continue;
            const double b = zahl(r, name, 1, zeile);
            EXPECT_EQ(zahl(r, name, 3, zeile), 0.0);
            EXPECT_EQ(zahl(r, name, 4, zeile), 0.0);
            EXPECT_EQ(zahl(r, name, 6, zeile), b);
            if (z.art == PiArt::ende) {
                EXPECT_NEAR(b, z.werte[11], 0.01);
                EXPECT_NEAR(zahl(r, name, 2, zeile), z.werte[11], 0.01);
                EXPECT_EQ(zahl(r, name, 5, zeile), 0.0);
            } else {
                EXPECT_NEAR(b, jahr, 0.01);
                EXPECT_NEAR(zahl(r, name, 2, zeile), b, 1e-6);
                EXPECT_TRUE(leer(r, name, 5, zeile));
            }
        }
    }
}

TEST_P(PlanIstNeuberechnung, MitIstWertenInJedemMonat)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const Mappe m = baueMappe(
        dokument(),
        [](int j, const PlanIstZeile& z, int monat) {
            return z.werte[static_cast<std::size_t>(monat)] * 1.1 + 7 + j;
        },
        12);
    const auto r = rechne(m);
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    for (std::size_t j = 0; j < m.blaetter.size(); ++j) {
        const std::string& name = m.blaetter[j].name;
        const int ende = zeileDer(m.zeilen[j], PiArt::ende);
        for (std::size_t i = 0; i < m.zeilen[j].size(); ++i) {
            const auto& z = m.zeilen[j][i];
            const int zeile = static_cast<int>(i) + 9;
            if (z.art == PiArt::gruppe) continue;
            SCOPED_TRACE(name + " " + z.bezeichnung);
            for (int monat = 0; monat < 12; ++monat) {
                const double ist = zahl(r, name, istSp(monat), zeile);
                const double plan = zahl(r, name, planSp(monat), zeile);
                if (z.art == PiArt::formel || z.art == PiArt::ende) {
                    double summe = 0;
                    for (const auto& [pos, vz] : z.bezuege)
                        summe += vz * zahl(r, name, istSp(monat), pos + 9);
                    EXPECT_NEAR(ist, summe, 1e-6) << ref(istSp(monat), zeile);
                }
                if (z.art == PiArt::beginn) {
                    if (monat > 0) {
                        EXPECT_NEAR(ist, zahl(r, name, istSp(monat - 1), ende), 1e-6);
                    } else if (j > 0) {
                        EXPECT_NEAR(ist,
                                    zahl(r, m.blaetter[j - 1].name, istSp(11),
                                         zeileDer(m.zeilen[j - 1], PiArt::ende)),
                                    1e-6);
                    } else {
                        EXPECT_NEAR(ist, plan, 1e-9);
                    }
                    continue;
                }
                EXPECT_NEAR(zahl(r, name, istSp(monat) + 1, zeile), ist - plan, 1e-6);
            }
            if (z.art == PiArt::beginn) continue;
            const double b = zahl(r, name, 1, zeile), c = zahl(r, name, 2, zeile),
                         d = zahl(r, name, 3, zeile);
            EXPECT_NEAR(c, b, 1e-6);
            EXPECT_NEAR(zahl(r, name, 6, zeile), d, 1e-6);
            EXPECT_NEAR(zahl(r, name, 4, zeile), d - c, 1e-6);
            if (std::fabs(c) > 1e-9) {
                EXPECT_NEAR(zahl(r, name, 5, zeile), (d - c) / std::fabs(c), 1e-9);
            } else if (z.art != PiArt::ende) {
                EXPECT_TRUE(leer(r, name, 5, zeile));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Plaene, PlanIstNeuberechnung, testing::Values(0, 1, 2));

TEST(PlanIstNeuberechnungTeilweise, NurMonateMitIstWertenBisZumAuswertungsmonat)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    // Actuals for January to May of the first year only, evaluated up to March.
    const Mappe m = baueMappe(
        test::musterDokument(),
        [](int j, const PlanIstZeile& z, int monat) -> std::optional<double> {
            if (j > 0 || monat > 4 || monat == 1) return std::nullopt;
            return z.werte[static_cast<std::size_t>(monat)] + 100;
        },
        3);
    const auto r = rechne(m);
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    const std::string name = m.blaetter[0].name;
    const int zeile = 11; // Kaffeespezialitäten, an input row
    const auto& z = m.zeilen[0][2];
    ASSERT_EQ(z.art, PiArt::eingabe);
    // February has no actual: it counts in neither column.
    EXPECT_NEAR(zahl(r, name, 2, zeile), z.werte[0] + z.werte[2], 1e-6);
    EXPECT_NEAR(zahl(r, name, 3, zeile), z.werte[0] + z.werte[2] + 200, 1e-6);
    EXPECT_NEAR(zahl(r, name, 4, zeile), 200, 1e-6);
    EXPECT_NEAR(zahl(r, name, 6, zeile), zahl(r, name, 1, zeile) + 200, 1e-6);
    // May lies after the evaluation month and still shows its deviation; June has none.
    EXPECT_NEAR(zahl(r, name, istSp(4) + 1, zeile), 100, 1e-6);
    EXPECT_EQ(zahl(r, name, istSp(5) + 1, zeile), 0.0);
    // A sum row's actual stays empty in a month where none of its rows has an actual.
    EXPECT_TRUE(leer(r, name, istSp(1), 10));
    EXPECT_NEAR(zahl(r, name, istSp(0), 10), zahl(r, name, planSp(0), 10) + 400, 1e-6);

    // The next year opens with the planned December balance: December has no actual.
    const int ende0 = zeileDer(m.zeilen[0], PiArt::ende), beginn1 = zeileDer(m.zeilen[1], PiArt::beginn);
    EXPECT_TRUE(leer(r, name, istSp(11), ende0));
    EXPECT_NEAR(zahl(r, m.blaetter[1].name, istSp(0), beginn1), zahl(r, name, planSp(11), ende0), 1e-6);
    // The closing balance is read at the evaluation month: March has actuals.
    const double d = zahl(r, name, 3, ende0);
    EXPECT_NEAR(d, zahl(r, name, istSp(2), ende0), 1e-6);
    EXPECT_NEAR(zahl(r, name, 2, ende0), zahl(r, name, planSp(2), ende0), 1e-6);
}

} // namespace
} // namespace kwx
