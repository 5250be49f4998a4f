/*
 * Builds the whole financing page in its constructor: section builders run in display order, each
 * given the page and the plan, and their widgets are stacked in one SeitenInhalt that fills the
 * page without margins.
 */
#include "input/finanzierung_seite.h"

#include "core/uebersetzung.h"
#include "input/darlehen.h"
#include "input/foerdermittel.h"
#include "input/kontozinsen_blatt.h"
#include "input/zahlungs_listen.h"
#include "shell/seiten_inhalt.h"

#include <QVBoxLayout>

namespace kwx {

FinanzierungSeite::FinanzierungSeite(const Kontext& kontext, PlanPtr plan, QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("finanzierung_seite"));
    std::vector<QWidget*> abschnitte;
    abschnitte.push_back(zahlungenAbschnitt(kontext, this, plan, "eigenmittel"));
    // Only the section is left out for a corporation; this code does not touch payments stored
    // under that key. The sections after it simply move up.
    if (!plan->modell().kapitalgesellschaft)
        abschnitte.push_back(zahlungenAbschnitt(kontext, this, plan, "gruenderzuschuss"));
    abschnitte.push_back(foerdermittelAbschnitt(kontext, this, plan));
    abschnitte.push_back(zahlungenAbschnitt(kontext, this, plan, "sonstigeEinzahlungen"));
    abschnitte.push_back(
        darlehenAbschnitt(kontext, this, plan, "ratendarlehen", uebersetze("Ratendarlehen")));
    abschnitte.push_back(
        darlehenAbschnitt(kontext, this, plan, "annuitaetendarlehen", uebersetze("Annuitätendarlehen")));
    abschnitte.push_back(kontozinsenAbschnitt(kontext, this, plan));
    abschnitte.push_back(zahlungenAbschnitt(kontext, this, plan, "sonstigeAuszahlungen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SeitenInhalt(abschnitte));
}

} // namespace kwx
