/*
 * Puts calculated figures into words for the result cards. The functions keep no state; they
 * format numbers, show missing values as a dash and choose between messages by thresholds that the
 * cards also use for their colours.
 */
#include "results/ergebnis_texte.h"

#include "core/formatierung.h"
#include "core/uebersetzung.h"

namespace kwx {

namespace {
// Stands for a figure that could not be given, as distinct from a real zero.
const std::string strich = "\u2013";
}

// Takes a fraction: 0.125 becomes 12.5 percent. A present 0 is shown as a number, only a missing
// value as the dash.
std::string prozentOderStrich(std::optional<double> anteil)
{
    if (!anteil) return strich;
    return formatiereDezimal(1, *anteil * 100) + " %";
}

// The order is the display order, and KennzahlenKarte treats the last entry as the debt-service
// coverage, so new rows belong before it.
std::vector<KennzahlZeile> kennzahlenZeilen(const Kennzahlen& k)
{
    const std::string breakEven = k.breakEvenUmsatz ? formatiereBetrag(*k.breakEvenUmsatz) : strich;
    const std::string dscr = k.dscr ? formatiereDezimal(2, *k.dscr) + "x" : strich;
    return {
        {uebersetze("EBIT"), formatiereBetrag(k.ebit), uebersetze("Ergebnis vor Zinsen und Steuern")},
        {uebersetze("EBIT-Marge"), prozentOderStrich(k.ebitMarge),
         uebersetze("EBIT im Verhältnis zum Umsatz")},
        {uebersetze("EBITDA"), formatiereBetrag(k.ebitda), uebersetze("EBIT zuzüglich Abschreibungen")},
        {uebersetze("EBITDA-Marge"), prozentOderStrich(k.ebitdaMarge),
         uebersetze("EBITDA im Verhältnis zum Umsatz")},
        {uebersetze("Umsatzrentabilität"), prozentOderStrich(k.umsatzrentabilitaet),
         uebersetze("Ergebnis vor Steuern im Verhältnis zum Umsatz")},
        {uebersetze("Deckungsbeitragsquote"), prozentOderStrich(k.deckungsbeitragsquote),
         uebersetze("Anteil des Umsatzes, der nach Abzug von Waren und Fremdleistungen bleibt")},
        {uebersetze("Break-even-Umsatz je Monat"), breakEven,
         uebersetze(
             "Umsatz, der im Monatsdurchschnitt nötig ist, um alle festen Kosten zu decken (Näherung)")},
        {uebersetze("Kapitaldienstdeckung (DSCR)"), dscr,
         uebersetze("Verfügbare Mittel im Verhältnis zum Kapitaldienst (Zinsen und Tilgungen). Unter 1,0 "
                    "besteht eine Unterdeckung, 1,0 bedeutet keine Reserve.")},
    };
}

// A missing ratio does not count as a shortfall, and neither does exactly 1.0.
bool dscrUnterdeckt(const Kennzahlen& kennzahlen)
{
    return kennzahlen.dscr && *kennzahlen.dscr < 1.0;
}

std::string monatsnameUndJahr(int planStartJahr, int monatsIndex)
{
    // Adding 12 before the second remainder keeps the result in 0 to 11 for negative indexes too,
    // where % alone gives a negative value. Index -1 gives rest 11 and (-1 - 11) / 12 = -1, so
    // December of the year before the plan start; index 14 gives rest 2 and one year later.
    const int rest = ((monatsIndex % 12) + 12) % 12;
    const int jahr = planStartJahr + (monatsIndex - rest) / 12;
    return std::string(monatsnamen()[static_cast<std::size_t>(rest)]) + " " + std::to_string(jahr);
}

bool unterschreitetReserve(const ZuschussGegenrechnung& g)
{
    const double ohne = g.tiefsterStandOhne.second;
    // A negative balance has its own message, so it is not reported here as a missed reserve too.
    if (ohne < -0.5) return false;
    // A reserve of 0 turns the check off. With a reserve of 5000, 4999.6 still passes and 4999.4
    // does not.
    return g.liquiditaetsReserve > 0 && ohne < g.liquiditaetsReserve - 0.5;
}

std::string gegenrechnungText(const ZuschussGegenrechnung& g,
                              const std::function<std::string(int)>& monatsText)
{
    // The order fixes the placeholders in all three messages: {0} is the balance, {1} its month.
    const std::vector<std::string> werte{formatiereBetrag(g.tiefsterStandOhne.second),
                                         monatsText(g.tiefsterStandOhne.first)};
    if (g.tiefsterStandOhne.second < -0.5)
        return uebersetze(
            "Ohne Gründungszuschuss rutscht der Kontostand ins Minus (tiefster Stand {0} im {1}). "
            "Der Zuschuss ist für die Anfangsfinanzierung nötig.",
            werte);
    if (unterschreitetReserve(g))
        return uebersetze("Ohne Gründungszuschuss bleibt der Kontostand im Plus, unterschreitet aber die "
                          "Liquiditätsreserve (tiefster Stand {0} im {1}).",
                          werte);
    return uebersetze("Der Plan trägt sich auch ohne Gründungszuschuss: Der Kontostand bleibt im Plus "
                      "(tiefster Stand {0} im {1}).",
                      werte);
}

} // namespace kwx
