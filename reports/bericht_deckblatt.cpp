/*
 * Builds the cover as one column of elements from the report context. Both variants share the
 * head, the company data and the notes; between them the full one shows three key rows, the
 * compact one a P&L and a bridge from the opening to the closing bank balance. The figures are
 * read per column from the plan's computed series. Amounts in running text go through
 * `berichtBetrag`, so the currency and the cent setting must be in place before the cover is
 * built.
 */
#include "reports/bericht_deckblatt.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/kontostand.h"
#include "calc/rechenergebnis.h"
#include "calc/szenario_rechner.h"
#include "core/formatierung.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "reports/bericht_tabellen.h"
#include "reports/pdf_dokument.h"
#include "shell/steuer_hinweis.h"

#include <cmath>

namespace kwx {

using namespace pdf;

namespace {

// Sum of a series over a column; a series the result lacks counts as 0.
double summe(const Plan& plan, const char* schluessel, const Zeitraum& z)
{
    if (!plan.ergebnis().reihen.enthaelt(schluessel)) return 0;
    return summeImZeitraum(plan, schluessel, z);
}

std::string ganzzahlText(double x)
{
    const double r = rundeGanzzahlig(x);
    // Casting NaN, an infinity or a number outside the range of long long is undefined behaviour,
    // so such values end as "0" before the cast.
    if (!std::isfinite(r) || std::fabs(r) > 1e15) return "0";
    return std::to_string(static_cast<long long>(r));
}

ElementPtr grauerAbsatz(const std::string& t, double groesse)
{
    return absatz(t, berichtStil(groesse, false, berichtFarbe::grau));
}

} // namespace

std::string kontostandUrteil(const Plan& plan)
{
    // The month index comes first and the balance second; the text function takes them the other
    // way round.
    const auto [m, x] = tiefsterKontostand(plan);
    return kontostandUrteilText(x, m, plan.planStartJahr());
}

double deckblattTitelGroesse(bool kompakt, bool eigenerTitel)
{
    return !kompakt && !eigenerTitel ? 34 : 26;
}

std::string kontostandUrteilText(double x, int m, int startJahr)
{
    const std::string betrag = berichtBetrag(x);
    // Month indices count from 0 in January of the start year, while `monatMitJahr` gets a month
    // from 1 to 12: index 14 of a plan from 2026 becomes year 2027, month 3.
    const std::string monat = monatMitJahr(startJahr + m / 12, m % 12 + 1);
    // The unrounded balance decides, and a lowest balance of exactly 0 still counts as positive.
    if (x >= 0)
        return uebersetze("Der Kontostand bleibt in allen Monaten positiv. Tiefster Stand: {0} ({1}).",
                          {betrag, monat});
    return uebersetze("Achtung: Der Kontostand wird negativ. Tiefster Stand: {0} ({1}).", {betrag, monat});
}

Rahmen kastenRahmen(QColor farbe)
{
    return Rahmen{1.5, farbe};
}

ElementPtr beschriftungWertZeile(const std::string& beschriftung, const std::string& wert)
{
    BoxOptionen links;
    // The fixed label width makes the values of all lines start at the same x; the value takes the
    // rest of the line.
    links.breite = 190;
    return box(zeile({{box(text(beschriftung, berichtStil(10.5, false, berichtFarbe::grau)), links)},
                      {text(wert, berichtStil(10.5)), 1}}),
               innenAbstand(0, 2.5, 0, 2.5));
}

std::vector<std::pair<std::string, std::string>> unternehmensDaten(const PlanModell& modell)
{
    const std::string rechtsform = modell.kapitalgesellschaft
                                       ? uebersetze("Kapitalgesellschaft")
                                       : uebersetze("Einzelunternehmen / Personengesellschaft");
    std::string ust;
    // The taxation method and the quarterly return are mentioned only for a plan liable to VAT;
    // without that liability both flags are ignored.
    if (modell.ustPflicht) {
        ust = modell.istVersteuerung ? uebersetze("pflichtig, Ist-Versteuerung")
                                     : uebersetze("pflichtig, Soll-Versteuerung");
        if (modell.ustQuartal) ust += ", " + uebersetze("Voranmeldung vierteljährlich");
    } else {
        ust = uebersetze("nicht pflichtig");
    }
    // The rate is held as a factor, so 4.1 is shown as 410 %. The product 4.1 * 100 lies just
    // below 410 in binary, and the rounding in `ganzzahlText` keeps the cast from cutting it to
    // 409.
    const std::string gewst = modell.gewstPflicht
                                  ? uebersetze("Hebesatz {0} %", {ganzzahlText(modell.gewstHebesatz * 100)})
                                  : uebersetze("nicht pflichtig");
    double eigenmittel = 0;
    // Adds up every payment of the model, also those outside the columns shown, so this total can
    // exceed the sum of the "Eigenmittel" row in the balance bridge.
    for (const Zahlung& z : modell.eigenmittel)
        eigenmittel += z.betrag;
    return {{uebersetze("Rechtsform"), rechtsform},
            {uebersetze("Umsatzsteuer"), ust},
            {uebersetze("Gewerbesteuer"), gewst},
            {uebersetze("Eigenmittel"), berichtBetrag(eigenmittel)}};
}

ElementPtr unternehmensDatenKasten(const PlanModell& modell)
{
    std::vector<ElementPtr> zeilen;
    for (const auto& [beschriftung, wert] : unternehmensDaten(modell))
        zeilen.push_back(beschriftungWertZeile(beschriftung, wert));
    return spalte(std::move(zeilen));
}

std::vector<TabellenZeile> eckdatenZeilen(const Plan& plan, const std::vector<Zeitraum>& spalten)
{
    std::vector<TabellenZeile> zeilen(3);
    zeilen[0].bezeichnung = uebersetze("Umsatzerlöse");
    zeilen[1].bezeichnung = uebersetze("Gewinn nach Steuern");
    zeilen[2].bezeichnung = uebersetze("Kontostand Jahresende");
    zeilen[2].art = ZeilenArt::ergebnis;
    std::vector<double> umsatz, gewinn, stand;
    for (const Zeitraum& z : spalten) {
        umsatz.push_back(summe(plan, "summeErtraege", z));
        gewinn.push_back(summe(plan, "gewinnNachSteuern", z));
        // A balance is a level, so it is read at one month and not summed. `bisMonat` is
        // exclusive: a column from 0 to 12 reads month 11.
        stand.push_back(kontostandMonatsende(plan, z.bisMonat - 1));
    }
    zeilen[0].werte = umsatz;
    zeilen[1].werte = gewinn;
    zeilen[2].werte = stand;
    return zeilen;
}

std::vector<TabellenZeile> kompaktGuvZeilen(const Plan& plan, const std::vector<Zeitraum>& spalten)
{
    std::vector<TabellenZeile> zeilen = guvTabelle(plan, spalten);
    if (plan.modell().kapitalgesellschaft) return zeilen;
    const std::string kst = uebersetze("Körperschaftsteuer");
    const std::string soli = uebersetze("Solidaritätszuschlag");
    // The rows carry no key here, so they are found by their translated label. The two texts must
    // stay the same as those `guvTabelle` uses, otherwise the rows remain in the table.
    std::erase_if(zeilen,
                  [&](const TabellenZeile& z) { return z.bezeichnung == kst || z.bezeichnung == soli; });
    return zeilen;
}

// Explains per column how the opening balance becomes the closing one. Each movement is signed by
// its effect on the bank account, and the last movement row takes whatever the named ones leave
// open, so the columns add up by construction.
std::vector<TabellenZeile> kontostandUeberleitung(const Plan& plan, const std::vector<Zeitraum>& spalten)
{
    const bool kapital = plan.modell().kapitalgesellschaft;
    const Rechenergebnis& e = plan.ergebnis();
    const std::size_t n = spalten.size();
    std::vector<double> anfang(n), gewinn(n), afa(n), invest(n), eigen(n), zuschuss(n), darlehen(n),
        privat(n), uebrig(n), ende(n);
    bool zuschussZeigen = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Zeitraum& z = spalten[i];
        // The opening balance is the series value at the first month of the column, while the
        // closing one below belongs to the end of its last month. A result without the series
        // opens at 0.
        anfang[i] = e.reihen.enthaelt(reihen::banksaldo)
                        ? reihe(e, reihen::banksaldo).at(static_cast<std::size_t>(z.vonMonat))
                        : 0;
        gewinn[i] = summe(plan, "gewinnNachSteuern", z);
        // Depreciation lowered the profit without any payment, so it is added back; the purchase
        // itself is deducted in the next row.
        afa[i] = summe(plan, "abschreibungen", z);
        invest[i] = -summe(plan, "ausInvest", z);
        eigen[i] = summe(plan, "einzEigenmittel", z);
        zuschuss[i] = summe(plan, "lqGruendungszuschuss", z) + summe(plan, "lqFoerdermittel", z);
        // One column with at least half a cent is enough to show the row in all of them.
        if (std::fabs(zuschuss[i]) >= 0.005) zuschussZeigen = true;
        darlehen[i] = summe(plan, "einzKredit", z) - summe(plan, "ausTilgung", z);
        // A corporation has no private row in the table below. The value must then be 0, or the
        // remainder would be reduced by an amount that no row shows.
        privat[i] = kapital ? 0
                            : -(summe(plan, "lqPrivatBedarf", z) + summe(plan, "lqZuschussPrivat", z) +
                                summe(plan, "lqSonstigePrivat", z) + summe(plan, "ausEst", z));
        ende[i] = kontostandMonatsende(plan, z.bisMonat - 1);
        // Opening 1000, closing 1500, profit 800, depreciation 200 and investments -600 leave 1500
        // - 1000 - 400 = 100 for this row. A new movement must enter both this bracket and the
        // list of rows, and a wrong series shows up here as a larger remainder, not as a column
        // that fails to add up.
        uebrig[i] = ende[i] - anfang[i] -
                    (gewinn[i] + afa[i] + invest[i] + eigen[i] + zuschuss[i] + darlehen[i] + privat[i]);
    }
    auto zeile = [](std::string bezeichnung, std::vector<double> werte, ZeilenArt art = ZeilenArt::normal) {
        TabellenZeile z;
        z.bezeichnung = std::move(bezeichnung);
        z.werte = std::move(werte);
        z.art = art;
        return z;
    };
    std::vector<TabellenZeile> zeilen;
    zeilen.push_back(zeile(uebersetze("Kontostand zu Beginn"), anfang, ZeilenArt::summe));
    zeilen.push_back(zeile(uebersetze("Gewinn nach Steuern"), gewinn));
    zeilen.push_back(zeile(uebersetze("Abschreibungen (nicht zahlungswirksam)"), afa));
    zeilen.push_back(zeile(uebersetze("Investitionen"), invest));
    zeilen.push_back(zeile(uebersetze("Eigenmittel"), eigen));
    if (zuschussZeigen)
        zeilen.push_back(
            zeile(kapital ? uebersetze("Fördermittel") : uebersetze("Gründungszuschuss und Fördermittel"),
                  zuschuss));
    zeilen.push_back(zeile(uebersetze("Darlehen (Auszahlung abzüglich Tilgung)"), darlehen));
    if (!kapital) zeilen.push_back(zeile(uebersetze("Privatentnahmen und Einkommensteuer"), privat));
    zeilen.push_back(zeile(uebersetze("Übrige Unterschiede (Zahlungsziele, USt u. a.)"), uebrig));
    zeilen.push_back(zeile(uebersetze("Kontostand am Ende"), ende, ZeilenArt::ergebnis));
    return zeilen;
}

ElementPtr deckblattSeite(const BerichtKontext& k)
{
    const Plan& plan = *k.plan;
    const bool kompakt = k.kompakt;
    const QColor& dunkelblau = berichtFarbe::dunkelblau;
    std::vector<ElementPtr> inhalt;
    inhalt.push_back(bild(k.logo, kompakt ? 50 : 70));
    inhalt.push_back(abstand(kompakt ? 22 : 90));
    const std::string titel = k.optionen.titel ? *k.optionen.titel : uebersetze("Finanzplan");
    inhalt.push_back(text(
        titel, berichtStil(deckblattTitelGroesse(kompakt, k.optionen.titel.has_value()), true, dunkelblau)));
    inhalt.push_back(abstand(10));
    inhalt.push_back(text(plan.planName(), berichtStil(20, false, berichtFarbe::blau)));
    inhalt.push_back(abstand(6));
    inhalt.push_back(text(uebersetze("Planungszeitraum: {0}", {k.zeitraumText}),
                          berichtStil(12, false, berichtFarbe::grau)));
    if (plan.istWasWaereWenn) {
        inhalt.push_back(abstand(14));
        BoxOptionen kasten = innenAbstand(8, 8, 8, 8);
        kasten.rahmen = kastenRahmen(berichtFarbe::orange);
        // The what-if settings are read from the base plan when the calculated plan refers to one,
        // otherwise from the plan itself.
        const Plan& basis = plan.basisPlan ? *plan.basisPlan : plan;
        inhalt.push_back(box(absatz(uebersetze("Szenariorechnung") + ": " +
                                        szenarioRechnerText(basis.wasWaereWennEinstellung()),
                                    berichtStil(11, true, berichtFarbe::orange)),
                             kasten));
    }
    inhalt.push_back(abstand(kompakt ? 14 : 36));
    inhalt.push_back(unternehmensDatenKasten(*k.modell));
    // Built once for both variants: the compact one puts it inside the scaled column, the full one
    // directly on the page.
    const ElementPtr urteil = absatz(k.kontostandUrteil, berichtStil(10, false, berichtFarbe::grau));
    if (kompakt) {
        inhalt.push_back(abstand(12));
        BetragsTabellenOptionen o;
        o.schriftGroesse = k.kompaktSchriftgroesse;
        o.ersteSpalteFlex = 3.2;
        o.ganzeBetraege = true;
        o.engeZeilen = true;
        const TextStil titelStil = berichtStil(12, true, dunkelblau);
        // Headings, both tables and the verdict form a single element, so that they are fitted
        // together and keep their proportions to each other.
        const ElementPtr saeule = spalte(
            {text(uebersetze("GuV – kompakt"), titelStil), abstand(4),
             betragsTabelle(k.spalten, kompaktGuvZeilen(plan, k.spalten), o), abstand(10),
             text(uebersetze("Liquidität – kompakt"), titelStil), abstand(4),
             betragsTabelle(k.spalten, kontostandUeberleitung(plan, k.spalten), o), abstand(6), urteil});
        // The group is measured at the page width less 56 on either side.
        inhalt.push_back(verkleinertBisPassend(saeule, pdf::a4Breite - 2 * 56, 1));
        inhalt.push_back(abstand(8));
    } else {
        inhalt.push_back(abstand(28));
        inhalt.push_back(text(uebersetze("Eckdaten"), berichtStil(14, true, dunkelblau)));
        inhalt.push_back(abstand(8));
        BetragsTabellenOptionen o;
        o.ersteSpalteFlex = 3.2;
        inhalt.push_back(betragsTabelle(k.spalten, eckdatenZeilen(plan, k.spalten), o));
        inhalt.push_back(abstand(10));
        inhalt.push_back(urteil);
        // Takes up the free height, which pushes the notes to the foot of the page.
        inhalt.push_back(flexAbstand());
    }
    // Only the solidarity surcharge rate selects the wording; at a rate of 0 the note says that
    // the surcharge is left out.
    inhalt.push_back(grauerAbsatz(
        k.modell->soliSatz > 0
            ? uebersetze(
                  "Planrechnung auf Grundlage der eingegebenen Annahmen. Steuern vereinfacht berechnet "
                  "(Gewerbe- und Körperschaftsteuer mit Solidaritätszuschlag).")
            : uebersetze(
                  "Planrechnung auf Grundlage der eingegebenen Annahmen. Steuern vereinfacht berechnet "
                  "(Gewerbe- und Körperschaftsteuer, ohne Solidaritätszuschlag)."),
        8.5));
    inhalt.push_back(abstand(4));
    inhalt.push_back(grauerAbsatz(steuerHinweisTitel() + ": " + steuerHinweisText(), 8.5));
    inhalt.push_back(abstand(4));
    inhalt.push_back(grauerAbsatz(
        uebersetze("Erstellt am {0} mit KWX Zentavo", {formatiereDatum(erstellungsTag(k))}), 8.5));
    return spalte(std::move(inhalt));
}

} // namespace kwx
