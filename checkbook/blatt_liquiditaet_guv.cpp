// Sheets Liquidität (receipts, payments and the bank account) and GuV (the monthly P&L).

#include "checkbook/pruefmappe.h"

namespace kwx::pruef {

// Writes the sheet from top to bottom, entering the row number of each keyed line in
// liquiditaetsSchluesselZeilen so that later formulas can find it. It takes its source rows from
// the sheets Umsatz, Darlehen, Privat, USt, Wareneinsatz, Kosten, Personal, AfA and Steuern, so
// their row numbers must be set before this runs. baueGuvBlatt and ergaenzeLiquiditaetZinsen then
// read the key map filled here.
void baueLiquiditaetBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "Liquidität", "Liquidität und Kontostand",
                         "Kontozinsen monatlich auf den Kontostand am Monatsanfang, nur in aktiven "
                         "Monaten.");
    bau.liquiditaetBlatt = &b;
    auto& z = bau.liquiditaetsSchluesselZeilen;
    // at() throws for a key without a row, so a mistyped key or a line not yet registered stops
    // the build instead of producing a wrong reference.
    auto X = [&](const std::string& schluessel, const std::string& c) { return zelle(c, z.at(schluessel)); };
    // Joins the cells of the given keys in one column with plus signs: two keys give two addresses
    // with one plus between them. An empty list would give an empty formula text.
    auto summe = [&](const std::vector<std::string>& schluessel, const std::string& c) {
        std::string f;
        for (const std::string& s : schluessel)
            f += (f.empty() ? "" : "+") + X(s, c);
        return f;
    };
    // The row is registered before formelZeile runs, so the key is known by the time the formula
    // text is put together. Using a key twice would redirect later lookups to the newer row.
    auto zeile = [&](const std::string& schluessel, const std::string& bezeichnung, PruefStil stil,
                     const MonatsFormel& formel) {
        z[schluessel] = naechsteZeile(b);
        formelZeile(bau, b, z[schluessel], bezeichnung, formel, "", stil);
    };
    // Points to the same column letter on the other sheet, so it relies on the month columns lying
    // in the same place on both sheets.
    auto verweis = [&](const std::string& schluessel, const std::string& bezeichnung,
                       const std::string& blatt, int r) {
        zeile(schluessel, bezeichnung, PruefStil::betrag,
              [blatt, r](int, const std::string& c) { return blatt + "!" + zelle(c, r); });
    };
    const auto& p = bau.privatZeilen;
    setzeWert(b, naechsteZeile(b), 0, std::string("Einzahlungen"), PruefStil::gruppe);
    verweis("eN", "Zahlungseingang aus Umsätzen (netto)", "Umsatz", bau.umsatzSummeEinzN);
    verweis("eU", "Umsatzsteuer auf Zahlungseingänge", "Umsatz", bau.umsatzSummeEinzU);
    verweis("eK", "Darlehen (Auszahlung)", "Darlehen", bau.dAuszahlung);
    verweis("eZ", "Zuschüsse in den Betrieb", "Privat", p.at("Zuschüsse in den Betrieb"));
    verweis("eE", "Eigenmittel", "Privat", p.at("Eigenmittel"));
    // This part of the grant counts as a receipt of the business. It comes back in sE and sA,
    // where it is taken out again to avoid counting it twice.
    verweis("eGE", "Einlage aus dem Gründungszuschuss", "Privat",
            p.at("Überschuss Gründungszuschuss als Einlage"));
    verweis("eS", "Sonstige Einzahlungen", "Privat", p.at("Sonstige Einzahlungen"));
    verweis("eUE", "USt-Erstattung", "USt", bau.ustErstattung);
    // Credit interest stays out because the closing balance adds it separately. A new receipt line
    // must also be added to this key list, otherwise it shows on the sheet but does not reach the
    // balance.
    zeile("eOZ", "Summe Einzahlungen ohne Habenzinsen", PruefStil::summe, [&](int, const std::string& c) {
        return summe({"eN", "eU", "eK", "eZ", "eE", "eGE", "eS", "eUE"}, c);
    });
    naechsteZeile(b);
    setzeWert(b, naechsteZeile(b), 0, std::string("Auszahlungen"), PruefStil::gruppe);
    verweis("aW", "Wareneinkauf", "Wareneinsatz", bau.weZahlungenWEK);
    verweis("aF", "Fremdleistungen", "Wareneinsatz", bau.weZahlungenFL);
    verweis("aK", "Betriebliche Kosten", "Kosten", bau.kostenZahlungen);
    verweis("aP", "Personal", "Personal", bau.personalSumme);
    // Adds up rows from three sheets, which is why verweis with its single source row does not fit
    // here.
    zeile("aV", "Vorsteuer (gezahlt)", PruefStil::betrag, [&](int, const std::string& c) {
        return "Wareneinsatz!" + zelle(c, bau.weVorsteuerGezahlt) + "+Kosten!" +
               zelle(c, bau.kostenVorsteuerGezahlt) + "+AfA!" + zelle(c, bau.afaVorsteuerGezahlt);
    });
    verweis("aI", "Investitionen", "AfA", bau.afaAuszahlungen);
    verweis("aDZ", "Darlehenszinsen", "Darlehen", bau.dzLiquiditaet);
    verweis("aDT", "Tilgung", "Darlehen", bau.dTilgung);
    verweis("aPr", "Privatentnahmen", "Privat", p.at("Privatentnahmen gesamt"));
    verweis("aS", "Sonstige Auszahlungen", "Privat", p.at("Sonstige Auszahlungen"));
    verweis("aU", "USt-Zahlung", "USt", bau.ustZahlung);
    // Taxes and overdraft interest are left out here and deducted one by one in the closing
    // balance, so putting them into this list would deduct them twice.
    zeile("aOS", "Summe Auszahlungen ohne Steuern und Sollzinsen", PruefStil::summe,
          [&](int, const std::string& c) {
              return summe({"aW", "aF", "aK", "aP", "aV", "aI", "aDZ", "aDT", "aPr", "aS", "aU"}, c);
          });
    // The keys aG, aKS and aE lead to the payment rows of the Steuern sheet. The monthly shares
    // for the P&L sit there under other keys (gewst, kst, soli, est) and must not be mixed up with
    // them.
    verweis("aG", "Gewerbesteuer", "Steuern", bau.steuerZeilen.at("aG"));
    verweis("aKS", "Körperschaftsteuer mit Soli", "Steuern", bau.steuerZeilen.at("aKS"));
    verweis("aE", "Einkommensteuer", "Steuern", bau.steuerZeilen.at("aE"));
    naechsteZeile(b);
    setzeWert(b, naechsteZeile(b), 0, std::string("Konto"), PruefStil::gruppe);
    // The opening balance refers to the closing balance, the closing balance to the interest rows.
    for (const char* s : {"anf", "soll", "haben", "ende"})
        z[s] = naechsteZeile(b);
    // The first month opens at 0; every later month takes the closing balance one column to the
    // left. The chain runs backwards in time and so does not form a circular reference.
    formelZeile(bau, b, z["anf"], "Kontostand am Monatsanfang", [&](int k, const std::string&) {
        return k == 0 ? std::string("0") : X("ende", monatsSpalte(k - 1));
    });
    // Interest falls due on a negative opening balance: -12000 at a Sollzins of 0.10 gives 12000 *
    // 0.10 / 12 = 100 in an active month. A positive balance or a negative rate counts as 0.
    // Because the opening balance is the base, the interest does not depend on the closing balance
    // it feeds into.
    formelZeile(bau, b, z["soll"], "Sollzinsen", [&](int k, const std::string& c) {
        return "MAX(0,-" + X("anf", c) + ")*MAX(0,Sollzins)/12*" + aktivVerweis(k);
    });
    // Mirror image for a positive opening balance, so at most one of the two interest rows differs
    // from 0 in a month.
    formelZeile(bau, b, z["haben"], "Habenzinsen", [&](int k, const std::string& c) {
        return "MAX(0," + X("anf", c) + ")*MAX(0,Habenzins)/12*" + aktivVerweis(k);
    });
    // Opening 1000, receipts 500, credit interest 2 and payments 300 without taxes give 1202.
    // Interest and the three taxes enter here individually because the subtotals eOZ and aOS leave
    // them out.
    formelZeile(
        bau, b, z["ende"], "Kontostand am Monatsende (Überdeckung kumuliert)",
        [&](int, const std::string& c) {
            return X("anf", c) + "+" + X("eOZ", c) + "+" + X("haben", c) + "-" + X("aOS", c) + "-" +
                   X("aG", c) + "-" + X("aKS", c) + "-" + X("aE", c) + "-" + X("soll", c);
        },
        "", PruefStil::ergebnis);
    naechsteZeile(b);
    const int gzPrivat = p.at("Gründungszuschuss privat");
    // eOZ already contains the deposit from the grant, and the private grant row contains that
    // share too. With a private grant of 1500 and a deposit of 200, adding 1500 and taking off 200
    // makes the grant count once, as 1500.
    zeile("sE", "Summe Einzahlungen (mit Habenzinsen und Gründungszuschuss privat)", PruefStil::summe,
          [&](int, const std::string& c) {
              return X("eOZ", c) + "+" + X("haben", c) + "+Privat!" + zelle(c, gzPrivat) + "-" + X("eGE", c);
          });
    // Adds the same private amount as sE, the grant less the deposit. It therefore cancels out in
    // the difference between both sums.
    zeile("sA", "Summe Auszahlungen (mit Steuern, Sollzinsen und Gründungszuschuss privat)", PruefStil::summe,
          [&](int, const std::string& c) {
              return X("aOS", c) + "+" + X("aG", c) + "+" + X("aKS", c) + "+" + X("aE", c) + "+" +
                     X("soll", c) + "+Privat!" + zelle(c, gzPrivat) + "-" + X("eGE", c);
          });
    // Since the private grant cancels out, this result equals the closing balance minus the
    // opening balance of the month.
    zeile("ue", "Über-/Unterdeckung des Monats", PruefStil::ergebnis,
          [&](int, const std::string& c) { return X("sE", c) + "-" + X("sA", c); });
}

// Appends the interest total at the next free row, so baueLiquiditaetBlatt must have run: the
// sheet pointer and the keys aDZ and soll come from there.
void ergaenzeLiquiditaetZinsen(PruefmappenBau& bau)
{
    PruefBlatt& b = *bau.liquiditaetBlatt;
    const auto& z = bau.liquiditaetsSchluesselZeilen;
    const int r = naechsteZeile(b);
    formelZeile(bau, b, r, "Zinsen gesamt (Darlehen und Sollzinsen)", [&](int, const std::string& c) {
        return zelle(c, z.at("aDZ")) + "+" + zelle(c, z.at("soll"));
    });
    // Entries that have app values and a sheet name but no row yet get the interest row. The sheet
    // name itself is not compared, so entries meant for other rows need their row number before
    // this call.
    for (AbgleichZeile& a : bau.abgleichListe)
        if (a.appWerte && a.blattName && !a.blattZeile) a.blattZeile = r;
}

// Runs after the sheets Liquidität and Steuern, because it looks up their rows soll, haben, gewst,
// kst, soli and est with at(), which throws when a key is missing. As on the Liquidität sheet,
// each keyed line registers its row and later formulas refer back to it.
void baueGuvBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b = neuesRechenblatt(bau, "GuV", "Gewinn- und Verlustrechnung",
                                     "Zieht die Summen der Rechenblätter zusammen. Kontozinsen aus dem Blatt "
                                     "Liquidität, Steuern aus dem Blatt Steuern.");
    bau.guvBlatt = &b;
    auto& z = bau.guvSchluesselZeilen;
    auto X = [&](const std::string& schluessel, const std::string& c) { return zelle(c, z.at(schluessel)); };
    auto guvZeile = [&](const std::string& schluessel, const std::string& bezeichnung, PruefStil stil,
                        const MonatsFormel& formel) {
        z[schluessel] = naechsteZeile(b);
        formelZeile(bau, b, z[schluessel], bezeichnung, formel, "", stil);
    };
    auto verweis = [&](const std::string& schluessel, const std::string& bezeichnung,
                       const std::string& blatt, int r) {
        guvZeile(schluessel, bezeichnung, PruefStil::betrag,
                 [blatt, r](int, const std::string& c) { return blatt + "!" + zelle(c, r); });
    };
    verweis("erl", "Erlöse", "Umsatz", bau.umsatzSummeErloese);
    verweis("sonst", "Sonstige Erträge", "Umsatz", bau.umsatzSummeSonstige);
    guvZeile("ertr", "Summe Erträge", PruefStil::summe,
             [&](int, const std::string& c) { return X("erl", c) + "+" + X("sonst", c); });
    verweis("wek", "Wareneinkauf", "Wareneinsatz", bau.weSummeWEK);
    verweis("fl", "Fremdleistungen (inkl. Provision)", "Wareneinsatz", bau.weSummeFL);
    // Shown for information below the external services, whose label says they include the
    // commission. The sum that follows therefore adds just wek and fl.
    verweis("prov", "davon Provision", "Wareneinsatz", bau.weProvisionGuV);
    guvZeile("einsatz", "Summe Wareneinsatz", PruefStil::summe,
             [&](int, const std::string& c) { return X("wek", c) + "+" + X("fl", c); });
    guvZeile("roh", "Rohertrag", PruefStil::ergebnis,
             [&](int, const std::string& c) { return X("ertr", c) + "-" + X("einsatz", c); });
    verweis("kosten", "Betriebliche Kosten", "Kosten", bau.kostenSumme);
    // One breakdown row per cost category of the model. The prefix k: keeps category names apart
    // from fixed keys such as pers. The result further down uses the total kosten, so these rows
    // do not enter any sum here.
    for (const auto& [kategorie, positionen] : bau.modell.kosten)
        verweis("k:" + kategorie, "  davon " + kostenKategorieText(kategorie), "Kosten",
                bau.kostenSummenZeilen.at(kategorie));
    verweis("pers", "Personalkosten", "Personal", bau.personalSumme);
    verweis("afa", "Abschreibungen", "AfA", bau.afaSumme);
    verweis("dz", "Darlehenszinsen", "Darlehen", bau.dzGuV);
    // Loan interest is already deducted here; the account interest follows in gvst.
    guvZeile("ebk", "Ergebnis vor Kontozinsen und Steuern", PruefStil::ergebnis,
             [&](int, const std::string& c) {
                 return X("roh", c) + "-" + X("kosten", c) + "-" + X("pers", c) + "-" + X("afa", c) + "-" +
                        X("dz", c);
             });
    const auto& lq = bau.liquiditaetsSchluesselZeilen;
    verweis("soll", "Sollzinsen Konto", "Liquidität", lq.at("soll"));
    verweis("haben", "Habenzinsen Konto", "Liquidität", lq.at("haben"));
    // An extra figure that gvst does not use. With dz 100, soll 20 and haben 5 it shows 115, while
    // gvst deducts a net 15 from ebk, as the 100 is already gone from there: ebk 1000 becomes 985.
    guvZeile(
        "zinsen", "Zinsen gesamt (Darlehen + Soll − Haben)", PruefStil::betrag,
        [&](int, const std::string& c) { return X("dz", c) + "+" + X("soll", c) + "-" + X("haben", c); });
    guvZeile("gvst", "Gewinn vor Steuern", PruefStil::ergebnis, [&](int, const std::string& c) {
        return X("ebk", c) + "-" + X("soll", c) + "+" + X("haben", c);
    });
    const auto& st = bau.steuerZeilen;
    verweis("gewst", "Gewerbesteuer", "Steuern", st.at("gewst"));
    verweis("kst", "Körperschaftsteuer", "Steuern", st.at("kst"));
    verweis("soli", "Solidaritätszuschlag", "Steuern", st.at("soli"));
    verweis("est", "Einkommensteuer (nachrichtlich)", "Steuern", st.at("est"));
    // Income tax is displayed above but not deducted, in line with its label; trade tax,
    // corporation tax and solidarity surcharge are.
    guvZeile("gnst", "Gewinn nach Steuern", PruefStil::ergebnis, [&](int, const std::string& c) {
        return X("gvst", c) + "-" + X("gewst", c) + "-" + X("kst", c) + "-" + X("soli", c);
    });
}

} // namespace kwx::pruef
