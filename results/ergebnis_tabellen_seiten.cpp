/*
 * Builds the two table pages from plan and page state. A page's abschnitte() reads the state and
 * returns new section widgets, and neuAufbauen() puts them in place of the old body. The controls
 * never alter widgets directly: their handlers write the choice into the state and request a
 * rebuild through spaeterNeuAufbauen(), which reads it back. Choices and opened rows survive
 * because they live in zustand_ and not in the widgets that are replaced.
 */
#include "results/ergebnis_tabellen_seiten.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/steuer_zeilen.h"
#include "calc/zeitraum.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "results/klapp_tabelle.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/segment_auswahl.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

// links takes the spare width. rechts may be null, and the row then consists of links alone.
QWidget* reihe(QWidget* links, QWidget* rechts)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(links, 1);
    if (rechts) l->addWidget(rechts);
    return w;
}

std::string betraegeIn()
{
    return uebersetze("Alle Beträge in {0}",
                      std::vector<std::string>{std::string(isoCode(aktuelleWaehrung()))});
}

// Uses the aliasing form of shared_ptr: the result points at one named part but shares ownership
// of the whole page state, so the part lives as long as a table holds it. This needs a non-null
// state, and teil() has to return a reference that stays valid when other parts are added.
std::shared_ptr<KlappTabelleZustand> tabellenZustand(const SeitenZustandPtr& zustand, const std::string& name)
{
    return {zustand, &zustand->teil<KlappTabelleZustand>(name)};
}

// Limits a year index to the plan: with three years, 5 becomes 2 and -1 becomes 0. The inner max
// keeps the upper bound at 0 or more for a plan without years, since std::clamp requires that the
// bounds are not reversed.
int begrenzt(int jahr, const Plan& plan)
{
    return std::clamp(jahr, 0, std::max(0, plan.planJahre() - 1));
}

} // namespace

std::string guvAnsichtAlsText(GuvAnsicht ansicht)
{
    switch (ansicht) {
    case GuvAnsicht::jahre:
        return "GuvAnsicht.jahre";
    case GuvAnsicht::monate:
        return "GuvAnsicht.monate";
    // Leaves the switch for the final return, so the function also has a result for a value
    // outside the enumeration.
    case GuvAnsicht::jahr:
        break;
    }
    return "GuvAnsicht.jahr";
}

// Replaces a null state with a new one, so the handlers can rely on zustand_. Only the empty
// layout is created here: abschnitte() is virtual and cannot reach the derived class while the
// base is being constructed, so each page makes its first build itself.
ErgebnisTabellenSeite::ErgebnisTabellenSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand,
                                             QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<SeitenZustand>())
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

// The new body is complete before the exchange starts, because abschnitte() runs while the
// arguments are evaluated.
void ErgebnisTabellenSeite::neuAufbauen()
{
    tauscheSeitenInhalt(layout(), inhalt_, new SeitenInhalt(abschnitte()));
}

void ErgebnisTabellenSeite::spaeterNeuAufbauen()
{
    // The tapped control is part of what is rebuilt: leave its handler first.
    QPointer<ErgebnisTabellenSeite> selbst(this);
    // A delay of 0 runs the rebuild once control is back in the event loop. Both the context
    // object and the QPointer keep it from running on a page that has been destroyed in the
    // meantime.
    QTimer::singleShot(0, this, [selbst] {
        if (selbst) selbst->neuAufbauen();
    });
}

GuvSeite::GuvSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : ErgebnisTabellenSeite(kontext, std::move(plan), std::move(zustand), eltern)
{
    setObjectName(QStringLiteral("guv_seite"));
    neuAufbauen();
}

std::vector<QWidget*> GuvSeite::abschnitte()
{
    const Plan& plan = *plan_;
    GuvSeiteZustand& z = zustand();
    // z refers to the stored state, so the limited year is written back. A stored index may lie
    // beyond the end of a plan with fewer years, and the column lookup below depends on a valid
    // one.
    z.gewaehltesJahr = begrenzt(z.gewaehltesJahr, plan);
    std::vector<QWidget*> teile;

    // The order of the labels must match GuvAnsicht, because the position is cast to the
    // enumeration and back: 0 is jahr, 1 jahre, 2 monate.
    auto* wahl = new SegmentAuswahl({uebersetze("Jahr"), uebersetze("Jahre"), uebersetze("Monate")},
                                    static_cast<int>(z.ansicht), [this](int i) {
                                        zustand().ansicht = static_cast<GuvAnsicht>(i);
                                        // Another view is another table: it starts with every row closed.
                                        for (const char* n : {"guv_jahr", "guv_jahre", "guv_monate"})
                                            zustand_->teil<KlappTabelleZustand>(n) = {};
                                        spaeterNeuAufbauen();
                                    });
    wahl->setObjectName(QStringLiteral("guv_ansicht"));
    teile.push_back(reihe(
        wahl, new HilfeKnopf(kontext_,
                             uebersetze("Jahr") + " · " + uebersetze("Jahre") + " · " + uebersetze("Monate"),
                             {"info.92"})));
    // The view of all years needs no year choice. Picking another year, unlike switching the view,
    // leaves the opened rows as they are.
    if (z.ansicht != GuvAnsicht::jahre)
        teile.push_back(
            new JahresAuswahl(plan.planStartJahr(), plan.planJahre(), z.gewaehltesJahr, [this](int i) {
                zustand().gewaehltesJahr = i;
                spaeterNeuAufbauen();
            }));
    if (z.ansicht != GuvAnsicht::jahr)
        teile.push_back(seitenText(betraegeIn(), 13, QFont::Normal, farbe::grau));

    std::vector<Zeitraum> spalten;
    std::string name;
    // Chooses the columns together with the state name of the table. These names have to match the
    // list that the view switch resets, otherwise rows would stay open after a change of view.
    switch (z.ansicht) {
    case GuvAnsicht::jahr:
        spalten = {jahresSpalten(plan)[static_cast<std::size_t>(z.gewaehltesJahr)]};
        name = "guv_jahr";
        break;
    case GuvAnsicht::jahre:
        spalten = jahresSpalten(plan);
        name = "guv_jahre";
        break;
    case GuvAnsicht::monate:
        spalten = monatsSpaltenMitJahr(z.gewaehltesJahr);
        name = "guv_monate";
        break;
    }
    // The rows must be calculated first, since the next statement moves the columns away.
    auto zeilen = guvTabelle(plan, spalten);
    teile.push_back(new KlappTabelle(std::move(spalten), std::move(zeilen), tabellenZustand(zustand_, name),
                                     QString::fromStdString(name)));

    // The note depends on the legal form: for a corporation it names trade and corporation tax,
    // otherwise trade tax alone, with income tax as a private matter.
    const std::string hinweis =
        plan.modell().kapitalgesellschaft
            ? uebersetze("Steuern vereinfacht: Gewerbe- und Körperschaftsteuer mit Solidaritätszuschlag.")
            : uebersetze("Steuern vereinfacht: Gewerbesteuer. Die Einkommensteuer ist privat und steht "
                         "nachrichtlich "
                         "unter dem Ergebnis.");
    teile.push_back(reihe(seitenText(hinweis, 13, QFont::Normal, farbe::grau),
                          new HilfeKnopf(kontext_, uebersetze("Steuern"),
                                         {"4C9", "3B13", "3B15", "3B16", "3B22", "3I16", "3J16", "3K16"})));
    return teile;
}

LiquiditaetsSeite::LiquiditaetsSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand,
                                     QWidget* eltern)
    : ErgebnisTabellenSeite(kontext, std::move(plan), std::move(zustand), eltern)
{
    setObjectName(QStringLiteral("liquiditaet_seite"));
    neuAufbauen();
}

// One optional year drives the whole page: empty means columns by year, a value means the months
// of that year. All tables below use the same columns, so their periods line up.
std::vector<QWidget*> LiquiditaetsSeite::abschnitte()
{
    const Plan& plan = *plan_;
    LiquiditaetsSeiteZustand& z = zustand();
    if (z.gewaehltesJahr) z.gewaehltesJahr = begrenzt(*z.gewaehltesJahr, plan);
    std::vector<QWidget*> teile;

    auto* wahl = new SegmentAuswahl(
        {uebersetze("Jahre"), uebersetze("Monate")}, z.gewaehltesJahr ? 1 : 0, [this](int i) {
            // Switching to months starts at the first plan year, and switching to years clears the
            // choice, so an earlier year is not remembered.
            zustand().gewaehltesJahr = i == 0 ? std::nullopt : std::optional<int>(0);
            spaeterNeuAufbauen();
        });
    teile.push_back(reihe(
        wahl, new HilfeKnopf(kontext_, uebersetze("Jahre") + " · " + uebersetze("Monate"), {"info.93"})));
    if (z.gewaehltesJahr)
        teile.push_back(
            new JahresAuswahl(plan.planStartJahr(), plan.planJahre(), *z.gewaehltesJahr, [this](int i) {
                zustand().gewaehltesJahr = i;
                spaeterNeuAufbauen();
            }));
    teile.push_back(reihe(seitenText(betraegeIn(), 13, QFont::Normal, farbe::grau),
                          new HilfeKnopf(kontext_, uebersetze("Liquiditätsplan"), {"4C301", "4C311"})));

    // Kept const and copied into each table, because up to three tables and their row calculations
    // need it.
    const std::vector<Zeitraum> spalten =
        z.gewaehltesJahr ? monatsSpaltenMitJahr(*z.gewaehltesJahr) : jahresSpalten(plan);
    teile.push_back(new KlappTabelle(spalten, liquiditaetsTabelle(plan, spalten),
                                     tabellenZustand(zustand_, "liquiditaet")));

    // Title and table appear only if the plan yields loan rows. The separate state name lets these
    // rows open and close independently of the main table.
    if (auto darlehen = darlehensZeilen(plan, spalten); !darlehen.empty()) {
        auto* titel = seitenText(uebersetze("Darlehen"), 15, QFont::Bold, farbe::dunkelblau);
        titel->setObjectName(QStringLiteral("darlehen_titel"));
        teile.push_back(titel);
        teile.push_back(new KlappTabelle(spalten, std::move(darlehen), tabellenZustand(zustand_, "darlehen"),
                                         QStringLiteral("darlehen_tabelle")));
    }
    // Follows the same pattern as the loans: without reconciliation rows the heading, the table
    // and the note on the sign are all left out.
    if (auto steuern = steuerAbstimmungsZeilen(plan, spalten); !steuern.empty()) {
        teile.push_back(reihe(
            seitenText(uebersetze("Ertragsteuern – Abstimmung"), 15, QFont::Bold, farbe::dunkelblau),
            new HilfeKnopf(kontext_, uebersetze("Ertragsteuern – Abstimmung"), {"feld.steuern.abstimmung"})));
        teile.push_back(new KlappTabelle(spalten, std::move(steuern),
                                         tabellenZustand(zustand_, "steuer_abstimmung"),
                                         QStringLiteral("steuer_abstimmung")));
        teile.push_back(seitenText(uebersetze("Positiv: Verbindlichkeit beim Finanzamt; negativ: Guthaben."),
                                   13, QFont::Normal, farbe::grau));
    }
    return teile;
}

} // namespace kwx
