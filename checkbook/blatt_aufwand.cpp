// Sheets Wareneinsatz, Kosten and Personal.

#include "checkbook/pruefmappe.h"

namespace kwx::pruef {

namespace {

// Adds the rows of one group of positions. `schluessel` tags the profit and loss rows and,
// prefixed with "Aus", the payment rows; the totals in `baueWareneinsatzBlatt` look for exactly
// these tags.
void wareneinsatzPosition(PruefmappenBau& bau, PruefBlatt& b, const std::string& titel,
                          const GeteilteListe<ErloesPosition>& positionen, const std::string& schluessel)
{
    setzeWert(b, naechsteZeile(b), 0, titel, PruefStil::gruppe);
    for (const ErloesPosition& p : positionen) {
        // All three rows are reserved before anything is written, because the formula in `g` needs
        // the numbers of the other two.
        const int m = naechsteZeile(b), pr = naechsteZeile(b), g = naechsteZeile(b);
        const std::string gs = std::to_string(g);
        festwertZeile(bau, b, m, p.name + " – Menge", p.menge.alle(), "", PruefStil::eingabeZahl);
        festwertZeile(bau, b, pr, p.name + " – Preis", p.preis.alle());
        formelZeile(
            bau, b, g, p.name + " – GuV",
            [&](int k, const std::string& c) {
                // 10 units at 5 with a rate of 0.19 give 50, or 59.50 when Klein is 1. The last
                // factor removes months that are not active.
                return zelle(c, m) + "*" + zelle(c, pr) + "*(1+Klein*$C$" + gs + ")*" + aktivVerweis(k);
            },
            schluessel);
        // The rate sits in column C of the formula's own row, where the absolute reference $C$
        // reads it for every month.
        setzeWert(b, g, 2, p.ustSatz, PruefStil::eingabeZahl);
        zahlungMitVorsteuer(bau, b, p.name, g, p.zahlungsziel, "Aus" + schluessel);
    }
}

} // namespace

// Requires the Umsatz sheet to be built, since the commission formula adds up the rows listed in
// `provisionsZeilen`.
void baueWareneinsatzBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b = neuesRechenblatt(bau, "Wareneinsatz", "Wareneinsatz und Fremdleistungen",
                                     "GuV-Wert = Menge × Preis, bei Kleinunternehmern brutto: × (1 + Klein × "
                                     "USt-Satz). Parameter: USt-Satz.");
    bau.wareneinsatzBlatt = &b;
    wareneinsatzPosition(bau, b, "Wareneinkauf", bau.modell.wareneinkauf, "WEK");
    naechsteZeile(b);
    wareneinsatzPosition(bau, b, "Fremdleistungen", bau.modell.fremdleistungen, "FL");
    naechsteZeile(b);

    setzeWert(b, naechsteZeile(b), 0, std::string("Vermittlerprovision"), PruefStil::gruppe);
    const int k = naechsteZeile(b), g = naechsteZeile(b);
    const std::string gs = std::to_string(g);
    const std::vector<int> prov = bau.provisionsZeilen;
    formelZeile(bau, b, k,
                prov.empty() ? "Provision netto (keine Erlöse mit Provisionssatz)"
                             : "Provision netto (Summe der Erlöspositionen, Blatt Umsatz)",
                [&](int, const std::string& c) {
                    // Without commission rows the sum below would be an empty formula, so a
                    // literal 0 takes its place.
                    if (prov.empty()) return std::string("0");
                    std::string f;
                    // Adds the same month column of each listed row, for example
                    // Umsatz!D8+Umsatz!D14.
                    for (int z : prov)
                        f += (f.empty() ? "Umsatz!" : "+Umsatz!") + zelle(c, z);
                    return f;
                });
    formelZeile(
        bau, b, g, "Provision – GuV",
        [&](int m, const std::string& c) {
            // Tagged "FL", so commission is part of the external services total, and its payments
            // run under "AusFL" in the same way.
            return zelle(c, k) + "*(1+Klein*$C$" + gs + ")*" + aktivVerweis(m);
        },
        "FL");
    setzeWert(b, g, 2, bau.modell.provision.ustSatz, PruefStil::eingabeZahl);
    // Kept apart because the total for external services already contains this row; adding it
    // again would count commission twice.
    bau.weProvisionGuV = g;
    zahlungMitVorsteuer(bau, b, "Provision", g, bau.modell.provision.zahlungsziel, "AusFL");
    naechsteZeile(b);

    // Both row numbers must be set before the combined total is written, as its formula reads them
    // from `bau`.
    bau.weSummeWEK = summenZeile(bau, b, "Summe Wareneinkauf", "WEK");
    bau.weSummeFL = summenZeile(bau, b, "Summe Fremdleistungen (inkl. Provision)", "FL");
    const int einsatz = naechsteZeile(b);
    formelZeile(
        bau, b, einsatz, "Summe Wareneinsatz",
        [&](int, const std::string& c) { return zelle(c, bau.weSummeWEK) + "+" + zelle(c, bau.weSummeFL); },
        "", PruefStil::ergebnis);
    bau.weZahlungenWEK = summenZeile(bau, b, "Zahlungen Wareneinkauf", "AusWEK");
    bau.weZahlungenFL = summenZeile(bau, b, "Zahlungen Fremdleistungen", "AusFL");
    bau.weVorsteuerAnspruch = summenZeile(bau, b, "Vorsteuer (Anspruch)", "VStA");
    bau.weVorsteuerGezahlt = summenZeile(bau, b, "Vorsteuer (gezahlt)", "VStG");
}

// Runs over the categories twice: first all positions, then all category totals in one block, so
// that the overall total can be a single SUM range. Profit and loss rows are tagged per category,
// but payments share the tag "AusK" because they are only totalled as a whole.
void baueKostenBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "Kosten", "Betriebliche Kosten",
                         "GuV-Wert = Betrag, bei Kleinunternehmern × (1 + USt-Satz), nur in aktiven "
                         "Monaten. Parameter: USt-Satz.");
    for (const auto& [kategorie, positionen] : bau.modell.kosten) {
        setzeWert(b, naechsteZeile(b), 0, kostenKategorieText(kategorie), PruefStil::gruppe);
        for (const KostenPosition& p : positionen) {
            const int t = naechsteZeile(b), g = naechsteZeile(b);
            const std::string gs = std::to_string(g);
            festwertZeile(bau, b, t, p.name + " – Betrag", p.betrag.alle());
            formelZeile(
                bau, b, g, p.name + " – GuV",
                [&](int m, const std::string& c) {
                    return zelle(c, t) + "*(1+Klein*$C$" + gs + ")*" + aktivVerweis(m);
                },
                "K:" + kategorie);
            setzeWert(b, g, 2, p.ustSatz, PruefStil::eingabeZahl);
            zahlungMitVorsteuer(bau, b, p.name, g, p.zahlungsziel, "AusK");
        }
        naechsteZeile(b);
    }
    // Row numbers start at 1, so 0 means that no category has been seen; the overall total then
    // becomes 0.
    int erste = 0, letzte = 0;
    for (const auto& [kategorie, positionen] : bau.modell.kosten) {
        const int z = summenZeile(bau, b, "Summe " + kostenKategorieText(kategorie), "K:" + kategorie);
        bau.kostenSummenZeilen[kategorie] = z;
        if (erste == 0) erste = z;
        letzte = z;
    }
    bau.kostenSumme = naechsteZeile(b);
    formelZeile(
        bau, b, bau.kostenSumme, "Summe betriebliche Kosten",
        [&](int, const std::string& c) {
            // Correct only while the category totals stand in consecutive rows; any other row
            // written between them would be added too.
            return erste == 0 ? std::string("0") : "SUM(" + zelle(c, erste) + ":" + zelle(c, letzte) + ")";
        },
        "", PruefStil::ergebnis);
    bau.kostenZahlungen = summenZeile(bau, b, "Zahlungen betriebliche Kosten", "AusK");
    bau.kostenVorsteuerAnspruch = summenZeile(bau, b, "Vorsteuer (Anspruch)", "VStA");
    bau.kostenVorsteuerGezahlt = summenZeile(bau, b, "Vorsteuer (gezahlt)", "VStG");
}

// Three rows per position: salary, headcount and resulting cost. Unlike the other cost sheets it
// writes no payment or input tax rows, as a position carries neither a VAT rate nor a payment term
// here.
void bauePersonalBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "Personal", "Personalkosten",
                         "Personalkosten = (Gehalt + Gehalt × Sozialabgabensatz) × Anzahl, nur in "
                         "aktiven Monaten. Parameter: Sozialabgabensatz.");
    for (const PersonalPosition& p : bau.modell.personal) {
        const int l = naechsteZeile(b), n = naechsteZeile(b), k = naechsteZeile(b);
        const std::string ks = std::to_string(k);
        festwertZeile(bau, b, l, p.name + " – Gehalt", p.gehalt.alle());
        festwertZeile(bau, b, n, p.name + " – Anzahl", p.anzahl.alle(), "", PruefStil::eingabeZahl);
        formelZeile(
            bau, b, k, p.name + " – Kosten",
            [&](int m, const std::string& c) {
                // A salary of 3000 with a contribution rate of 0.2 and a headcount of 2 gives (600
                // + 3000) * 2 = 7200.
                return "(" + zelle(c, l) + "*$C$" + ks + "+" + zelle(c, l) + ")*" + zelle(c, n) + "*" +
                       aktivVerweis(m);
            },
            "P");
        setzeWert(b, k, 2, p.sozialSatz, PruefStil::eingabeZahl);
        naechsteZeile(b);
    }
    bau.personalSumme = summenZeile(bau, b, "Summe Personalkosten", "P", PruefStil::ergebnis);
}

} // namespace kwx::pruef
