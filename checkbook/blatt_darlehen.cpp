// Sheet Darlehen: the schedule of every loan.

#include "checkbook/pruefmappe.h"

#include <regex>

namespace kwx::pruef {

namespace {

// Recalculates the plan's loans month by month with live spreadsheet formulas. baueDarlehenBlatt
// creates the sheet and hands each loan to darlehenBlock with two formula templates, one for the
// instalment and one for the number of repayments. darlehenBlock first writes the parameters to
// column C, where Block remembers their rows by key, and then the monthly rows that point at those
// cells. The sum rows at the end collect the monthly rows by key and leave their own row numbers
// in bau.
struct ZusatzParameter
{
    std::string schluessel;
    std::string bezeichnung;
    double wert;
};

// jaehrlich wins if both flags are set, and neither means quarterly. The result is 1, 12 or 4, so
// the formulas can divide by it.
int zahlungenProJahr(bool jaehrlich, bool monatlich)
{
    return jaehrlich ? 1 : monatlich ? 12 : 4;
}

struct Block
{
    PruefmappenBau& bau;
    PruefBlatt& b;
    std::map<std::string, int> zeilen;

    int parameter(const std::string& schluessel, const std::string& bezeichnung, double wert,
                  PruefStil stil = PruefStil::eingabeZahl, const std::string& formel = "")
    {
        const int r = parameterZeile(b, bezeichnung, wert, stil, formel);
        zeilen[schluessel] = r;
        return r;
    }
    // Turns each {key} into a cell of column C: with dauer in row 12, {dauer}>0 becomes C12>0.
    // at() throws for an unknown key, so the parameters a template names must be written before it
    // is expanded.
    std::string expandiere(const std::string& vorlage) const
    {
        static const std::regex platz("\\{(\\w+)\\}");
        std::string aus;
        auto anfang = vorlage.cbegin();
        for (std::sregex_iterator it(vorlage.begin(), vorlage.end(), platz), ende; it != ende; ++it) {
            aus.append(anfang, (*it)[0].first);
            aus += "C" + std::to_string(zeilen.at((*it)[1].str()));
            anfang = (*it)[0].second;
        }
        aus.append(anfang, vorlage.cend());
        return aus;
    }
    std::string abs(const std::string& schluessel) const
    {
        return "$C$" + std::to_string(zeilen.at(schluessel));
    }
};

void darlehenBlock(PruefmappenBau& bau, const std::string& art, const std::optional<Datum>& auszahlung,
                   double betrag, double zins, const std::optional<Datum>& tilgungsDatum, int ppy,
                   bool annuitaet, const std::vector<ZusatzParameter>& zusatz, const std::string& rateVorlage,
                   const std::string& periodenVorlage)
{
    PruefBlatt& b = *bau.darlehenBlatt;
    // Counts skipped loans too and runs on across both loan types: after two instalment loans the
    // first annuity loan is number 3.
    ++bau.darlehenZaehler;
    const std::string nummer = art + " " + std::to_string(bau.darlehenZaehler);
    setzeWert(b, naechsteZeile(b), 0, nummer, PruefStil::gruppe);
    if (!auszahlung || !(betrag > 0)) {
        setzeWert(b, naechsteZeile(b), 0,
                  std::string("Ohne Auszahlungsdatum oder Betrag: wird nicht gerechnet."), PruefStil::grau);
        naechsteZeile(b);
        return;
    }
    const int start = monatNr(bau, *auszahlung);
    // The axis begins in January of the start year, so an earlier payout has no column. The loan
    // then adds nothing to the sums.
    if (start < 0) {
        bau.pruefHinweise.push_back(
            nummer + ": Auszahlung vor Januar des Startjahres, in der Prüfmappe nicht abgebildet.");
        setzeWert(b, naechsteZeile(b), 0,
                  std::string("Auszahlung vor Januar des Startjahres: in der Prüfmappe nicht abgebildet."),
                  PruefStil::fehler);
        naechsteZeile(b);
        return;
    }
    Block blk{bau, b, {}};
    const auto C = [&](const std::string& s) { return "C" + std::to_string(blk.zeilen.at(s)); };
    blk.parameter("start", "Auszahlungsmonat (f)", start);
    blk.parameter("betrag", "Betrag", betrag, PruefStil::eingabe);
    blk.parameter("zins", "Zinssatz p. a.", zins);
    blk.parameter("ppy", "Zahlungen pro Jahr", ppy);
    for (const ZusatzParameter& z : zusatz)
        blk.parameter(z.schluessel, z.bezeichnung, z.wert);
    blk.parameter("step", "Monate je Periode", 0, PruefStil::zahl, "12/" + C("ppy"));
    blk.parameter("r", "Zins je Periode", 0, PruefStil::zahl, "MAX(0," + C("zins") + ")/" + C("ppy"));
    // -9999 stands for no date and loses the MAX below, so repayment starts one period after
    // payout: start 2 and step 3 give month 5.
    blk.parameter("tb", "Tilgungsbeginn laut Eingabe (f, leer = sofort)",
                  tilgungsDatum ? monatNr(bau, *tilgungsDatum) : -9999);
    blk.parameter("beginn", "Erster Tilgungsmonat (f)", 0, PruefStil::zahl,
                  "MAX(" + C("start") + "+" + C("step") + "," + C("tb") + ")");
    blk.parameter("rate", annuitaet ? "Rate je Periode (Zins + Tilgung)" : "Tilgungsrate je Periode", 0,
                  PruefStil::betrag, blk.expandiere(rateVorlage));
    const std::string p = blk.expandiere(periodenVorlage);
    // More than 1200 instalments count as no repayment. The template for instalment loans contains
    // this limit itself, the annuity templates rely on the wrapper here.
    blk.parameter("perioden", "Anzahl Tilgungsraten (0 = tilgungsfrei)", 0, PruefStil::zahl,
                  annuitaet ? "IF((" + p + ")>1200,0," + p + ")" : p);

    // The rows are reserved before the first formula is written because formulas also refer to
    // rows further down, such as the previous month's closing balance.
    const int zt = naechsteZeile(b), rv = naechsteZeile(b), zi = naechsteZeile(b), gt = naechsteZeile(b),
              ti = naechsteZeile(b), rn = naechsteZeile(b), au = naechsteZeile(b);
    const auto X = [](const std::string& c, int r) { return c + std::to_string(r); };
    const auto vorher = [](int k) { return monatsSpalte(k - 1); };
    formelZeile(
        bau, b, zt, "Zahlungstermin (1 = ja)",
        [&](int k, const std::string&) {
            const std::string f = monatNrVerweis(k);
            // With start 2 and step 3, payments fall in months 5, 8, 11 and so on; the strict
            // comparison excludes the payout month.
            return "IF(AND(" + f + ">" + blk.abs("start") + ",MOD(" + f + "-" + blk.abs("start") + "," +
                   blk.abs("step") + ")=0),1,0)";
        },
        "", PruefStil::zahl);
    formelZeile(bau, b, rv, "Restschuld vor Zahlung", [&](int k, const std::string&) {
        const std::string f = monatNrVerweis(k);
        if (k == 0) return "IF(" + f + "=" + blk.abs("start") + "," + blk.abs("betrag") + ",0)";
        return "IF(" + f + "<" + blk.abs("start") + ",0,IF(" + f + "=" + blk.abs("start") + "," +
               blk.abs("betrag") + "," + X(vorher(k), rn) + "))";
    });
    formelZeile(
        bau, b, zi, "Zinsen",
        [&](int, const std::string& c) {
            return "IF(" + X(c, zt) + "=1," + X(c, rv) + "*" + blk.abs("r") + ",0)";
        },
        "DZins");
    // Shared by the counter and the repayment row so that both agree. It reads the counter of the
    // previous column, as the current one would be circular, and the threshold ignores rounding
    // remainders of the balance.
    const auto faellig = [&](int k, const std::string& c) {
        const std::string v = k == 0 ? std::string("0") : X(vorher(k), gt);
        return "AND(" + X(c, zt) + "=1," + monatNrVerweis(k) + ">=" + blk.abs("beginn") + "," + v + "<" +
               blk.abs("perioden") + "," + X(c, rv) + ">0.000001)";
    };
    formelZeile(
        bau, b, gt, "Gezahlte Tilgungsraten (laufend)",
        [&](int k, const std::string& c) {
            const std::string v = k == 0 ? std::string("0") : X(vorher(k), gt);
            return v + "+IF(" + faellig(k, c) + ",1,0)";
        },
        "", PruefStil::zahl);
    formelZeile(
        bau, b, ti, "Tilgung",
        [&](int k, const std::string& c) {
            // An annuity repays what the rate leaves after interest; MAX prevents negative
            // repayment and MIN caps the last instalment. 1000 at 1 % per period with rate 300
            // repays 290 first, and the fourth instalment is the remaining 121.27.
            const std::string q = annuitaet ? blk.abs("rate") + "-" + X(c, zi) : blk.abs("rate");
            return "IF(" + faellig(k, c) + ",MIN(" + X(c, rv) + ",MAX(0," + q + ")),0)";
        },
        "DTilg");
    formelZeile(bau, b, rn, "Restschuld nach Zahlung",
                [&](int, const std::string& c) { return X(c, rv) + "-" + X(c, ti); });
    formelZeile(
        bau, b, au, "Auszahlung",
        [&](int k, const std::string&) {
            return "IF(" + monatNrVerweis(k) + "=" + blk.abs("start") + "," + blk.abs("betrag") + ",0)";
        },
        "DAus");
    naechsteZeile(b);
}

} // namespace

void baueDarlehenBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b = neuesRechenblatt(bau, "Darlehen", "Darlehen: Zins und Tilgung",
                                     "Zinsen nachschüssig je Zahlungsperiode auf die Restschuld, erste "
                                     "Zahlung eine Periode nach Auszahlung. "
                                     "Tilgung ab Tilgungsbeginn (frühestens eine Periode nach Auszahlung); "
                                     "letzte Rate höchstens die Restschuld.");
    bau.darlehenBlatt = &b;
    bau.darlehenZaehler = 0;
    // The number of instalments is rounded up: 20 months paid quarterly give 20*4/12 = 6.67, so 7.
    // Duration 0 means rate 0 and no repayment.
    for (const Tilgungsdarlehen& d : bau.modell.ratendarlehen)
        darlehenBlock(bau, "Ratendarlehen", d.auszahlung, d.betrag, d.zins, d.tilgungsbeginn,
                      zahlungenProJahr(d.jaehrlich, d.monatlich), false,
                      {{"dauer", "Tilgungsdauer in Monaten", static_cast<double>(d.laufzeitMonate)}},
                      "IF({dauer}>0,{betrag}/ROUNDUP({dauer}*{ppy}/12,0),0)",
                      "IF({dauer}>0,IF(ROUNDUP({dauer}*{ppy}/12,0)>1200,0,ROUNDUP({dauer}*{ppy}/12,0)),0)");
    for (const Annuitaetenkredit& d : bau.modell.annuitaetendarlehen) {
        const int ppy = zahlungenProJahr(d.jaehrlich, d.monatlich);
        // An entered rate wins over the duration. A rate that does not exceed one period's
        // interest gives 0 repayments, and r = 0 has its own branch because the annuity formula
        // would divide by zero. The tiny deduction before ROUNDUP keeps floating-point noise from
        // adding a period. Without rate and duration, the rate comes from interest plus initial
        // repayment: 10000 at 4 % and 2 %, paid monthly, gives 600/12 = 50 and 331 periods.
        if (d.rate > 0 || d.laufzeitMonate > 0)
            darlehenBlock(
                bau, "Annuitätendarlehen", d.auszahlung, d.betrag, d.zins, d.beginn, ppy, true,
                {{"rateEin", "Rate laut Eingabe", d.rate},
                 {"dauer", "Tilgungsdauer in Monaten", static_cast<double>(d.laufzeitMonate)}},
                "IF({rateEin}>0,{rateEin},IF({r}=0,{betrag}/ROUNDUP({dauer}*{ppy}/12,0),{betrag}*{r}/"
                "(1-(1+{r})^(-ROUNDUP({dauer}*{ppy}/12,0)))))",
                "IF(AND({rate}<={betrag}*{r},{r}>0),0,IF({r}=0,ROUNDUP({betrag}/{rate},0),ROUNDUP(-LN(1-"
                "{betrag}*{r}/{rate})/LN(1+{r})-0.000000001,0)))");
        else
            darlehenBlock(
                bau, "Annuitätendarlehen", d.auszahlung, d.betrag, d.zins, d.beginn, ppy, true,
                {{"tsatz", "Anfängliche Tilgung p. a.", d.tilgungssatz}},
                "{betrag}*(MAX(0,{zins})+MAX(0,{tsatz}))/{ppy}",
                "IF(MAX(0,{tsatz})=0,0,IF({r}=0,ROUNDUP({betrag}/{rate},0),IF({rate}/({rate}-{betrag}*{r})"
                ">1,ROUNDUP(LN({rate}/({rate}-{betrag}*{r}))/LN(1+{r})-0.000000001,0),0)))");
    }
    // The sum rows get an empty key of their own. With aktiv, each month's total is multiplied by
    // its active flag, which the GuV interest leaves out.
    auto summe = [&](const std::string& bezeichnung, const std::string& schluessel, bool aktiv) {
        const int z = naechsteZeile(b);
        formelZeile(
            bau, b, z, bezeichnung,
            [&](int k, const std::string& c) {
                return summeNachSchluessel(schluessel, c) + (aktiv ? "*" + aktivVerweis(k) : std::string());
            },
            "", PruefStil::summe);
        return z;
    };
    bau.dzGuV = summe("Summe Darlehenszinsen (GuV, ganzes Kalenderjahr)", "DZins", false);
    bau.dzLiquiditaet = summe("Summe Darlehenszinsen (Liquidität, nur aktive Monate)", "DZins", true);
    bau.dTilgung = summe("Summe Tilgung (Liquidität, nur aktive Monate)", "DTilg", true);
    bau.dAuszahlung = summe("Summe Auszahlungen (Liquidität, nur aktive Monate)", "DAus", true);
}

} // namespace kwx::pruef
