#pragma once

#include "calc/zeitraum.h"
#include "core/datum.h"
#include "core/plan.h"
#include "core/plan_modell.h"
#include "reports/pdf_elemente.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QPageLayout;

namespace kwx {

// Which sections a PDF report holds and how its tables are cut.
struct BerichtOptionen
{
    bool deckblatt = false;
    bool grafiken = false;
    bool guv = false;
    bool liquiditaet = false;
    bool darlehen = false;
    bool eingabenImDetail = false;
    bool monate = false; // P&L, liquidity and loan tables by month, one page per plan year
    bool szenarien = false;
    bool kennzahlen = false;
    bool kapitalbedarf = false;
    bool tragfaehigkeit = false;
    bool persoenlicheKosten = false;
    bool erlaeuterungen = false;
    std::optional<int> jahre;         // plan years shown; none = all
    std::optional<std::string> titel; // cover title; none = "Finanzplan"
    bool deckblattKompakt = false;
};

struct BerichtRessourcen
{
    QByteArray schriftNormal;
    QByteArray schriftFett;
    QByteArray logo;
};

// What the composition works out once per report, for the frame, the cover and the sections.
struct BerichtKontext
{
    PlanPtr plan;
    BerichtOptionen optionen;
    const PlanModell* modell = nullptr;
    QDateTime erstelltAm;
    QImage logo;
    int jahre = 0;
    std::vector<Zeitraum> spalten;
    std::string zeitraumText;
    std::string erlaeuterung;
    std::vector<pdf::ElementPtr> abschnitte;
    bool kompakt = false;
    double kompaktSchriftgroesse = 7.5;
    std::string kontostandUrteil;
};

// The local day on which the composition started.
Datum erstellungsTag(const BerichtKontext& kontext);

// Raised when the chosen sections hold nothing for the plan: a PDF without pages opens nowhere.
// The text is the translated message for the user.
class LeererBericht : public std::runtime_error
{
  public:
    LeererBericht();
};

// Reads one packaged asset ("assets/logo.png") whole; throws std::runtime_error when it cannot.
QByteArray ladeAssetBytes(std::string_view pfad);
// The two fonts and the logo of the report, in this order.
BerichtRessourcen ladeBerichtRessourcen();

// The report's PDF. Sets the display currency to the plan's and `berichtMitCent` from the plan
// (both stay set). Throws `LeererBericht` when no page would be made.
QByteArray erstelleBericht(const PlanPtr& plan, const BerichtOptionen& optionen,
                           const BerichtRessourcen& ressourcen);

// What the preview calls for the document: loads the resources afresh and composes the report;
// the page format the preview asks for is ignored.
using BerichtErzeuger = std::function<QByteArray(const QPageLayout&)>;
BerichtErzeuger erzeugeBerichtPdf(PlanPtr plan, BerichtOptionen optionen);

// Whether the report being composed shows cents; kept after the composition.
bool berichtMitCent();
void setzeBerichtMitCent(bool mitCent);
// An amount of the report in the current currency, with cents exactly when `berichtMitCent`.
std::string berichtBetrag(double betrag, bool mitSymbol = true);

} // namespace kwx
