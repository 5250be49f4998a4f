// The month-values editor on the 14-year sample plan: one keystroke into a cell, from the key
// event until the new text, the month amounts and the year's sum are painted (offscreen), and
// opening the editor until its first paint. Goal: a keystroke within a frame (16 ms) in a release
// build.

#include "core/plan.h"
#include "core/plan_zeitraum.h"
#include "input/monatswerte_editor.h"
#include "input/positionen.h"
#include "shell/bausteine/app_thema.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using kwx::Json;

struct Umgebung
{
    kwx::PlanPtr plan;
    Json position;
    std::vector<kwx::Wertfeld> felder;
    kwx::BetragImMonat betrag;
};

Umgebung vierzehnJahre()
{
    std::ifstream datei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    Json d = Json::parse(datei);
    kwx::verlaengerePlanDokument(d, 14, {{"erloese", 0.03}, {"kosten", 0.02}, {"personal", 0.025}});
    Umgebung u;
    u.plan = std::make_shared<kwx::Plan>("bench", std::make_shared<Json>(d));
    const kwx::PositionsListe liste{{"erloese"}, kwx::PositionsArt::mengePreis, 0};
    u.position = d["erloese"][0];
    u.felder = kwx::werteFelder(liste);
    // As the row actions pass it: the edited lists over a copy of the position.
    const Json kopie = u.position;
    u.betrag = [kopie](const kwx::WerteListen& listen, int monat) {
        Json p = kopie;
        for (const auto& [k, w] : listen)
            p[k] = w;
        return kwx::positionsMonatsbetrag(p, kwx::PositionsArt::mengePreis, monat);
    };
    return u;
}

// Runs what the event loop does after an input: layout requests and the paint of what changed.
void zeichne()
{
    QApplication::processEvents();
}

void BM_MonatswerteTastendruck(benchmark::State& state)
{
    const Umgebung u = vierzehnJahre();
    kwx::MonatswerteEditor editor({}, u.plan, u.position, u.felder, 0, u.betrag);
    editor.resize(1000, 900);
    editor.show();
    editor.repaint();
    zeichne();
    auto* zelle = editor.findChild<QLineEdit*>(QStringLiteral("monatswert_menge_5"));
    if (!zelle) {
        state.SkipWithError("keine Zelle");
        return;
    }
    zelle->setFocus();
    int i = 0;
    for (auto _ : state) {
        // A digit, then Backspace: the cell and its run change at every keystroke.
        const bool loeschen = (++i % 2) == 0;
        QKeyEvent druecken(QEvent::KeyPress, loeschen ? Qt::Key_Backspace : Qt::Key_7, Qt::NoModifier,
                           loeschen ? QString() : QStringLiteral("7"));
        QApplication::sendEvent(zelle, &druecken);
        zeichne();
    }
}
BENCHMARK(BM_MonatswerteTastendruck)->Unit(benchmark::kMillisecond);

void BM_MonatswerteOeffnen(benchmark::State& state)
{
    const Umgebung u = vierzehnJahre();
    for (auto _ : state) {
        kwx::MonatswerteEditor editor({}, u.plan, u.position, u.felder, 0, u.betrag);
        editor.resize(1000, 900);
        editor.show();
        zeichne();
    }
}
BENCHMARK(BM_MonatswerteOeffnen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    kwx::wendeAppThemaAn(anwendung, QString::fromUtf8(KWX_ASSETS_ZIEL));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
