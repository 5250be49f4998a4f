// Sheets Steuern (monthly tax shares and payments) and Privat (payments, grant and withdrawals).

#include "checkbook/pruefmappe.h"
#include "core/plan_lesen.h"

namespace kwx::pruef {

namespace {

// Gives 3 as 03 and leaves 12 as it is, so that the month matches the two-digit form in the keys
// of the tax assessments.
std::string zweistellig(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Returns one part more than there are separators. Empty parts are kept: an empty text gives one
// empty part, and a::b gives three. The check for exactly three parts in steuerZahlungZeilen
// builds on this.
std::vector<std::string> teile(const std::string& text, char trenner)
{
    std::vector<std::string> t(1);
    for (char ch : text) {
        if (ch == trenner)
            t.emplace_back();
        else
            t.back() += ch;
    }
    return t;
}

// Writes three rows for one tax: the assessment, the additional payment and the resulting payment.
// art selects the matching keys in the model's assessments, termine names the range with the
// twelve due-month flags, and bedingung decides whether the tax applies at all. platzhalter stands
// for the year's amount and goes into the formula text unchanged.
void steuerZahlungZeilen(PruefmappenBau& bau, PruefBlatt& b, const std::string& name, const std::string& art,
                         const std::string& termine, const std::string& bedingung,
                         const std::string& platzhalter)
{
    const PlanModell& m = bau.modell;
    // The payment row is reserved last. baueSteuernBlatt finds it as the last row used, so no
    // further row may be reserved after it in this function.
    const int bz = naechsteZeile(b), nz = naechsteZeile(b), zz = naechsteZeile(b);
    setzeWert(b, bz, 0, name + " – Steuerbescheid (leer = keiner)", PruefStil::normal);
    setzeWert(b, nz, 0, name + " – Nachzahlung/Erstattung laut Bescheid (zusätzlich)", PruefStil::normal);
    std::vector<double> nach(static_cast<std::size_t>(bau.monate), 0.0);
    // Additional payments have keys of three parts: art with the suffix -nach, a middle part that
    // is not examined, and year and month. Several entries for the same month add up. Entries with
    // an unreadable date or a month outside the plan are skipped.
    for (const auto& [schluessel, betrag] : m.steuerbescheide) {
        const std::vector<std::string> t = teile(schluessel, ':');
        if (t.size() != 3 || t[0] != art + "-nach") continue;
        // The key holds just year and month, so the first day is added to form a full date.
        const std::optional<Datum> d = leseDatum(t[2] + "-01");
        if (!d) continue;
        const int k = planMonat(*d, m.startDate.jahr);
        if (k >= 0 && k < bau.monate) nach[static_cast<std::size_t>(k)] += betrag;
    }
    for (int k = 0; k < bau.monate; ++k) {
        // Month 0 is January of the start year. For k = 14 the key gets the following year and
        // month 03.
        const std::string schluessel =
            art + ":" + std::to_string(m.startDate.jahr + k / 12) + "-" + zweistellig(k % 12 + 1);
        // Stays empty without a matching key. The payment formula tells an empty cell from 0: an
        // assessment of 0 replaces the instalment with 0, an empty cell leaves the instalment in
        // place.
        PruefWert bescheid;
        for (const auto& [s, betrag] : m.steuerbescheide)
            if (s == schluessel) bescheid = betrag;
        // The month columns begin at index 3, so k + 3 must agree with the column letter that the
        // formula below receives for the same month.
        setzeWert(b, bz, k + 3, bescheid, PruefStil::eingabe);
        const double n = nach[static_cast<std::size_t>(k)];
        setzeWert(b, nz, k + 3, n == 0 ? PruefWert() : PruefWert(n), PruefStil::eingabe);
    }
    // Outside the condition or in an inactive month the result is 0. Otherwise an assessment takes
    // precedence over the instalment, and the additional payment is added in both cases. An
    // instalment is the year's amount divided by the number of due months; in the first year those
    // before Startmonat drop out. With 1200, due months 2, 5, 8 and 11 and Startmonat 6, the first
    // year has two payments of 600, the next four of 300. MAX(1, ...) prevents a division by zero,
    // and N() turns the empty cell into 0.
    formelZeile(
        bau, b, zz, name + " – Zahlung",
        [&](int k, const std::string& c) {
            const std::string f = monatNrVerweis(k), a = aktivVerweis(k), t = termine;
            return "IF(" + bedingung + ",IF(" + a + "=0,0,IF(" + zelle(c, bz) + "<>\"\"," + zelle(c, bz) +
                   ",IF(AND(INDEX(" + t + ",MOD(" + f + ",12)+1)=1,OR(INT(" + f + "/12)>0,MOD(" + f +
                   ",12)+1>=Startmonat)),(" + platzhalter + ")/MAX(1,IF(INT(" + f + "/12)>0,SUM(" + t +
                   "),SUMPRODUCT(" + t + "*(Monate12>=Startmonat)))),0))+N(" + zelle(c, nz) + ")),0)";
        },
        "", PruefStil::summe);
}

// Adds up payments per plan month; several in one month become one total. Payments before the
// start month or after the end of the plan are dropped: with start month 4, index 3 is the first
// one accepted. That lower bound also keeps negative indexes away from the vector.
std::vector<double> monatsSummen(const PruefmappenBau& bau, const GeteilteListe<Zahlung>& zahlungen)
{
    std::vector<double> s(static_cast<std::size_t>(bau.monate), 0.0);
    for (const Zahlung& z : zahlungen) {
        const int m = monatNr(bau, z.datum);
        if (m < bau.modell.startDate.monat - 1 || m >= bau.monate) continue;
        s[static_cast<std::size_t>(m)] += z.betrag;
    }
    return s;
}

} // namespace

// Fills steuerZeilen with two sets of rows: the monthly shares that the GuV sheet reads and the
// payments that the Liquidität sheet reads. The rows of the yearly values must already be in
// jahreswertZeilen.
void baueSteuernBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "Steuern", "Ertragsteuern je Monat: GuV-Anteil und Zahlungen",
                         "GuV: Jahressteuer gleichmäßig auf die aktiven Monate. Zahlung: an den "
                         "Steuerterminen (Eingaben) zu gleichen Teilen, im ersten Jahr nur Termine ab "
                         "dem Startmonat. Ein Steuerbescheid (gelbe Zeile, leer = keiner) ersetzt die "
                         "Rate.");
    bau.steuernBlatt = &b;
    const int am = bau.jahreswertZeilen.at("AM");
    // Runs parallel to guvSchluessel: the same index must mean the same tax in both arrays.
    const std::pair<const char*, const char*> anteile[] = {
        {"Gewerbesteuer (GuV)", "GG"},
        {"Körperschaftsteuer (GuV)", "KG"},
        {"Solidaritätszuschlag (GuV)", "SG"},
        {"Einkommensteuer (GuV, nicht im Gewinn nach Steuern)", "EG"}};
    const char* const guvSchluessel[] = {"gewst", "kst", "soli", "est"};
    for (int i = 0; i < 4; ++i) {
        const int r = naechsteZeile(b);
        const int x = bau.jahreswertZeilen.at(anteile[i].second);
        // Spreads the year's amount evenly: 2400 with a divisor of 8 gives 300 in an active month
        // and 0 in an inactive one. MAX(1, ...) keeps a year with a divisor of 0 from failing.
        formelZeile(bau, b, r, anteile[i].first, [&](int k, const std::string&) {
            return jahreswertVerweis(bau, k, x) + "/MAX(1," + jahreswertVerweis(bau, k, am) + ")*" +
                   aktivVerweis(k);
        });
        bau.steuerZeilen[guvSchluessel[i]] = r;
    }
    naechsteZeile(b);
    steuerZahlungZeilen(bau, b, "Gewerbesteuer", "gewst", "GewStTermine", "GewStPflicht=1", "§GEW§");
    // Picks up the payment row, the last one steuerZahlungZeilen reserved. This has to happen
    // before another row is taken.
    bau.steuerZeilen["aG"] = b.naechsteFreieZeile - 1;
    // Kapital=1 here and Kapital=0 for income tax exclude each other, so one of the two payment
    // rows is 0 throughout.
    steuerZahlungZeilen(bau, b, "Körperschaftsteuer mit Soli", "kst", "KStTermine", "Kapital=1", "§KST§");
    bau.steuerZeilen["aKS"] = b.naechsteFreieZeile - 1;
    steuerZahlungZeilen(bau, b, "Einkommensteuer", "est", "EStTermine", "Kapital=0", "§EST§");
    bau.steuerZeilen["aE"] = b.naechsteFreieZeile - 1;
}

// First writes the entered payments, then derives withdrawals and deposits from them. Row labels
// also serve as keys in privatZeilen, and the Liquidität sheet looks several of them up by their
// exact text, so renaming a label here makes at() throw there.
void bauePrivatBlatt(PruefmappenBau& bau)
{
    const PlanModell& m = bau.modell;
    PruefBlatt& b =
        neuesRechenblatt(bau, "Privat", "Eigenmittel, Zuschüsse, Privatentnahmen und sonstige Zahlungen",
                         "Zahlungen laut Eingabe (nur in aktiven Monaten). Der Gründungszuschuss deckt "
                         "bei Übernahme der persönlichen Kosten zuerst den privaten Bedarf; nur die "
                         "Lücke wird entnommen.");
    bau.privatBlatt = &b;
    auto& z = bau.privatZeilen;
    auto eingabe = [&](const std::string& bezeichnung, const GeteilteListe<Zahlung>& zahlungen,
                       const std::string& schluessel = "") {
        const int r = naechsteZeile(b);
        festwertZeile(bau, b, r, bezeichnung, monatsSummen(bau, zahlungen), schluessel);
        return r;
    };
    z["Eigenmittel"] = eingabe("Eigenmittel", m.eigenmittel);
    z["Gründungszuschuss (gezahlt)"] = eingabe("Gründungszuschuss (gezahlt)", m.gruenderzuschuss);
    // These rows are not entered in privatZeilen. They carry the tag Förder, by which the sum
    // below collects them, so the number of grants may vary and equal names do not clash.
    for (const Foerderung& f : m.foerdermittel)
        eingabe("Fördermittel: " + f.name, f.zahlungen, "Förder");
    z["Sonstige Einzahlungen"] = eingabe("Sonstige Einzahlungen", m.sonstigeEinzahlungen);
    z["Sonstige Auszahlungen"] = eingabe("Sonstige Auszahlungen", m.sonstigeAuszahlungen);
    naechsteZeile(b);

    auto X = [&](const std::string& bezeichnung, const std::string& c) {
        return zelle(c, z.at(bezeichnung));
    };
    auto zeile = [&](const std::string& bezeichnung, PruefStil stil, const MonatsFormel& formel) {
        z[bezeichnung] = naechsteZeile(b);
        formelZeile(bau, b, z[bezeichnung], bezeichnung, formel, "", stil);
    };
    const std::string zuschuss = "Gründungszuschuss (gezahlt)", uebernahme = "Privat übernommen (1 = ja)",
                      bedarf = "Persönlicher Bedarf (Jahreswerte)", foerder = "Summe Fördermittel",
                      ueberschuss = "Überschuss des Gründungszuschusses über den Bedarf";
    zeile(foerder, PruefStil::summe,
          [&](int, const std::string& c) { return summeNachSchluessel("Förder", c); });
    const int pe = bau.jahreswertZeilen.at("PE"), ps = bau.jahreswertZeilen.at("PS");
    // The first twelve months use the fixed cell in column C as a monthly amount, and 0 before
    // Startmonat: with Startmonat 4, months 0 to 2 stay at 0. From month 12 on, the value of the
    // year is divided by 12.
    zeile(bedarf, PruefStil::betrag, [&](int k, const std::string&) {
        if (k < 12)
            return "IF(MOD(" + monatNrVerweis(k) + ",12)<Startmonat-1,0,Jahreswerte!$C$" +
                   std::to_string(pe) + ")";
        return jahreswertVerweis(bau, k, ps) + "/12";
    });
    // Becomes 1 just when Kapital is 0 and PrivatUebernehmen is 1. The formulas below use it as
    // their switch.
    zeile(uebernahme, PruefStil::zahl,
          [](int, const std::string&) { return std::string("(1-Kapital)*PrivatUebernehmen"); });
    // The grant covers the need first: need 2000 and grant 1500 leave a withdrawal of 500, while a
    // grant of 2500 leaves 0.
    zeile("Privatentnahme für den Bedarf (nach Gründungszuschuss)", PruefStil::betrag,
          [&](int, const std::string& c) {
              return "IF(" + X(uebernahme, c) + "=1,MAX(0," + X(bedarf, c) + "-" + X(zuschuss, c) + "),0)";
          });
    zeile("Sonstige Privatentnahmen", PruefStil::betrag, [&](int k, const std::string&) {
        return "IF(OR(Kapital=1,MitGZ=1),0,SonstPrivat)*" + aktivVerweis(k);
    });
    zeile("Privatentnahmen gesamt", PruefStil::summe, [&](int, const std::string& c) {
        return X("Privatentnahme für den Bedarf (nach Gründungszuschuss)", c) + "+" +
               X("Sonstige Privatentnahmen", c);
    });
    // Counterpart of the private grant row below: depending on the switch, the grant goes entirely
    // to the business or entirely to the private side. Other subsidies go to the business either
    // way.
    zeile("Zuschüsse in den Betrieb", PruefStil::summe, [&](int, const std::string& c) {
        return "IF(" + X(uebernahme, c) + "=1,0," + X(zuschuss, c) + ")+" + X(foerder, c);
    });
    zeile("Gründungszuschuss privat", PruefStil::betrag, [&](int, const std::string& c) {
        return "IF(" + X(uebernahme, c) + "=1," + X(zuschuss, c) + ",0)";
    });
    naechsteZeile(b);
    setzeWert(b, naechsteZeile(b), 0, std::string("Zeilen des Liquiditätsplans"), PruefStil::gruppe);
    // With Kapital=1 the grant moves from this row to the next one, so the sum of both rows stays
    // the same.
    zeile("Gründungszuschuss", PruefStil::betrag,
          [&](int, const std::string& c) { return "IF(Kapital=1,0," + X(zuschuss, c) + ")"; });
    zeile("Fördermittel", PruefStil::betrag, [&](int, const std::string& c) {
        return X(foerder, c) + "+IF(Kapital=1," + X(zuschuss, c) + ",0)";
    });
    zeile("Persönlicher Kapitalbedarf", PruefStil::betrag, [&](int, const std::string& c) {
        return "IF(" + X(uebernahme, c) + "=1,MAX(0," + X(bedarf, c) + "),0)";
    });
    // Need 2000 and grant 2500 give a surplus of 500. The inner MAX treats a negative need as 0,
    // so the surplus cannot exceed the grant.
    zeile(ueberschuss, PruefStil::betrag, [&](int, const std::string& c) {
        return "IF(" + X(uebernahme, c) + "=1,MAX(0," + X(zuschuss, c) + "-MAX(0," + X(bedarf, c) + ")),0)";
    });
    // GzEinlage assigns the whole surplus to this row or to the next one. The Liquidität sheet
    // takes the latter as a receipt.
    zeile("Überschuss Gründungszuschuss (bleibt privat)", PruefStil::betrag,
          [&](int, const std::string& c) { return "IF(GzEinlage=1,0," + X(ueberschuss, c) + ")"; });
    zeile("Überschuss Gründungszuschuss als Einlage", PruefStil::betrag,
          [&](int, const std::string& c) { return "IF(GzEinlage=1," + X(ueberschuss, c) + ",0)"; });
}

} // namespace kwx::pruef
