/*
 * Builds what surrounds the report's content: page header, page footer, the explanations page and
 * the yearly or monthly table sections. Header, footer and explanations read the context and hand
 * back elements. The table sections instead ask a row source for the rows of a set of periods, let
 * betragsTabelle lay them out and append the result to the context's own flow, so the order of
 * calls is the order on paper.
 */
#include "reports/bericht_rahmen.h"

#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "reports/bericht_tabellen.h"

namespace kwx {

using namespace pdf;

ElementPtr berichtKopfzeile(const BerichtKontext& kontext)
{
    const TextStil grau = berichtStil(9, false, berichtFarbe::grau);
    std::vector<Kind> teile;
    teile.push_back({bild(kontext.logo, 22)});
    teile.push_back({breiteAbstand(10)});
    teile.push_back({text(uebersetze("Finanzplan {0}", {kontext.plan->planName()}), grau), 1});
    if (kontext.plan->istWasWaereWenn) {
        teile.push_back({text(uebersetze("Szenariorechnung"), berichtStil(9, true, berichtFarbe::orange))});
        teile.push_back({breiteAbstand(12)});
    }
    teile.push_back({text(kontext.zeitraumText, grau)});
    return spalte({zeile(std::move(teile)), abstand(6), linie(1, berichtFarbe::linie)});
}

ElementPtr berichtFusszeile(const BerichtKontext& kontext, const SeitenKontext& seite)
{
    const TextStil grau = berichtStil(7.5, false, berichtFarbe::grau);
    const std::string links =
        uebersetze("Alle Beträge in {0}", {std::string(isoCode(aktuelleWaehrung()))}) + " \u00b7 " +
        uebersetze("Erstellt am {0} mit KWX Zentavo", {formatiereDatum(erstellungsTag(kontext))});
    return zeile(
        {{text(links, grau), 1},
         {text(uebersetze("Seite {0} von {1}", {std::to_string(seite.seite), std::to_string(seite.seiten)}),
               grau, HAusrichtung::rechts)}});
}

std::vector<ElementPtr> seiteErlaeuterungen(const BerichtKontext& kontext)
{
    std::vector<ElementPtr> inhalt{abschnittsUeberschrift(uebersetze("Erläuterungen zum Finanzplan"))};
    const std::string& text = kontext.erlaeuterung;
    std::size_t anfang = 0;
    // With <= the text after the last line break gets its turn too: "A\n\nB" gives A, a gap and B,
    // and an empty text gives one gap.
    while (anfang <= text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(anfang, ende - anfang);
        // Cuts trailing blanks and the \r of Windows line ends; leading blanks stay as an indent.
        const auto letztes = zeile.find_last_not_of(" \t\r\f\v");
        if (letztes == std::string::npos) {
            inhalt.push_back(abstand(8));
        } else {
            zeile.erase(letztes + 1);
            inhalt.push_back(absatz(zeile, berichtStil(10.5), AbsatzOptionen{true, 2.5, 2}));
        }
        anfang = ende + 1;
    }
    return inhalt;
}

void fuegeJahresTabellenHinzu(BerichtKontext& kontext, const std::string& titel, const ZeilenQuelle& quelle)
{
    const Plan& plan = *kontext.plan;
    const int a = kontext.jahre;
    if (!kontext.optionen.monate) {
        const std::vector<TabellenZeile> zeilen = quelle(plan, kontext.spalten);
        if (zeilen.empty()) return;
        BetragsTabellenOptionen o;
        o.schriftGroesse = a < 10 ? 8.5 : 7.5;
        kontext.abschnitte.push_back(abschnittsUeberschrift(titel));
        kontext.abschnitte.push_back(betragsTabelle(kontext.spalten, zeilen, o));
        kontext.abschnitte.push_back(abstand(18));
        return;
    }
    for (int j = 0; j < a; ++j) {
        std::vector<Zeitraum> spalten = monatsSpalten(j);
        // The end month is exclusive, as periodenWerte reads it: j = 1 covers months 12 to 23.
        spalten.push_back(Zeitraum{uebersetze("Jahr"), 12 * j, 12 * j + 12});
        const std::vector<TabellenZeile> zeilen = quelle(plan, spalten);
        // Tested before the page break and the heading are added, so a year without rows leaves
        // neither behind.
        if (zeilen.empty()) return;
        // The very first section of the flow gets no break, which would put an empty page in front
        // of it.
        if (j > 0 || !kontext.abschnitte.empty()) kontext.abschnitte.push_back(seitenumbruch());
        kontext.abschnitte.push_back(
            abschnittsUeberschrift(titel + " " + std::to_string(plan.planStartJahr() + j)));
        BetragsTabellenOptionen o;
        o.schriftGroesse = 8;
        // Twelve months and the year make 13 period columns, so the label column needs a larger
        // share than the default 3; with cents shown, betragsTabelle also cuts the 8 pt to 6.5.
        o.ersteSpalteFlex = 3.6;
        kontext.abschnitte.push_back(betragsTabelle(spalten, zeilen, o));
        kontext.abschnitte.push_back(abstand(14));
    }
}

} // namespace kwx
