/*
 * Turns a plan into the content of its card on the start page and builds the widgets for it.
 * `planKartenInhalt` first reduces the plan to plain texts and a readable flag, and `baueInhalt`
 * then lays them out without touching the plan again. A plan that fails to calculate still gets a
 * card with its name and menu, so it can be saved as a file or deleted. The card is filled once,
 * in its constructor.
 */
#include "shell/start/plan_karte.h"

#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace kwx {

namespace {

// Figures side by side; each keeps its own width, so they wrap as a whole when narrow.
QWidget* kennzahlenZeile(const std::vector<PlanKennzahl>& kennzahlen, QWidget* eltern)
{
    auto* zeile = new QWidget(eltern);
    auto* layout = new UmbruchLayout(zeile, 24, 8, false);
    int i = 0;
    for (const PlanKennzahl& k : kennzahlen) {
        auto* spalte = new QWidget(zeile);
        // The two labels bear the same object names in every column, so the numbered column is
        // what tells the figures apart.
        spalte->setObjectName(QStringLiteral("plan_kennzahl_%1").arg(i++));
        auto* s = new QVBoxLayout(spalte);
        s->setContentsMargins(0, 0, 0, 0);
        s->setSpacing(2);
        QLabel* b = themaLabel(k.bezeichnung, 12, QFont::Normal, farbe::grau, nullptr, spalte);
        b->setObjectName(QStringLiteral("bezeichnung"));
        QLabel* w = themaLabel(k.wert, 16, QFont::Bold, farbe::dunkelblau, nullptr, spalte);
        w->setObjectName(QStringLiteral("wert"));
        s->addWidget(b);
        s->addWidget(w);
        layout->addWidget(spalte);
    }
    return zeile;
}

// Hands the menu button back through `menueKnopf`, which is set before the branch for unreadable
// plans and is thus valid for them too. The returned widget has no parent until the caller adds it
// to a layout.
QWidget* baueInhalt(const PlanKartenInhalt& inhalt, QToolButton*& menueKnopf,
                    const std::function<void(const std::string&)>& beiAktion)
{
    auto* wurzel = new QWidget;
    auto* spalte = new QVBoxLayout(wurzel);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    QLabel* name = themaLabel(inhalt.name, 17, QFont::Bold, farbe::dunkelblau, nullptr, wurzel);
    name->setObjectName(QStringLiteral("plan_name"));
    name->setWordWrap(true);
    name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    kopf->addWidget(name, 1);

    menueKnopf = new QToolButton(wurzel);
    menueKnopf->setObjectName(QStringLiteral("plan_menue"));
    menueKnopf->setToolTip(q(uebersetze("Weitere Aktionen")));
    menueKnopf->setIcon(symbolIcon(Symbol::mehr, farbe::grau, 22));
    menueKnopf->setIconSize(QSize(22, 22));
    menueKnopf->setAutoRaise(true);
    menueKnopf->setPopupMode(QToolButton::InstantPopup);
    menueKnopf->setCursor(Qt::PointingHandCursor);
    // The theme's one rule hides the menu arrow; a style sheet per card made each card slow to build.
    menueKnopf->setProperty("kwxRolle", QStringLiteral("kartenmenue"));
    auto* menue = new QMenu(menueKnopf);
    menue->setObjectName(QStringLiteral("plan_menue_liste"));
    for (const PlanMenueEintrag& eintrag : planMenue()) {
        QAction* aktion = menue->addAction(q(eintrag.beschriftung));
        aktion->setObjectName(q(eintrag.wert));
        if (eintrag.wert == "hilfe") aktion->setIcon(symbolIcon(Symbol::info, farbe::blau, 18));
        // Value and callback are captured by copy: the list from `planMenue` is a temporary that
        // is gone after the loop, long before an entry is chosen.
        QObject::connect(aktion, &QAction::triggered, menue, [beiAktion, wert = eintrag.wert] {
            if (beiAktion) beiAktion(wert);
        });
        if (eintrag.wert == "loeschen") menue->addSeparator();
    }
    menueKnopf->setMenu(menue);
    kopf->addWidget(menueKnopf, 0, Qt::AlignTop);
    spalte->addLayout(kopf);

    if (!inhalt.lesbar) {
        QLabel* hinweis =
            themaLabel(uebersetze("Dieser Plan kann nicht gelesen oder berechnet werden. Du kannst ihn "
                                  "als Datei sichern oder löschen."),
                       14, QFont::Normal, farbe::dunkelorange, nullptr, wurzel);
        hinweis->setObjectName(QStringLiteral("plan_unlesbar"));
        hinweis->setWordWrap(true);
        spalte->addWidget(hinweis);
        return wurzel;
    }

    QLabel* zeile = themaLabel(inhalt.rechtsformUndZeitraum, 14, QFont::Normal, farbe::grau, nullptr, wurzel);
    zeile->setObjectName(QStringLiteral("plan_zeitraum"));
    zeile->setWordWrap(true);
    spalte->addWidget(zeile);
    spalte->addSpacing(10);
    spalte->addWidget(kennzahlenZeile(inhalt.kennzahlen, wurzel));
    return wurzel;
}

} // namespace

// A missing name and one that is not text both give "Plan"; an empty text stays empty.
std::string planNameDesDokuments(const Json& dokument)
{
    const auto it = dokument.find("name");
    if (it == dokument.end() || !it->is_string()) return "Plan";
    return it->get<std::string>();
}

std::string angezeigterPlanName(const Plan& plan)
{
    return planNameDesDokuments(plan.dokument());
}

PlanKartenInhalt planKartenInhalt(const Plan& plan)
{
    PlanKartenInhalt inhalt;
    // Set before anything that may fail, so an unreadable plan keeps its name on the card.
    inhalt.name = angezeigterPlanName(plan);
    try {
        const PlanModell& modell = plan.modell();
        const int start = modell.startDate.jahr;
        // The last year's index must stay within int; the reader already refuses absurd durations.
        if (modell.years < 1 || modell.years > 100 || start < 1 ||
            start > std::numeric_limits<int>::max() - 100)
            throw std::out_of_range("Laufzeit");
        // The start year counts as the first: from 2025, 3 years end in 2025 + 3 - 1 = 2027. The
        // period text closes with December of that year.
        const int endJahr = plan.planStartJahr() + modell.years - 1;
        const std::string rechtsform = modell.kapitalgesellschaft
                                           ? uebersetze("Kapitalgesellschaft")
                                           : uebersetze("Einzelunternehmen/Personengesellschaft");
        const std::string zeitraum = uebersetze(
            "{0} bis {1}", {monatMitJahr(start, modell.startDate.monat), monatMitJahr(endJahr, 12)});
        inhalt.rechtsformUndZeitraum = rechtsform + " · " + zeitraum;

        BetragOptionen optionen;
        optionen.waehrung = waehrungDesPlans(plan);
        optionen.mitSymbol = true;
        optionen.mitCent = false;
        // Years and months are counted from 0: index 0 is the first plan year, and for 3 years the
        // last month is 3 * 12 - 1 = 35.
        const double gewinn = summeImPlanjahr(plan, reihen::gewinnNachSteuern, 0);
        const double kontostand = kontostandMonatsende(plan, modell.years * 12 - 1);
        inhalt.kennzahlen = {
            {uebersetze("Gewinn n. St. {0}", {start}), formatiereBetrag(gewinn, optionen)},
            {uebersetze("Kontostand Ende {0}", {endJahr}), formatiereBetrag(kontostand, optionen)},
        };
    } catch (...) {
        // A broken stored plan must never take the list down with it.
        inhalt.lesbar = false;
        // The period text is already set when calculating a figure fails, so both parts are
        // cleared to keep a half-filled card from appearing.
        inhalt.rechtsformUndZeitraum.clear();
        inhalt.kennzahlen.clear();
    }
    return inhalt;
}

std::vector<PlanMenueEintrag> planMenue()
{
    // The values are fixed keys: `baueInhalt` compares "hilfe" and "loeschen" for icon and
    // separator, and the card's callback receives them. Only the labels are translated.
    return {
        {"kopie", uebersetze("Duplizieren")},
        {"datei", uebersetze("Als Datei sichern")},
        {"loeschen", uebersetze("Löschen")},
        {"hilfe", uebersetze("Hilfe")},
    };
}

// `plan` must not be null, as it is dereferenced at once. The content is built in the body rather
// than passed to the base, because `menueKnopf_` is initialised only after the base and would lose
// the button. The body reads `plan_`, since `plan` has been moved from.
PlanKarte::PlanKarte(PlanPtr plan, std::function<void()> beimOeffnen,
                     std::function<void(const std::string& wert)> beiAktion, QWidget* eltern)
    : Karte(nullptr, std::move(beimOeffnen), QMargins(16, 16, 16, 16), eltern), plan_(std::move(plan))
{
    setObjectName(QStringLiteral("plan_karte"));
    layout()->addWidget(baueInhalt(planKartenInhalt(*plan_), menueKnopf_, beiAktion));
}

} // namespace kwx
