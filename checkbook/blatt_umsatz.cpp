// Sheet Umsatz: revenue, receipts, VAT and commission of every revenue and other-income line.

#include "checkbook/pruefmappe.h"

namespace kwx::pruef {

namespace {

// Builds the net receipt of one month from the revenue of this and earlier months, weighted by the
// shares on the sheet Eingaben from column B on. With shares 0.6, 0.3 and 0.1, month 1 receives
// 0.6 of its own revenue and 0.3 of month 0; the loop stops there because no earlier month exists.
// Without shares the formula is 0.
std::string forderungsverteilungFormel(const PruefmappenBau& bau, int u, int monat)
{
    std::string f;
    const int n = static_cast<int>(bau.forderungsAnteile.size());
    for (int j = 0; j <= std::min(monat, n - 1); ++j) {
        if (!f.empty()) f += "+";
        f += "Eingaben!$" + spaltenBuchstabe(1 + j) + "$" + std::to_string(bau.forderungsZeile) + "*" +
             zelle(monatsSpalte(monat - j), u);
    }
    return f.empty() ? "0" : f;
}

bool hatProvision(const ErloesPosition& p)
{
    for (double s : p.provision)
        if (s != 0) return true;
    return false;
}

// Writes a block of six rows per item, or eight with commission. The tags (schluessel, EinzN,
// EinzU, UStS) are what the sums in baueUmsatzBlatt collect by, so a row without its tag would be
// missing there.
void erloesPosition(PruefmappenBau& bau, PruefBlatt& b, const std::string& titel,
                    const GeteilteListe<ErloesPosition>& positionen, const std::string& schluessel)
{
    setzeWert(b, naechsteZeile(b), 0, titel, PruefStil::gruppe);
    for (const ErloesPosition& p : positionen) {
        const int m = naechsteZeile(b), pr = naechsteZeile(b), u = naechsteZeile(b);
        festwertZeile(bau, b, m, p.name + " – Menge", p.menge.alle(), "", PruefStil::eingabeZahl);
        festwertZeile(bau, b, pr, p.name + " – Preis", p.preis.alle());
        formelZeile(
            bau, b, u, p.name + " – Umsatz",
            [&](int k, const std::string& c) {
                return zelle(c, m) + "*" + zelle(c, pr) + "*" + aktivVerweis(k);
            },
            schluessel);

        // Row numbers are fixed first because payment term and VAT rate sit in column C of their
        // own rows, and the formulas refer to them with absolute addresses.
        const int n = naechsteZeile(b), v = naechsteZeile(b), s = naechsteZeile(b);
        const std::string ns = std::to_string(n), vs = std::to_string(v);
        if (p.hatZahlungsziel) {
            formelZeile(
                bau, b, n, p.name + " – Zahlungseingang netto (Zahlungsziel in Spalte C)",
                [&](int k, const std::string&) { return verzoegerterWert(bau, u, k, "$C$" + ns); }, "EinzN");
            setzeWert(b, n, 2, static_cast<double>(p.zahlungsziel), PruefStil::eingabeZahl);
        } else {
            formelZeile(
                bau, b, n, p.name + " – Zahlungseingang netto (Forderungsverteilung)",
                [&](int k, const std::string&) { return forderungsverteilungFormel(bau, u, k); }, "EinzN");
        }
        // VAT follows the net receipt of the same month; (1-Klein) sets it to 0 when Klein is 1.
        formelZeile(
            bau, b, v, p.name + " – Zahlungseingang USt (USt-Satz in Spalte C)",
            [&](int, const std::string& c) { return zelle(c, n) + "*$C$" + vs + "*(1-Klein)"; }, "EinzU");
        setzeWert(b, v, 2, p.ustSatz, PruefStil::eingabeZahl);
        // With a distribution, the VAT owed covers just the share of revenue that is ever
        // received: revenue 1000, rate 0.19 and shares adding up to 0.95 give 180.5. With Ist=1
        // the VAT on receipts is taken instead of the VAT on revenue.
        const std::string anteil = p.hatZahlungsziel ? "1" : "SUM(Forderungsverteilung)";
        formelZeile(
            bau, b, s, p.name + " – Umsatzsteuer-Schuld",
            [&](int, const std::string& c) {
                return "IF(Ist=1," + zelle(c, v) + "," + zelle(c, u) + "*$C$" + vs + "*(1-Klein)*" + anteil +
                       ")";
            },
            "UStS");

        // Commission rows exist just for items of the Erlös group with a nonzero rate in at least
        // one month. Their row numbers are collected in provisionsZeilen.
        if (schluessel == "Erlös" && hatProvision(p)) {
            const int r = naechsteZeile(b), q = naechsteZeile(b);
            festwertZeile(bau, b, r, p.name + " – Provisionssatz", p.provision.alle(), "",
                          PruefStil::eingabeZahl);
            formelZeile(bau, b, q, p.name + " – Provision (Umsatz × Satz)",
                        [&](int, const std::string& c) { return zelle(c, u) + "*" + zelle(c, r); });
            bau.provisionsZeilen.push_back(q);
        }
    }
}

} // namespace

// Both groups are written before the sums. Revenue has a separate tag per group, while the receipt
// and VAT tags are shared, so those sums cover revenue and other income together. The row numbers
// stored here are read by the Liquidität and GuV sheets, which must come later.
void baueUmsatzBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "Umsatz", "Umsatz: Menge × Preis",
                         "Umsatz je Monat = Menge × Preis, nur in aktiven Monaten (Achse Zeile 4).");
    bau.umsatzBlatt = &b;
    erloesPosition(bau, b, "Erlöse", bau.modell.erloese, "Erlös");
    naechsteZeile(b);
    erloesPosition(bau, b, "Sonstige Erträge", bau.modell.sonstigeErtraege, "Sonst. Ertrag");
    naechsteZeile(b);

    auto summe = [&](const std::string& bezeichnung, const std::string& schluessel, PruefStil stil) {
        return summenZeile(bau, b, bezeichnung, schluessel, stil);
    };
    bau.umsatzSummeErloese = summe("Summe Erlöse", "Erlös", PruefStil::summe);
    bau.umsatzSummeSonstige = summe("Summe sonstige Erträge", "Sonst. Ertrag", PruefStil::summe);
    const int ertraege = naechsteZeile(b);
    formelZeile(
        bau, b, ertraege, "Summe Erträge",
        [&](int, const std::string& c) {
            return zelle(c, bau.umsatzSummeErloese) + "+" + zelle(c, bau.umsatzSummeSonstige);
        },
        "", PruefStil::ergebnis);
    bau.umsatzSummeEinzN = summe("Summe Zahlungseingang netto", "EinzN", PruefStil::summe);
    bau.umsatzSummeEinzU = summe("Summe Zahlungseingang USt", "EinzU", PruefStil::summe);
    bau.umsatzSummeUStS = summe("Summe Umsatzsteuer-Schuld", "UStS", PruefStil::summe);
}

} // namespace kwx::pruef
