/*
 * Builds an input page as one column that is replaced as a whole on each rebuild. The constructor
 * runs the first build. After that, a tap in the year selector goes through waehleJahr, which
 * stores the year and queues another build. The selected year lives in the shared SeitenZustand
 * instead of the widget, so a new page object given the same state opens on the same year.
 */
#include "input/eingabe_seite.h"

#include "core/plan_modell.h"
#include "input/form_elemente.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/hilfe/hilfe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

// A null zustand is replaced by a fresh one, so the rest of the class can use zustand_ without a
// check. The year then lasts only as long as this page.
EingabeSeite::EingabeSeite(const Kontext& kontext, PlanPtr plan, std::optional<std::string> hinweis,
                           GruppenFuerJahr gruppenFuerJahr, std::optional<std::string> titel,
                           std::vector<std::string> hilfeSchluessel, SeitenZustandPtr zustand,
                           QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)), hinweis_(std::move(hinweis)),
      gruppenFuerJahr_(std::move(gruppenFuerJahr)), titel_(std::move(titel)),
      hilfeSchluessel_(std::move(hilfeSchluessel)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<SeitenZustand>())
{
    setObjectName(QStringLiteral("eingabe_seite"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    baue();
}

int EingabeSeite::gewaehltesJahr() const
{
    return zustand_->teil<EingabeSeiteZustand>().gewaehltesJahr;
}

// The year is stored at once but clamped only in the queued build, so until then gewaehltesJahr()
// returns the raw value. Two calls in a row lead to two builds, both showing the later year.
void EingabeSeite::waehleJahr(int jahr)
{
    zustand_->teil<EingabeSeiteZustand>().gewaehltesJahr = jahr;
    // Later: the tap that chose the year comes from a chip of the content being replaced.
    QPointer<EingabeSeite> selbst(this);
    QTimer::singleShot(0, this, [selbst] {
        if (selbst) selbst->baue();
    });
}

void EingabeSeite::baue()
{
    const int jahre = std::max(1, plan_->modell().years);
    // A reference, so the clamp also corrects the stored year. With 3 plan years a stored 4
    // becomes 2; with years at 0, jahre is 1 and the year becomes 0.
    int& jahr = zustand_->teil<EingabeSeiteZustand>().gewaehltesJahr;
    jahr = std::clamp(jahr, 0, jahre - 1);

    std::vector<QWidget*> teile;
    if (hinweis_ || !hilfeSchluessel_.empty()) {
        auto* zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("hinweis_zeile"));
        auto* reihe = new QHBoxLayout(zeile);
        reihe->setContentsMargins(0, 0, 0, 0);
        // With help keys but no hint the label stays empty, yet its stretch still pushes the
        // button to the right edge.
        auto* text = new QLabel(QString::fromStdString(hinweis_.value_or(std::string())));
        text->setObjectName(QStringLiteral("seiten_hinweis"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(themaSchrift(13));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        reihe->addWidget(text, 1);
        if (!hilfeSchluessel_.empty())
            reihe->addWidget(new HilfeKnopf(kontext_, titel_.value_or(std::string()), hilfeSchluessel_), 0,
                             Qt::AlignTop);
        teile.push_back(zeile);
    }
    QPointer<EingabeSeite> selbst(this);
    teile.push_back(new JahresAuswahl(plan_->planStartJahr(), jahre, jahr, [selbst](int i) {
        if (selbst) selbst->waehleJahr(i);
    }));
    // An empty function leaves just the hint row and the selector, and null entries are skipped,
    // so a page may leave out a group.
    if (gruppenFuerJahr_)
        for (QWidget* g : gruppenFuerJahr_(jahr))
            if (g) teile.push_back(g);

    auto* neu = new SeitenInhalt(teile);
    neu->setObjectName(QStringLiteral("eingabe_inhalt"));
    // A year switch keeps the place on the page.
    tauscheSeitenInhalt(layout_, inhalt_, neu);
}

} // namespace kwx
