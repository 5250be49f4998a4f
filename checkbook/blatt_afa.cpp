// Sheet AfA: depreciation, payment and input VAT of every investment.

#include "checkbook/pruefmappe.h"

namespace kwx::pruef {

// Writes one block per investment: parameters in column C, then four monthly rows tagged "AfA",
// "AusInv", "VStA" and "VStG". The totals at the end collect rows by these tags, so a tag must
// read the same in both places. Without investments the totals are still written and their row
// numbers recorded.
void baueAfaBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b = neuesRechenblatt(
        bau, "AfA", "Abschreibungen (AfA)",
        "Linear ab dem Anschaffungsmonat, monatsgenau; Basis = Nettopreis, bei Kleinunternehmern brutto. "
        "Sofort "
        "voll im Anschaffungsmonat: GWG bis 800 € netto oder Nutzungsdauer 0. Auszahlung und Vorsteuer nach "
        "Zahlungsziel, nur wenn der Anschaffungsmonat aktiv ist.");
    bau.afaBlatt = &b;
    for (const Investition& inv : bau.modell.investitionen) {
        setzeWert(b, naechsteZeile(b), 0, inv.name.empty() ? std::string("Investition") : inv.name,
                  PruefStil::gruppe);
        const int n = parameterZeile(b, "Nettopreis", inv.nettopreis, PruefStil::eingabe);
        const int s = parameterZeile(b, "USt-Satz", inv.ustSatz);
        // -9999 stands for a missing date. The depreciation formula tests for values below -9000,
        // and the payment rows reject it through their start month condition.
        const int m = parameterZeile(b, "Anschaffungsmonat (Monat-Nr. f, siehe Achse)",
                                     inv.datum ? monatNr(bau, *inv.datum) : -9999);
        const int nd = parameterZeile(b, "Nutzungsdauer in Jahren (Eingabe)", inv.afaJahre);
        const int g = parameterZeile(b, "GWG (1 = ja)", inv.gwg ? 1 : 0);
        const int z = parameterZeile(b, "Zahlungsziel in Monaten", inv.zahlungsziel);
        const auto C = [](int r) { return "C" + std::to_string(r); };
        const auto A = [](int r) { return "$C$" + std::to_string(r); };
        // A net price of 1000 at a rate of 0.19 gives a base of 1190 when Klein is 1 and 1000 when
        // it is 0.
        const int ba = parameterZeile(b, "Basis", 0, PruefStil::betrag, C(n) + "*(1+Klein*" + C(s) + ")");
        // At least one month, so that the monthly amount never divides by zero for a useful life
        // of 0.
        const int w =
            parameterZeile(b, "Nutzungsdauer wirksam", 0, PruefStil::zahl, "MAX(1/12," + C(nd) + ")");
        const int a = parameterZeile(b, "AfA je Monat", 0, PruefStil::betrag, C(ba) + "/(" + C(w) + "*12)");
        // A started month counts in full: 0.7 years are 8.4 months, so depreciation touches 9
        // months, the first included.
        const int l = parameterZeile(b, "Letzter AfA-Monat (f)", 0, PruefStil::zahl,
                                     C(m) + "+ROUNDUP(" + C(w) + "*12,0)-1");

        const int rAfa = naechsteZeile(b);
        formelZeile(
            bau, b, rAfa, "AfA " + inv.name,
            [&](int k, const std::string&) {
                const std::string f = monatNrVerweis(k);
                // Low-value assets and a useful life of 0 put the whole base into the purchase
                // month. Otherwise each month takes the smaller of the monthly amount and what is
                // left: a base of 840 over 0.7 years gives eight months of 100 and a ninth of 40.
                return "IF(OR(" + A(m) + "<-9000," + A(n) + "=0),0,IF(OR(AND(" + A(g) + "=1," + A(n) +
                       "<=800)," + A(nd) + "<=0),IF(" + f + "=" + A(m) + "," + A(ba) + ",0),IF(AND(" + f +
                       ">=" + A(m) + "," + f + "<=" + A(l) + "),MIN(" + A(a) + ",MAX(0," + A(ba) + "-" +
                       A(a) + "*(" + f + "-" + A(m) + "))),0)))";
            },
            "AfA");
        // The start month is tested against the purchase, not the payment: something bought before
        // the start is not paid in the plan even if its payment term ends there. Depreciation has
        // no such test and continues for older purchases.
        auto bedingung = [&](int k, const std::string& ziel) {
            return "AND(" + monatNrVerweis(k) + "=" + ziel + "," + A(m) + ">=Startmonat-1," + A(n) + "<>0)";
        };
        const std::string zahlZiel = A(m) + "+" + A(z);
        const int rAus = naechsteZeile(b);
        formelZeile(
            bau, b, rAus, inv.name + " – Auszahlung",
            [&](int k, const std::string&) {
                // The tax share appears here only when Klein is 1; otherwise the "VStG" row
                // carries it, so 1190 leaves the account in either case.
                return "IF(" + bedingung(k, zahlZiel) + "," + A(n) + "*(1+Klein*" + A(s) + "),0)";
            },
            "AusInv");
        const int rVa = naechsteZeile(b);
        formelZeile(
            bau, b, rVa, inv.name + " – Vorsteuer (Anspruch)",
            [&](int k, const std::string&) {
                // The claim arises in the purchase month, whereas the paid input tax below follows
                // the payment term.
                return "IF(" + bedingung(k, A(m)) + "," + A(n) + "*" + A(s) + "*(1-Klein),0)";
            },
            "VStA");
        const int rVg = naechsteZeile(b);
        formelZeile(
            bau, b, rVg, inv.name + " – Vorsteuer (gezahlt)",
            [&](int k, const std::string&) {
                return "IF(" + bedingung(k, zahlZiel) + "," + A(n) + "*" + A(s) + "*(1-Klein),0)";
            },
            "VStG");
        naechsteZeile(b);
    }
    auto summe = [&](const std::string& bezeichnung, const std::string& schluessel, PruefStil stil) {
        return summenZeile(bau, b, bezeichnung, schluessel, stil);
    };
    bau.afaSumme = summe("Summe Abschreibungen", "AfA", PruefStil::ergebnis);
    bau.afaAuszahlungen = summe("Summe Auszahlungen Investitionen", "AusInv", PruefStil::summe);
    bau.afaVorsteuerAnspruch = summe("Vorsteuer (Anspruch)", "VStA", PruefStil::summe);
    bau.afaVorsteuerGezahlt = summe("Vorsteuer (gezahlt)", "VStG", PruefStil::summe);
}

} // namespace kwx::pruef
