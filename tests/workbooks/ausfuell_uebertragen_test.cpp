/*
 * Checks how cells edited in a fill-in workbook get back into a plan document. Most tests write a
 * workbook from a plan, read it back into an AusfuellMappe, change cells through setze and pass
 * the result to uebertrageAusfuellwerte, which edits the document in place and returns hints.
 * Others build a new plan from the map or call the value setters directly. Cells are addressed by
 * a row key such as "erloese/0#menge" and a column counted from 0, so a map fits just the plan
 * whose rows and period it was made from.
 */
#include "workbooks/ausfuell_uebertragen.h"

#include "export_plaene.h"
#include "workbooks/ausfuell_hilfe.h"
#include "workbooks/ausfuell_positionen.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Writing and reading back gives the map the same keys and cell places that a user's file for this
// plan would have.
AusfuellMappe mappeFuer(const Json& d)
{
    return leseAusfuellhilfe(erstelleAusfuellhilfe(d));
}

// No value erases the column, which is how a cleared cell looks to the transfer. The key is
// created when it is absent, so a mistyped key adds a stray row instead of failing.
void setze(AusfuellMappe& m, const std::string& schluessel, int spalte, std::optional<AusfuellWert> wert)
{
    if (wert)
        m.werte[schluessel][spalte] = *wert;
    else
        m.werte[schluessel].erase(spalte);
}

// Takes the document by reference so that the caller can check afterwards what a rejected transfer
// left in it. "(keine)" stands for a transfer that raised no ImportFehler.
std::string meldungVon(Json& d, const AusfuellMappe& m)
{
    try {
        uebertrageAusfuellwerte(d, m);
    } catch (const ImportFehler& e) {
        return e.meldung();
    }
    return "(keine)";
}

Json reihe(std::vector<double> werte)
{
    Json j = Json::array();
    for (double w : werte)
        j.push_back(w);
    return j;
}

// The map must be made before the plan grows from 3 to 6 years, since the mismatch between the two
// is what gets rejected. The copy is taken after the growth, so the last comparison shows that the
// period is checked before anything is written.
TEST(AusfuellUebertragen, PeriodeMussPassen)
{
    Json d = test::musterDokument();
    d["startDate"] = "2026-04-01";
    const AusfuellMappe fuenf = mappeFuer(d);
    test::verlaengereReihen(d, 36, 72);
    d["years"] = 6;
    const Json vorher = d;
    EXPECT_EQ(
        meldungVon(d, fuenf),
        "Gründungsjahr, Gründungsmonat oder Planjahre in der Datei passen nicht zu diesem Plan (04/2026, 6 "
        "Jahre). Lies die Datei als neuen Plan ein oder erstelle die Ausfüll-Hilfe aus diesem Plan neu.");
    EXPECT_EQ(d, vorher);
}

// Transferring a plan's own unedited workbook must change no series. The map is made from the
// original, and each row of the result is compared with the row at the same index.
TEST(AusfuellUebertragen, EigeneMappeLaesstAlleWerte)
{
    const Json original = test::musterDokument();
    Json d = original;
    EXPECT_TRUE(uebertrageAusfuellwerte(d, mappeFuer(original)).empty());
    Json o = original;
    const auto vorher = ausfuellZeilen(o);
    const auto nachher = ausfuellZeilen(d);
    // Both lists are indexed together below, so differing lengths have to end the test here.
    ASSERT_EQ(vorher.size(), nachher.size());
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        for (const auto& f : vorher[i].felder)
            EXPECT_EQ(monatswerte(*nachher[i].position, f), monatswerte(*vorher[i].position, f))
                << vorher[i].schluessel << " " << f;
        // A changed year value drops "saison", so a key lost here would mean that an unchanged
        // cell was taken for an edit.
        EXPECT_EQ(nachher[i].position->contains("saison"), vorher[i].position->contains("saison"));
    }
    EXPECT_EQ(d["investitionen"], [&] {
        Json inv = original["investitionen"];
        for (auto& e : inv)
            if (e["name"] == "") e["name"] = "-"; // an empty name cell is the plan's unnamed mark
        return inv;
    }());
    EXPECT_EQ(d["gewstHebesatz"], original["gewstHebesatz"]);
}

// One transfer covers many independent edits. In the position rows column 1 is the name, columns 4
// to 15 are January to December of the first year, and 17 and 18 are the second and third year. In
// the investment rows 1 is the name, 2 the month, 3 the year, 5 the VAT rate and 7 the "gwg" mark.
TEST(AusfuellUebertragen, UnternehmenPositionenUndInvestitionen)
{
    Json d = test::musterDokument(); // April 2027, 3 years
    // Set before the workbook is written, so that its cells carry the mark and the edits below can
    // remove or clear it.
    d["investitionen"][1]["gwg"] = true;
    d["investitionen"][2]["gwg"] = true;
    AusfuellMappe m = mappeFuer(d);
    setze(m, "name", 2, std::string("Neu GmbH"));
    setze(m, "kapitalgesellschaft", 2, std::string("Ja"));
    setze(m, "ustPflicht", 2, std::string("nein"));
    setze(m, "istVersteuerung", 2, std::string("Ja"));
    setze(m, "gewstHebesatz", 2, 470.0);
    setze(m, "habenzins", 2, std::nullopt);
    const std::string menge = "erloese/0#menge";
    setze(m, menge, 1, std::nullopt); // name cleared
    setze(m, menge, 4, 999.0);        // January lies before the start and is not read
    setze(m, menge, 7, std::nullopt); // April cleared
    // The year cell differs by 0.004 from the stored sum, which counts as no edit: the months at
    // index 12 to 23 must stay exactly as they were.
    setze(m, menge, 17, jahreswert(d["erloese"][0], "menge", 1) + 0.004); // unchanged within 0.005
    setze(m, menge, 18, 1200.0);
    setze(m, "erloese/1#preis", 17, 12.5);
    setze(m, "investitionen/0", 3, std::nullopt); // month without year
    setze(m, "investitionen/7", 2, 2.0);          // February of the founding year
    setze(m, "investitionen/7", 3, 2027.0);
    setze(m, "investitionen/7", 1, std::string("Kaffeeröster"));
    setze(m, "investitionen/1", 2, std::nullopt); // both cleared
    setze(m, "investitionen/1", 3, std::nullopt);
    setze(m, "investitionen/1", 7, std::string("Nein"));
    setze(m, "investitionen/2", 7, std::nullopt);
    setze(m, "investitionen/3", 2, 1.0); // January of the year after the plan
    setze(m, "investitionen/3", 3, 2030.0);
    setze(m, "investitionen/4", 5, 7.0);

    // The transfer edits d in place, so the old values have to be copied first.
    const Json alt = d;
    const auto hinweise = uebertrageAusfuellwerte(d, m);
    EXPECT_EQ(d["name"], "Neu GmbH");
    EXPECT_EQ(d["kapitalgesellschaft"], true);
    EXPECT_EQ(d["ustPflicht"], false);
    // The cell said "Ja", yet with "ustPflicht" on "nein" and "kapitalgesellschaft" on "Ja" the
    // plan ends up with false.
    EXPECT_EQ(d["istVersteuerung"], false);
    // The cell holds a percentage and the plan a factor: 470 becomes 4.7.
    EXPECT_DOUBLE_EQ(d["gewstHebesatz"].get<double>(), 4.7);
    // A cleared number cell keeps the plan's value, unlike a cleared month, which becomes 0.
    EXPECT_EQ(d["habenzins"], alt["habenzins"]);

    const Json& e0 = d["erloese"][0];
    EXPECT_EQ(e0["name"], "-");
    // Series begin in January of the founding year even when the plan starts in April. Index 0 is
    // therefore January, left alone despite the 999, and index 3 is the cleared April.
    EXPECT_EQ(e0["menge"][0], alt["erloese"][0]["menge"][0]);
    EXPECT_EQ(e0["menge"][3].get<double>(), 0.0);
    for (int i = 12; i < 24; ++i)
        EXPECT_EQ(e0["menge"][static_cast<std::size_t>(i)],
                  alt["erloese"][0]["menge"][static_cast<std::size_t>(i)]);
    EXPECT_NEAR(jahreswert(e0, "menge", 2), 1200.0, 1e-9);
    // Editing a month or year value of a position removes its "saison". Position 2 was not edited
    // and keeps it.
    EXPECT_FALSE(e0.contains("saison"));
    // A price is not split over the year: 12.5 in the year cell gives each of the twelve months
    // 12.5.
    for (int i = 12; i < 24; ++i)
        EXPECT_EQ(d["erloese"][1]["preis"][static_cast<std::size_t>(i)].get<double>(), 12.5);
    EXPECT_FALSE(d["erloese"][1].contains("saison"));
    EXPECT_EQ(d["erloese"][2]["saison"], 2);

    const Json& inv = d["investitionen"];
    // A month without a year is no usable date, so the old one stays and a hint is returned.
    // February 2027 is accepted for entry 7 although the plan starts in April, because it lies in
    // the founding year.
    EXPECT_EQ(inv[0]["datum"], "2027-04-01");
    EXPECT_EQ(inv[7]["datum"], "2027-02-01");
    EXPECT_EQ(inv[7]["name"], "Kaffeeröster");
    // Clearing both month and year is a deliberate "no date" and gives null without a hint.
    EXPECT_TRUE(inv[1]["datum"].is_null());
    // "Nein" removes the key, while the cleared cell of entry 2 keeps true.
    EXPECT_FALSE(inv[1].contains("gwg"));
    EXPECT_EQ(inv[2]["gwg"], true);
    EXPECT_EQ(inv[3]["datum"], alt["investitionen"][3]["datum"]);
    EXPECT_DOUBLE_EQ(inv[4]["ustSatz"].get<double>(), 0.07);
    // Hints come for entries 0 and 3, whose dates were refused; the plan runs from 2027 to 2029,
    // so January 2030 is outside.
    EXPECT_EQ(hinweise,
              (std::vector<std::string>{
                  "Investition „Siebträgermaschine und Mühlen“: Monat und Jahr liegen nicht im "
                  "Planungszeitraum, das Datum blieb unverändert.",
                  "Investition „Kassensystem“: Monat und Jahr liegen nicht im Planungszeitraum, das Datum "
                  "blieb unverändert."}));
}

// Amounts are spread in proportion to the old months, rounded to cents, and the last month that
// takes a share absorbs the remainder. 400 over three equal months gives 133.33, 133.33 and
// 133.34; 1000 over an all-zero year gives eleven times 83.33, which is 916.63, and 83.37 in
// December.
TEST(AusfuellUebertragen, JahreswertVerteiltAufDieMonate)
{
    struct Fall
    {
        const char* feld;
        std::vector<double> alt;
        double wert;
        std::vector<double> neu;
    };
    const std::vector<double> null(12, 0.0);
    const Fall faelle[] = {
        {"menge",
         {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         400,
         {133.33, 133.33, 133.34, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"betrag",
         null,
         1000,
         {83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.37}},
        {"menge", {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10.005, {10.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"preis", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12.5, std::vector<double>(12, 12.5)},
    };
    for (const auto& f : faelle) {
        // A first year of 5.0 in front of the tested year shows that writing year 1 leaves months
        // 0 to 11 untouched.
        std::vector<double> werte(12, 5.0);
        werte.insert(werte.end(), f.alt.begin(), f.alt.end());
        Json p = Json::object();
        p[f.feld] = reihe(werte);
        // The last argument is the year's old value, against which the new one is compared: 10.005
        // against 10 is an edit and is stored as 10.01, while 12.004 against 12 below is not.
        ASSERT_TRUE(setzeJahreswert(p, f.feld, 1, f.wert, jahreswert(p, f.feld, 1))) << f.feld;
        const auto neu = monatswerte(p, f.feld);
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(neu[i], 5.0);
            EXPECT_NEAR(neu[12 + i], f.neu[i], 1e-9) << f.feld << " " << i;
        }
    }
    Json p = Json::object();
    p["menge"] = reihe(std::vector<double>(24, 1.0));
    EXPECT_FALSE(setzeJahreswert(p, "menge", 1, 12.004, 12.0));
    // Year 2 would need the months 24 to 35, but the series has 24 entries.
    EXPECT_FALSE(setzeJahreswert(p, "menge", 2, 50.0, 12.0)); // beyond the list
    // The setter reports whether it changed something: 1.0 is already there, whereas 0.0 is a real
    // new value.
    EXPECT_FALSE(setzeMonatswert(p, "menge", 0, 1.0));
    EXPECT_TRUE(setzeMonatswert(p, "menge", 0, 0.0));
}

// Positions with sub-positions have a name row of their own, and the children carry a further
// index in their key.
TEST(AusfuellUebertragen, UnterpositionenUndUngueltigeZellen)
{
    Json d = test::musterDokument();
    Json unter = d["erloese"][1];
    unter.erase("saison");
    unter["name"] = "Torten";
    d["erloese"][1]["unterpositionen"] = Json::array({unter, unter});
    AusfuellMappe m = mappeFuer(d);
    // setze would silently create missing keys, so their presence in the map is checked before it
    // is used.
    ASSERT_TRUE(m.werte.contains("erloese/1#name"));
    ASSERT_TRUE(m.werte.contains("erloese/1/1#menge"));
    setze(m, "erloese/1#name", 1, std::nullopt);
    setze(m, "erloese/1/1#menge", 1, std::string("Kuchen"));
    Json kopie = d;
    uebertrageAusfuellwerte(kopie, m);
    // A cleared name on a parent row keeps the old name; it does not become "-" as it did for the
    // plain position above.
    EXPECT_EQ(kopie["erloese"][1]["name"], d["erloese"][1]["name"]);
    EXPECT_EQ(kopie["erloese"][1]["unterpositionen"][1]["name"], "Kuchen");

    // Text in a number cell raises an error that names the cell. Column 9 counted from 0 is J, and
    // the row number comes from the map's stored places.
    setze(m, "erloese/1/1#preis", 9, std::string("zwölf"));
    EXPECT_EQ(meldungVon(kopie, m), "Ungültiger Wert „zwölf“ (Blatt „Erträge“, Zelle J" +
                                        std::to_string(m.orte.at("erloese/1/1#preis").second) +
                                        "). Bitte korrigiere die Zelle und lies die Datei erneut ein.");
}

// Here the company cells define the period instead of having to match one. The workbook is written
// for January 2027 and then moved to March 2028 with 4 years, so the series must get 48 months.
TEST(AusfuellUebertragen, NeuerPlanAusDerMappe)
{
    Json vorlage = ladeJsonObjektDatei(std::string(KWX_ASSETS_QUELLE) + "/vorlage.json");
    NeuerPlanAngaben a;
    a.name = "Mein Unternehmen";
    a.start = Datum{2027, 1, 1};
    AusfuellMappe m = leseAusfuellhilfe(erstelleAusfuellhilfe(neuerPlanAusVorlage(vorlage, a), true));
    setze(m, "name", 2, std::nullopt);
    setze(m, "startJahr", 2, 2028.0);
    // A month typed as text is accepted when it reads as a number.
    setze(m, "startMonat", 2, std::string("3"));
    setze(m, "jahre", 2, 4.0);
    setze(m, "ustPflicht", 2, std::nullopt);
    setze(m, "kapitalgesellschaft", 2, std::string("Nein"));
    // Column 6 is March, the first plan month, and lands at index 2 because the series starts in
    // January.
    setze(m, "erloese/0#menge", 6, 50.0);
    setze(m, "investitionen/0", 2, 5.0);
    setze(m, "investitionen/0", 3, 2028.0);
    setze(m, "investitionen/0", 4, 999.0);
    const Json neu = planAusMappeAnlegen(vorlage, m);
    // Cleared company cells fall back to a default instead of failing, as "ustPflicht" below does
    // too.
    EXPECT_EQ(neu["name"], "Mein Unternehmen");
    EXPECT_EQ(neu["startDate"].get<std::string>().substr(0, 10), "2028-03-01");
    EXPECT_EQ(neu["years"], 4);
    EXPECT_EQ(neu["kapitalgesellschaft"], false);
    EXPECT_EQ(neu["ustPflicht"], true);
    EXPECT_EQ(neu["erloese"][0]["menge"][2].get<double>(), 50.0);
    EXPECT_EQ(neu["erloese"][0]["menge"].size(), 48u);
    EXPECT_EQ(neu["investitionen"][0]["datum"], "2028-05-01");
    EXPECT_EQ(neu["investitionen"][0]["nettopreis"].get<double>(), 999.0);

    struct Fall
    {
        const char* schluessel;
        std::optional<AusfuellWert> wert;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"startJahr", std::nullopt,
         "Bitte Gründungsjahr und Gründungsmonat (1 bis 12) auf dem Blatt „Unternehmen“ angeben."},
        {"startJahr", 1999.0,
         "Bitte Gründungsjahr und Gründungsmonat (1 bis 12) auf dem Blatt „Unternehmen“ angeben."},
        {"startMonat", 13.0,
         "Bitte Gründungsjahr und Gründungsmonat (1 bis 12) auf dem Blatt „Unternehmen“ angeben."},
        {"jahre", 2.0, "Bitte die Planjahre (3 bis 14) auf dem Blatt „Unternehmen“ angeben."},
        {"jahre", std::string("viele"),
         "Bitte die Planjahre (3 bis 14) auf dem Blatt „Unternehmen“ angeben."},
    };
    for (const auto& f : faelle) {
        // A fresh copy for each case keeps one broken cell from hiding the next.
        AusfuellMappe kaputt = m;
        setze(kaputt, f.schluessel, 2, f.wert);
        try {
            // Reading has to throw; if it returns, the next line records the failure with the key
            // of the case.
            leseUnternehmensdaten(kaputt);
            ADD_FAILURE() << f.schluessel;
        } catch (const ImportFehler& e) {
            EXPECT_EQ(e.meldung(), f.meldung) << f.schluessel;
        }
    }
}

} // namespace
} // namespace kwx
