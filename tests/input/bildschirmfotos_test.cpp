// Screenshots of the input pages and their sheets, to look at; every button in them is whole.
#include "../bild_pruefung.h"
#include "../bildschirmfoto_ordner.h"
#include "eingabe_test_hilfen.h"
#include "input/eingabe_seiten.h"
#include "input/erlaeuterung_karte.h"
#include "input/monatswerte_editor.h"
#include "input/positionen_bearbeiten.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/plan/seiten_fabrik.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Fixture that takes pictures of the input pages and their dialogs. The page builders registered
// during the test belong to no single view, so the fixture clears them afterwards.
class EingabeBildschirmfotos : public test::EingabeTest
{
  protected:
    static QString ordner() { return test::bildschirmfotoOrdner(); }
    // Waits for pending layout work first, because grab() paints whatever state the widget has
    // now. The clipped buttons are joined into one string and compared with "", so a failure
    // prints which buttons are cut off as well as the picture's name. Both checks are EXPECT, so
    // the later pictures are still taken.
    static void speichere(QWidget& w, const char* name)
    {
        test::warteAufbau();
        EXPECT_TRUE(w.grab().save(ordner() + QStringLiteral("/eingabe_") + QLatin1String(name) +
                                  QStringLiteral(".png")));
        EXPECT_EQ(test::abgeschnitteneKnoepfe(&w).join(" | ").toStdString(), "") << name;
    }
    // Builders left registered would also serve later tests in the same process; nullptr takes
    // each of the four out again.
    void TearDown() override
    {
        for (PlanSeite s :
             {PlanSeite::erloese, PlanSeite::wareneinsatz, PlanSeite::kosten, PlanSeite::personal})
            setzeSeitenBauer(s, nullptr);
    }
};

TEST_F(EingabeBildschirmfotos, SeitenUndBlaetter)
{
    // Two sub-positions under the first purchase item and a text with an umlaut give the pictures
    // more to show. The plan is changed before the view is built, so the first picture already
    // includes it.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        Json& w = d["wareneinkauf"][0];
        w["unterpositionen"] = {{{"name", "Bohnen"},
                                 {"menge", std::vector<double>(36, 120)},
                                 {"preis", std::vector<double>(36, 8.9)},
                                 {"ustSatz", 0.07}},
                                {{"name", "Milch"},
                                 {"menge", std::vector<double>(36, 300)},
                                 {"preis", std::vector<double>(36, 1.15)},
                                 {"ustSatz", 0.07}}};
        d["erlaeuterung"] = "Im Sommer mehr Außenplätze, im Winter Catering.";
    });
    verdrahteEingabeSeiten();
    auto ansicht = std::make_unique<PlanAnsicht>(u.kontext(), id, PlanSeite::erloese);
    ansicht->resize(1100, 900);
    ansicht->show();
    speichere(*ansicht, "erloese");
    ansicht->geheZuSeite(PlanSeite::wareneinsatz);
    // The header must exist before it can be clicked, so the page switch is waited for here and
    // not only in speichere().
    test::warteAufbau();
    if (QWidget* kopf = finde(QStringLiteral("kostenart_wareneinkauf_0"), ansicht.get()))
        QTest::mouseClick(kopf, Qt::LeftButton);
    speichere(*ansicht, "wareneinsatz");
    ansicht->geheZuSeite(PlanSeite::kosten);
    speichere(*ansicht, "kosten");
    ansicht->geheZuSeite(PlanSeite::personal);
    speichere(*ansicht, "personal");

    u.fenster->resize(1100, 900);
    const PositionsListe erloese{{"erloese"}, PositionsArt::mengePreis, 0};
    bearbeitePosition(TabellenBezug{u.kontext(), id, "Erlöse", erloese, u.fenster.get()}, 0, false);
    test::warteAufbau();
    speichere(*offenerDialog(), "editor_erloes");
    // reject() closes the editor without taking anything over. The wait after it lets the dialog
    // go before offenerDialog() is asked for the next one.
    offenerDialog()->reject();
    test::warteAufbau();
    const PositionsListe waren{{"wareneinkauf"}, PositionsArt::mengePreis, 0};
    bearbeitePosition(TabellenBezug{u.kontext(), id, "Wareneinkauf", waren, u.fenster.get()}, 0, false,
                      std::nullopt, 0);
    speichere(*offenerDialog(), "editor_unterposition");
    offenerDialog()->reject();
    test::warteAufbau();
    bearbeiteErlaeuterung(u.kontext(), u.fenster.get(), *plan());
    speichere(*offenerDialog(), "erlaeuterung");
    offenerDialog()->reject();
    test::warteAufbau();
    oeffneProvision(u.kontext(), plan());
    speichere(*offenerDialog(), "editor_provision");
    offenerDialog()->reject();
    test::warteAufbau();

    // The callback works out one month's amount from lists that are not stored yet. It copies the
    // captured position, lays the edited lists over it and computes from that copy, so each call
    // starts again from the stored position.
    MonatswerteEditor* m = oeffneMonatswerteEditor(
        u.kontext(), plan(), "Kaffeespezialitäten", dokument()["erloese"][0], werteFelder(erloese), 0,
        [p = dokument()["erloese"][0]](const WerteListen& l, int monat) {
            Json k = p;
            for (const auto& [s, w] : l)
                k[s] = w;
            return positionsMonatsbetrag(k, PositionsArt::mengePreis, monat);
        },
        nullptr);
    // The editor sits inside a window of its own, which is what gets resized and grabbed. The
    // clipped button check runs at both widths, 1000 and 500.
    m->window()->resize(1000, 1100);
    speichere(*m->window(), "monatswerte");
    m->window()->resize(500, 1000);
    speichere(*m->window(), "monatswerte_schmal");
    m->window()->close();
    ansicht.reset();
}

} // namespace
} // namespace kwx
