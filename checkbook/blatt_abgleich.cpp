// Sheets App-Ergebnis (the engine's figures), Abgleich (the reconciliation) and Übersicht, and the build.

#include "checkbook/pruefmappe.h"

namespace kwx::pruef {

namespace {

// A list entry without sheet, row and values. `baueAbgleichBlatt` recognises a heading by the
// absent `appWerte` alone and then reads only the label.
AbgleichZeile ueberschrift(const std::string& text)
{
    return {text, std::nullopt, std::nullopt, std::nullopt};
}

// Works on its own copy, so the series passed in keeps its sign.
std::vector<double> negiert(std::vector<double> w)
{
    for (double& x : w)
        x = -x;
    return w;
}

} // namespace

// Creates the sheet with its headline and collects the list of lines to compare, but writes no
// figures yet: `baueAbgleichBlatt` fills both sheets from the list so that their rows stay in
// step. The row maps of GuV, Liquidität and Privat must be complete by now, since each `at` below
// fails on a key that was not registered.
void baueAppErgebnisUndListe(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "App-Ergebnis", "Ergebnis der App (Rechenkern, fest beim Erstellen)",
                         "Diese Werte ändern sich nicht, wenn Eingaben in der Mappe geändert werden.");
    // Stays valid when further sheets are inserted at the front, because `blaetter` holds pointers
    // to the sheets and not the sheets themselves.
    bau.appErgebnisBlatt = &b;
    auto& liste = bau.abgleichListe;
    const auto& g = bau.guvSchluesselZeilen;
    const auto& l = bau.liquiditaetsSchluesselZeilen;
    const auto& p = bau.privatZeilen;
    // Pairs a GuV row, found by its short key, with values handed in ready-made, because some
    // lines are derived here and are not a series of the result.
    auto guv = [&](const std::string& text, const std::string& schluessel, std::vector<double> werte) {
        liste.push_back({text, std::string("GuV"), g.at(schluessel), std::move(werte)});
    };
    // Here the second argument is the row key on the sheet and the third the name of the engine's
    // series; the two vocabularies are independent.
    auto lq = [&](const std::string& text, const std::string& schluessel, const std::string& reihe) {
        liste.push_back({text, std::string("Liquidität"), l.at(schluessel), appReihe(bau, reihe)});
    };
    // The rows of Privat are keyed by their label text, so rewording a label on that sheet means
    // changing the matching argument below as well.
    auto privat = [&](const std::string& text, const std::string& zeile, const std::string& reihe) {
        liste.push_back({text, std::string("Privat"), p.at(zeile), appReihe(bau, reihe)});
    };
    const std::vector<double> soll = appDetailReihe(bau, "zinsen", "<sollzinsen>");
    // The detail series carries credit interest with the sign of a cost, while the GuV row
    // compared with it shows income as positive; hence the negation.
    const std::vector<double> haben = negiert(appDetailReihe(bau, "zinsen", "<habenzinsen>"));
    // Takes account interest back out of the profit before taxes. With a profit of 100, debit
    // interest of 20 and a credit detail of -5, `haben` is 5 and the result is 100 + 20 - 5 = 115.
    // A detail series that is shorter than the profit series, or empty, counts as 0 for the
    // remaining months.
    std::vector<double> ebk = appReihe(bau, "gewinnVorSteuern");
    for (std::size_t k = 0; k < ebk.size(); ++k)
        ebk[k] += (k < soll.size() ? soll[k] : 0) - (k < haben.size() ? haben[k] : 0);

    // The order of the entries from here on is the row order on both Abgleich and App-Ergebnis.
    liste.push_back(ueberschrift("Gewinn- und Verlustrechnung"));
    guv("Erlöse", "erl", appReihe(bau, "erloese"));
    guv("Sonstige Erträge", "sonst", appReihe(bau, "sonstErtraege"));
    guv("Summe Erträge", "ertr", appReihe(bau, "summeErtraege"));
    guv("Wareneinkauf", "wek", appReihe(bau, "wareneinkauf"));
    guv("Fremdleistungen (inkl. Provision)", "fl", appReihe(bau, "fremdleistungen"));
    guv("davon Provision", "prov", appReihe(bau, "provision"));
    guv("Summe Wareneinsatz", "einsatz", appReihe(bau, "summeWareneinsatz"));
    guv("Rohertrag", "roh", appReihe(bau, "rohertrag"));
    guv("Betriebliche Kosten", "kosten", appReihe(bau, "betrieblicheKosten"));
    // One line per cost category of the model. The GuV sheet must have registered a row under "k:"
    // plus the category for each of them, even for a category without positions.
    for (const auto& [kategorie, positionen] : bau.modell.kosten)
        guv("  davon " + kostenKategorieText(kategorie), "k:" + kategorie, appReihe(bau, kategorie));
    guv("Personalkosten", "pers", appReihe(bau, "personalkosten"));
    guv("Abschreibungen", "afa", appReihe(bau, "abschreibungen"));
    guv("Darlehenszinsen", "dz", appDetailReihe(bau, "zinsen", "<darlehenszinsen>"));
    guv("Ergebnis vor Kontozinsen und Steuern", "ebk", ebk);
    guv("Sollzinsen Konto", "soll", soll);
    guv("Habenzinsen Konto", "haben", haben);
    guv("Zinsen gesamt", "zinsen", appReihe(bau, "zinsen"));
    guv("Gewinn vor Steuern", "gvst", appReihe(bau, "gewinnVorSteuern"));
    guv("Gewerbesteuer", "gewst", appReihe(bau, "gewerbesteuer"));
    guv("Körperschaftsteuer", "kst", appReihe(bau, "koerperschaftsteuer"));
    guv("Solidaritätszuschlag", "soli", appReihe(bau, "solidaritaetszuschlag"));
    guv("Einkommensteuer", "est", appReihe(bau, "einkommensteuer"));
    guv("Gewinn nach Steuern", "gnst", appReihe(bau, "gewinnNachSteuern"));

    liste.push_back(ueberschrift("Liquidität: Einzahlungen"));
    lq("Zahlungseingang aus Umsätzen (netto)", "eN", "einzForderungen");
    lq("Umsatzsteuer auf Zahlungseingänge", "eU", "einzUst");
    lq("Darlehen (Auszahlung)", "eK", "einzKredit");
    lq("Zuschüsse in den Betrieb", "eZ", "einzZuschuss");
    lq("Eigenmittel", "eE", "einzEigenmittel");
    lq("Sonstige Einzahlungen", "eS", "einzSonstiges");
    lq("USt-Erstattung", "eUE", "einzUstErstattung");
    lq("Habenzinsen", "haben", "einzHabenzinsen");
    lq("Summe Einzahlungen", "sE", "summeEinzahlungen");
    liste.push_back(ueberschrift("Liquidität: Auszahlungen"));
    lq("Wareneinkauf", "aW", "ausWareneinkauf");
    lq("Fremdleistungen", "aF", "ausFremdleistungen");
    lq("Betriebliche Kosten", "aK", "ausBetrieblich");
    lq("Personal", "aP", "ausPersonal");
    lq("Vorsteuer (gezahlt)", "aV", "vorsteuer");
    lq("Investitionen", "aI", "ausInvest");
    // Its row on Liquidität is added after the list; the row is filled in then.
    liste.push_back(
        {"Zinsen (Darlehen und Konto)", std::string("Liquidität"), std::nullopt, appReihe(bau, "ausZinsen")});
    lq("Tilgung", "aDT", "ausTilgung");
    lq("Privatentnahmen", "aPr", "privatentnahmen");
    lq("Sonstige Auszahlungen", "aS", "ausSonstiges");
    lq("USt-Zahlung", "aU", "ustZahllast");
    lq("Gewerbesteuer", "aG", "ausGewst");
    lq("Körperschaftsteuer mit Soli", "aKS", "ausKst");
    lq("Einkommensteuer", "aE", "ausEst");
    lq("Summe Auszahlungen", "sA", "summeAuszahlungen");
    liste.push_back(ueberschrift("Liquidität: Ergebnis"));
    lq("Über-/Unterdeckung des Monats", "ue", "ueberdeckung");
    lq("Kontostand am Monatsende", "ende", "ueberdeckungKum");
    lq("Kontostand am Monatsanfang", "anf", "banksaldo");
    liste.push_back(ueberschrift("Privates und Zuschüsse"));
    privat("Persönlicher Bedarf", "Persönlicher Bedarf (Jahreswerte)", "privatBedarf");
    privat("Gründungszuschuss (Zeile Liquiditätsplan)", "Gründungszuschuss", "lqGruendungszuschuss");
    privat("Fördermittel (Zeile Liquiditätsplan)", "Fördermittel", "lqFoerdermittel");
    privat("Persönlicher Kapitalbedarf (Zeile Liquiditätsplan)", "Persönlicher Kapitalbedarf",
           "lqPrivatBedarf");
    privat("Überschuss Gründungszuschuss privat", "Überschuss Gründungszuschuss (bleibt privat)",
           "lqZuschussPrivat");
    privat("Überschuss Gründungszuschuss als Einlage", "Überschuss Gründungszuschuss als Einlage",
           "gzEinlage");
    privat("Sonstige Privatentnahmen", "Sonstige Privatentnahmen", "lqSonstigePrivat");
}

// Writes App-Ergebnis and Abgleich in one pass over the list: the engine's values as constants on
// the first, the difference between formula sheet and constant on the second. It runs after the
// list is complete and every value line has its row number. Rows count from 1 and columns from 0,
// so row 4, column 1 is cell B4.
void baueAbgleichBlatt(PruefmappenBau& bau)
{
    auto blatt = std::make_unique<PruefBlatt>("Abgleich");
    PruefBlatt& b = *blatt;
    // Only the owning pointer moves; `b` still refers to the same sheet afterwards.
    bau.blaetter.insert(bau.blaetter.begin(), std::move(blatt));
    b.spaltenBreiten[0] = 50;
    b.spaltenBreiten[1] = 16;
    b.spaltenBreiten[2] = 14;
    // Keeps the header in row 6 and the columns label, largest deviation and status in view while
    // the months scroll.
    fixiereZeilen(b, 6);
    fixiereSpalten(b, 3);
    setzeWert(b, 1, 0, std::string("Abgleich: Rechenweg (Formeln) − App"), PruefStil::titel);
    setzeWert(b, 2, 0,
              std::string("Je Monat die Differenz in Euro, gerundet auf Cent. Rot = Abweichung ab 1 Cent."),
              PruefStil::grau);
    setzeWert(b, 4, 0, std::string("Zusammenfassung"), PruefStil::gruppe);
    setzeWert(b, 6, 0, std::string("Zeile"), PruefStil::kopfLinks);
    setzeWert(b, 6, 1, std::string("Größte Abw."), PruefStil::kopf);
    setzeWert(b, 6, 2, std::string("Status"), PruefStil::kopf);
    // Month headings are formulas on row 3 of Achse, so they follow the axis instead of repeating
    // its text.
    for (int k = 0; k < bau.monate; ++k)
        setzeTextFormel(b, 6, k + 3, "Achse!" + monatsSpalte(k) + "$3", PruefStil::kopf);

    PruefBlatt& app = *bau.appErgebnisBlatt;
    const std::string letzte = spaltenBuchstabe(bau.letzteSpalte);
    // `n` is the row on Abgleich and `a` the row on App-Ergebnis. Both advance for headings and
    // value lines alike, so `a` is always `n` - 2: the third entry stands in row 9 and row 7.
    // `verglichen` counts value lines only, as headings have no status.
    int n = 7, a = 5, verglichen = 0;
    for (const AbgleichZeile& e : bau.abgleichListe) {
        if (!e.appWerte) {
            setzeWert(b, n, 0, e.bezeichnung, PruefStil::gruppe);
            setzeWert(app, a, 0, e.bezeichnung, PruefStil::gruppe);
        } else {
            ++verglichen;
            festwertZeile(bau, app, a, e.bezeichnung, *e.appWerte, "", PruefStil::betrag);
            setzeWert(b, n, 0, e.bezeichnung, PruefStil::normal);
            // A value line still without a row would refer to row 0, which no worksheet has; this
            // is why `ergaenzeLiquiditaetZinsen` has to run first.
            const std::string r = std::to_string(e.blattZeile.value_or(0));
            const std::string as = std::to_string(a);
            for (int k = 0; k < bau.monate; ++k) {
                const std::string c = monatsSpalte(k);
                // Formula minus app, for example ROUND('GuV'!D12-'App-Ergebnis'!D7,2). Rounding
                // hides floating-point noise: 0.004 becomes 0, while 0.006 becomes 0.01 and counts
                // as a deviation. The quotes are required because a sheet name may contain a
                // hyphen.
                setzeFormel(b, n, k + 3,
                            "ROUND('" + *e.blattName + "'!" + c + r + "-'App-Ergebnis'!" + c + as + ",2)",
                            PruefStil::betrag);
            }
            const std::string ns = std::to_string(n);
            const std::string bereich = "D" + ns + ":" + letzte + ns;
            // Largest deviation regardless of sign, built from MIN and MAX so that no array
            // formula is needed: differences between -3.20 and 1.10 give 3.20.
            setzeFormel(b, n, 1, "MAX(ABS(MIN(" + bereich + ")),ABS(MAX(" + bereich + ")))",
                        PruefStil::betrag);
            // The differences are already rounded to cents, so "OK" means that every month shows
            // exactly zero.
            setzeTextFormel(b, n, 2, "IF(B" + ns + "<0.01,\"OK\",\"Abweichung\")", PruefStil::normal);
        }
        ++n;
        ++a;
    }
    // `n` is one past the last entry, so `z` is the last row of the list and bounds the ranges
    // below.
    const int z = n - 1;
    const std::string zs = std::to_string(z), ks = std::to_string(verglichen);
    // The number of compared lines is written into the formula as a constant, while the count of
    // "OK" stays live. Heading rows have no text in column C and so do not disturb it. Übersicht
    // shows this cell by its address B4, so it cannot move alone.
    setzeTextFormel(b, 4, 1, "COUNTIF(C7:C" + zs + ",\"OK\")&\" von " + ks + " Zeilen stimmen\"",
                    PruefStil::gruppe);
    setzeTextFormel(b, 4, 2, "IF(COUNTIF(C7:C" + zs + ",\"OK\")=" + ks + ",\"alles OK\",\"prüfen\")",
                    PruefStil::ok);

    // `format` is an index into the differential formats of the workbook: the rules below use 0
    // for a deviation and 1 for agreement, and the style part has to keep that order. Priorities
    // run from 1 to 5 without repetition on this sheet. The expression is escaped because it
    // contains quotes and comparison signs that would otherwise break the XML.
    auto regel = [](const std::string& ausdruck, int format, int prioritaet) {
        return "<cfRule type=\"expression\" dxfId=\"" + std::to_string(format) + "\" priority=\"" +
               std::to_string(prioritaet) + "\"><formula>" + maskiereXmlWert(ausdruck) +
               "</formula></cfRule>";
    };
    // The reference is relative to the top left cell of the range, so Excel evaluates ABS(F9) for
    // cell F9. The same holds for C7 in the next rule set.
    b.zusatzXml.push_back("<conditionalFormatting sqref=\"D7:" + letzte + zs + "\">" +
                          regel("ABS(D7)>=0.01", 0, 1) + "</conditionalFormatting>");
    b.zusatzXml.push_back("<conditionalFormatting sqref=\"C7:C" + zs + "\">" +
                          regel("C7=\"Abweichung\"", 0, 2) + regel("C7=\"OK\"", 1, 3) +
                          "</conditionalFormatting>");
    b.zusatzXml.push_back("<conditionalFormatting sqref=\"C4\">" + regel("C4=\"prüfen\"", 0, 4) +
                          regel("C4=\"alles OK\"", 1, 5) + "</conditionalFormatting>");

    // Notes start below the list with one row left free: when the last line is row 70, the heading
    // stands in row 72 and the first note in row 73. They use column A only and stay outside the
    // counted and coloured ranges.
    if (!bau.pruefHinweise.empty()) {
        setzeWert(b, z + 2, 0, std::string("Hinweise"), PruefStil::gruppe);
        int r = z + 3;
        for (const std::string& h : bau.pruefHinweise)
            setzeWert(b, r++, 0, h, PruefStil::fehler);
    }
}

// Goes to the front after Abgleich has done so, which makes it the first sheet and Abgleich the
// second. An empty `titel` falls back to the name of the model.
void baueUebersichtBlatt(PruefmappenBau& bau, const std::string& titel)
{
    auto blatt = std::make_unique<PruefBlatt>("Übersicht");
    PruefBlatt& b = *blatt;
    bau.blaetter.insert(bau.blaetter.begin(), std::move(blatt));
    b.spaltenBreiten[0] = 110;
    setzeWert(b, 1, 0, std::string("Prüfmappe KWX Zentavo"), PruefStil::titel);
    setzeWert(b, 2, 0, "Plan: " + (titel.empty() ? bau.modell.name : titel), PruefStil::normal);
    // Live link to the summary text, so the first page changes as soon as an input in the workbook
    // changes the result.
    setzeTextFormel(b, 3, 0, "\"Ergebnis des Abgleichs: \"&Abgleich!B4", PruefStil::gruppe);
    // Neighbouring literals without a comma form one paragraph and thus one cell; an empty string
    // leaves a spacer row.
    const char* const zeilen[] = {
        "Wozu dient die Mappe?",
        "Sie rechnet den Plan ein zweites Mal mit sichtbaren Excel-Formeln nach der Rechenlogik 3.4.6 und "
        "vergleicht das Ergebnis Monat für Monat mit der App. Jede Zelle lässt sich anklicken, um den "
        "Rechenweg "
        "nachzuvollziehen.",
        "",
        "Blätter",
        "Abgleich – Differenz Formeln minus App je Monat, rot ab 1 Cent; oben die Zusammenfassung.",
        "Eingaben – allgemeine Angaben, Steuersätze, Kontozinsen, Forderungsverteilung und Steuertermine.",
        "Achse – Monatsnummern und die aktiven Monate ab Startmonat.",
        "Umsatz, Wareneinsatz, Kosten, Personal, AfA, Darlehen – Rechenweg je Thema, mit Zahlungen und "
        "Vorsteuer.",
        "USt – Umsatzsteuer-Voranmeldung (Monat oder Quartal), Zahlung und Erstattung.",
        "Jahreswerte – persönliche Kosten mit Inflation und die Ertragsteuern je Jahr.",
        "Steuern – Steueranteile je Monat (GuV) und Steuerzahlungen an den Terminen.",
        "Privat – Eigenmittel, Gründungszuschuss, Fördermittel, Privatentnahmen, sonstige Zahlungen.",
        "Liquidität – Einzahlungen, Auszahlungen, Kontozinsen und Kontostand.",
        "GuV – Zusammenführung bis zum Gewinn nach Steuern.",
        "App-Ergebnis – die Zahlen der App beim Erstellen (feste Werte).",
        "",
        "Testen",
        "Gelbe Zellen sind Eingaben. Wird ein Wert geändert, rechnen die Formeln neu; das App-Ergebnis "
        "bleibt. Der "
        "Abgleich zeigt dann, wie sich die Änderung auswirken müsste. Zum Vergleich mit der App den Wert "
        "dort "
        "ebenso ändern und eine neue Prüfmappe erstellen.",
        "",
        "Wichtig: Kontozinsen und Steuern",
        "Kontozinsen und Steuern hängen voneinander ab; die App rechnet das in mehreren Durchläufen. In der "
        "Mappe "
        "nimmt die Steuerberechnung die Kontozinsen der App als feste Zahl (Blatt Jahreswerte), sonst "
        "entstünde "
        "ein Zirkelbezug. Das Blatt Liquidität rechnet die Kontozinsen selbst nach; der Abgleich prüft "
        "beide.",
        "",
        "Umfang",
        "Stufe 1: Umsatz, Wareneinsatz und Provision, Kosten, Personal, Abschreibungen, Darlehen. Stufe 2: "
        "Zahlungsziele, Umsatzsteuer, Ertragsteuern mit Terminen und Bescheiden, Privates und Zuschüsse, "
        "Liquidität und Kontostand."};
    // The bound equals the number of paragraphs and the heading positions are fixed indices, so
    // adding or removing a paragraph means adjusting both. Paragraph 0 stands in row 5, paragraph
    // 23 in row 28.
    for (int i = 0; i < 24; ++i) {
        const bool kopf = i == 0 || i == 3 || i == 16 || i == 19 || i == 22;
        setzeWert(b, 5 + i, 0, std::string(zeilen[i]), kopf ? PruefStil::gruppe : PruefStil::normal);
    }
}

// Builds the sheets in dependency order, since each records row numbers in `bau` that later ones
// put into their formulas; Wareneinsatz, for instance, reads the commission rows found on Umsatz.
// References that point forward are written as placeholders and resolved once all calculation
// sheets exist. The comparison comes last because it needs the rows of all of them.
void baueBlaetter(PruefmappenBau& bau, const std::string& titel)
{
    baueEingabenBlatt(bau, titel);
    baueAchsenBlatt(bau);
    baueUmsatzBlatt(bau);
    baueWareneinsatzBlatt(bau);
    baueKostenBlatt(bau);
    bauePersonalBlatt(bau);
    baueAfaBlatt(bau);
    baueDarlehenBlatt(bau);
    baueUstBlatt(bau);
    baueJahreswerteBlatt(bau);
    baueSteuernBlatt(bau);
    bauePrivatBlatt(bau);
    baueLiquiditaetBlatt(bau);
    baueGuvBlatt(bau);

    const auto& jw = bau.jahreswertZeilen;
    // Jahreswerte is built before GuV and cannot know this row yet; only the row number is
    // inserted, the rest of the reference is already in the formula.
    ersetzePlatzhalter(*bau.jahreswerteBlatt, "§EBK§", std::to_string(bau.guvSchluesselZeilen.at("ebk")));
    PruefBlatt& steuern = *bau.steuernBlatt;
    // First of two steps: with GW in row 40 the placeholder becomes "X§40", and corporation tax
    // with surcharge becomes a sum of two such terms. `ersetzeJahreswertPlatzhalter` has to
    // follow, because "X§40" is not yet a cell reference.
    ersetzePlatzhalter(steuern, "§GEW§", "X§" + std::to_string(jw.at("GW")));
    ersetzePlatzhalter(steuern, "§KST§",
                       "X§" + std::to_string(jw.at("KS")) + "+X§" + std::to_string(jw.at("SO")));
    ersetzePlatzhalter(steuern, "§EST§", "X§" + std::to_string(jw.at("ES")));
    ersetzeJahreswertPlatzhalter(bau, steuern);

    // The order of these four calls is fixed: the list is created, its interest line receives the
    // missing row, the comparison reads the finished list, and the overview refers to the
    // comparison.
    baueAppErgebnisUndListe(bau);
    ergaenzeLiquiditaetZinsen(bau);
    baueAbgleichBlatt(bau);
    baueUebersichtBlatt(bau, titel);
}

// `bau` lives only for this call and gives up its sheets in the last step, so nothing may read
// `bau.blaetter` after that.
std::string erstellePruefmappe(const PlanModell& modell, const Rechenergebnis& ergebnis,
                               const std::string& titel, const std::string& waehrungsSymbol)
{
    PruefmappenBau bau(modell, ergebnis);
    baueBlaetter(bau, titel);
    return schreibePruefmappenPaket(std::move(bau.blaetter), bau.definierteNamen, "Prüfmappe " + modell.name,
                                    waehrungsSymbol);
}

} // namespace kwx::pruef
