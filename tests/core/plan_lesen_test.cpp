/*
 * Checks how lesePlan turns a JSON document into a PlanModell, together with the small readers for
 * dates and addresses. The full sample document serves the tests of single values, and a minimal
 * document is patched to try defaults and errors. Errors must name the path of the offending key.
 * The last part reads an edited document with the help of the previous document and its model: the
 * result must equal a fresh read, while lists that did not change are shared between the two
 * models.
 */
#include "core/plan_lesen.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace kwx;

namespace {

Json ladeVoll()
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/core/daten/plan_voll.json");
    return Json::parse(ein);
}

// Smallest document that lesePlan accepts.
Json minimal()
{
    // Name, revenue lines and private part are left out on purpose: they are optional, and the
    // default tests rely on their absence.
    return Json::parse(R"({"startDate":"2027-03-01","years":3,"ustPflicht":true,"istVersteuerung":false,
        "kapitalgesellschaft":false,"kstMonate":[],"gewstPflicht":false,"gewstMonate":[],
        "provision":{},"kosten":{}})");
}

} // namespace

TEST(LesePlan, liestVollstaendigesDokument)
{
    const PlanModell m = lesePlan(ladeVoll());
    EXPECT_EQ(m.name, "Café Lindner");
    EXPECT_EQ(m.startDate, (Datum{2026, 4, 1}));
    EXPECT_EQ(m.years, 3);
    EXPECT_TRUE(m.ustPflicht);
    EXPECT_EQ(m.kstMonate.alle(), (std::vector<int>{3, 6, 9, 12}));
    EXPECT_EQ(m.gewstMonate.alle(), (std::vector<int>{2, 5, 8, 11}));
    EXPECT_DOUBLE_EQ(m.gewstHebesatz, 4);
    EXPECT_EQ(m.forderungsverteilung.alle(), (std::vector<double>{0.5, 0.3, 0.2}));
    EXPECT_EQ(m.provisionsKennung, "/P");
    ASSERT_EQ(m.eigenmittel.size(), 1u);
    EXPECT_EQ(m.eigenmittel[0].datum, (Datum{2026, 4, 1}));
    ASSERT_EQ(m.foerdermittel.size(), 1u);
    EXPECT_EQ(m.foerdermittel[0].zahlungen[0].betrag, 5000);
    EXPECT_EQ(m.ratendarlehen[0].laufzeitMonate, 60);
    EXPECT_EQ(m.ratendarlehen[0].tilgungsbeginn, (Datum{2026, 10, 1}));
    // A payout that is not given stays empty instead of falling back to some date.
    EXPECT_FALSE(m.annuitaetendarlehen[0].auszahlung.has_value());
    EXPECT_EQ(m.provision.zahlungsziel, 2);
    // Depreciation years keep their fraction, unlike the plan's years, which are cut to a whole
    // number.
    EXPECT_EQ(m.investitionen[0].afaJahre, 7.5);
    EXPECT_EQ(m.investitionen[0].zahlungsziel, 1);
    EXPECT_EQ(m.inflationAbJahr, 2027);
    EXPECT_EQ(m.sonstigeEntnahmen, 100);
    EXPECT_DOUBLE_EQ(m.soliSatz, 0.055);
    EXPECT_TRUE(m.ustQuartal);
    EXPECT_TRUE(m.privatUebernehmen);
    EXPECT_TRUE(m.gzUeberschussEinlage);

    // Key order of the document is kept.
    ASSERT_EQ(m.kosten.size(), 3u);
    EXPECT_EQ(m.kosten[0].first, "raumkosten");
    EXPECT_EQ(m.kosten[1].first, "sonstigeKosten");
    EXPECT_EQ(m.kosten[2].first, "kommunikation");
    ASSERT_EQ(m.steuerbescheide.size(), 2u); // the text entry is dropped
    // The entries keep the document's order as pairs, so the position can be checked as well as
    // the key.
    EXPECT_EQ(m.steuerbescheide[0], (std::pair<std::string, double>{"est:2027", 1200}));
    EXPECT_EQ(m.steuerbescheide[1].first, "gewst:2026:vz");
}

TEST(LesePlan, provisionNachKennungUndEigenerReihe)
{
    const PlanModell m = lesePlan(ladeVoll());
    // The plan's marker is "/P". A line carrying it in its name gets the plan's commission rates.
    EXPECT_EQ(m.erloese[0].provision.alle(), (std::vector<double>{0.1, 0.1})); // marker in the name
    EXPECT_FALSE(m.erloese[0].provision.teiltMit(m.provision.satz));          // a copy, not the same list
    // A series stored on the line goes before the plan's rates.
    EXPECT_EQ(m.erloese[1].provision.alle(), (std::vector<double>{0.2}));      // its own series
    EXPECT_TRUE(m.sonstigeErtraege[0].provision.empty());                     // no marker rule there

    Json d = ladeVoll();
    // The old flag decides before the marker: false takes the rates away although the name still
    // holds "/P", and true further down gives them to a line whose name has no marker.
    d["erloese"][0]["provisionspflichtig"] = false;
    EXPECT_TRUE(lesePlan(d).erloese[0].provision.empty());
    d["erloese"][0]["provisionspflichtig"] = true;
    d["erloese"][0]["name"] = "Kaffee";
    EXPECT_EQ(lesePlan(d).erloese[0].provision.size(), 2u);
}

TEST(LesePlan, zahlungszielWirdGekapptUndGemerkt)
{
    const PlanModell m = lesePlan(ladeVoll());
    EXPECT_EQ(m.erloese[0].zahlungsziel, 0);
    EXPECT_FALSE(m.erloese[0].hatZahlungsziel);
    EXPECT_EQ(m.erloese[1].zahlungsziel, 0);
    EXPECT_TRUE(m.erloese[1].hatZahlungsziel); // a stored 0 is an own term
    EXPECT_EQ(m.wareneinkauf[0].zahlungsziel, 24);
    EXPECT_EQ(m.wareneinkauf[1].zahlungsziel, 0);
    EXPECT_EQ(m.provision.zahlungsziel, 2);
}

TEST(LesePlan, unterpositionenErsetzenIhreZeile)
{
    const PlanModell m = lesePlan(ladeVoll());
    // The first line is a group with two sub-items. They take its place and carry its name in
    // gruppe; with the line that has no sub-items this makes three.
    ASSERT_EQ(m.wareneinkauf.size(), 3u);
    EXPECT_EQ(m.wareneinkauf[0].name, "Bohnen");
    EXPECT_EQ(m.wareneinkauf[0].gruppe, "Lebensmittel");
    EXPECT_EQ(m.wareneinkauf[1].gruppe, "Lebensmittel");
    EXPECT_EQ(m.wareneinkauf[2].name, "Verpackung"); // empty sub-item list: the line itself
    EXPECT_EQ(m.wareneinkauf[2].gruppe, "");
    // The same replacement works inside a cost category: the category remains and its list holds
    // the sub-item.
    ASSERT_EQ(m.kosten[2].second.size(), 1u);
    EXPECT_EQ(m.kosten[2].second[0].name, "Flyer");
    EXPECT_EQ(m.kosten[2].second[0].gruppe, "Werbung");
}

TEST(LesePlan, privatePositionen)
{
    const PlanModell m = lesePlan(ladeVoll());
    ASSERT_EQ(m.privatPositionen.size(), 3u);
    EXPECT_EQ(m.privatPositionen[0].art, PrivatArt::kosten);
    EXPECT_FALSE(m.privatPositionen[0].ohneInflation);
    EXPECT_EQ(m.privatPositionen[1].art, PrivatArt::einnahme);
    // The row number is written as a floating-point value in the document and must still be
    // recognised.
    EXPECT_TRUE(m.privatPositionen[1].ohneInflation); // zeile 48.0
    // The kind is compared with regard to case, and a text that does not match falls back to costs
    // instead of failing.
    EXPECT_EQ(m.privatPositionen[2].art, PrivatArt::kosten); // "Einnahme" is not "einnahme"
}

TEST(LesePlan, standardwerte)
{
    struct Fall
    {
        const char* aenderung;
        double soli;
        bool privatUebernehmen;
    };
    // A missing soliSatz means 0.055, but an explicit null means 0. privatUebernehmen is derived
    // when it is missing: one position with a monthly amount such as 150 is enough, while 0 or no
    // amount is not. A stored false goes before the derived value. Null for the private part
    // counts as absent.
    const Fall faelle[] = {
        {R"({})", 0.055, false},
        {R"({"soliSatz":null})", 0, false},
        {R"({"soliSatz":0.05})", 0.05, false},
        {R"({"privat":{"positionen":[{"monatlich":0},{"monatlich":150}]}})", 0.055, true},
        {R"({"privat":{"positionen":[{"monatlich":0},{"name":"x"}]}})", 0.055, false},
        {R"({"privat":{"positionen":[{"monatlich":150}]},"privatUebernehmen":false})", 0.055, false},
        {R"({"privat":null})", 0.055, false},
    };
    for (const Fall& f : faelle) {
        Json d = minimal();
        // update replaces whole top-level members and does not merge below them, so a case states
        // its complete private part. The empty object leaves the minimal document as it is.
        d.update(Json::parse(f.aenderung));
        const PlanModell m = lesePlan(d);
        EXPECT_DOUBLE_EQ(m.soliSatz, f.soli) << f.aenderung;
        EXPECT_EQ(m.privatUebernehmen, f.privatUebernehmen) << f.aenderung;
        EXPECT_TRUE(m.erloese.empty());
        EXPECT_EQ(m.name, "");
    }
    Json d = minimal();
    // A fractional number of years is cut, not rounded: 5.7 gives 5.
    d["years"] = 5.7;
    EXPECT_EQ(lesePlan(d).years, 5);
}

TEST(LesePlan, fehlerNennenDenSchluessel)
{
    struct Fall
    {
        const char* aenderung; // merged into the minimal document; null removes a key
        const char* schluessel;
    };
    // The expected path is built from member names joined by dots and zero-based indexes in
    // brackets, so the second entry of a price series in the first revenue line is
    // erloese[0].preis[1]. Cases cover missing keys, wrong types, unusable dates and containers of
    // the wrong kind. An impossible calendar day such as 30 February is refused like a text that
    // is no date.
    const Fall faelle[] = {
        {R"({"startDate":null})", "startDate"},
        {R"({"kosten":null})", "kosten"},
        {R"({"years":"3"})", "years"},
        {R"({"ustPflicht":1})", "ustPflicht"},
        {R"({"startDate":"März 2027"})", "startDate"},
        {R"({"startDate":"2027-02-30"})", "startDate"},
        {R"({"eigenmittel":[{"betrag":5}]})", "eigenmittel[0].datum"},
        {R"({"foerdermittel":[{"zahlungen":[{"betrag":5}]}]})", "foerdermittel[0].zahlungen[0].datum"},
        {R"({"erloese":[3]})", "erloese[0]"},
        {R"({"erloese":[{"preis":[1,"2"]}]})", "erloese[0].preis[1]"},
        {R"({"kosten":{"raumkosten":[{"betrag":{}}]}})", "kosten.raumkosten[0].betrag"},
        {R"({"kosten":[]})", "kosten"},
        {R"({"kstMonate":[3,"x"]})", "kstMonate[1]"},
        {R"({"name":5})", "name"},
        {R"({"privat":[]})", "privat"},
        {R"({"steuerbescheide":[]})", "steuerbescheide"},
        {R"({"investitionen":[{"datum":"2027-13-01"}]})", "investitionen[0].datum"},
    };
    for (const Fall& f : faelle) {
        Json d = minimal();
        d.update(Json::parse(f.aenderung));
        // update stores the null, so the key has to be erased to get a document in which it is
        // truly missing. Each case changes one member, hence the first key is enough. The parsed
        // temporary lives to the end of the expression, which keeps the reference returned by
        // key() valid.
        if (d[Json::parse(f.aenderung).begin().key()].is_null())
            d.erase(Json::parse(f.aenderung).begin().key());
        try {
            lesePlan(d);
            // This line is reached when lesePlan did not throw. The failure is recorded and the
            // loop goes on with the other cases.
            ADD_FAILURE() << "kein Fehler für " << f.aenderung;
        } catch (const PlanLeseFehler& e) {
            EXPECT_EQ(e.schluessel(), f.schluessel) << f.aenderung << ": " << e.what();
        }
    }
    // Null under a required key is as bad as a missing key.
    Json d = minimal();
    d["gewstMonate"] = nullptr;
    EXPECT_THROW(lesePlan(d), PlanLeseFehler);
    // The root itself must be an object; an empty array is refused although it holds no wrong
    // entry.
    EXPECT_THROW(lesePlan(Json::array()), PlanLeseFehler);
}

TEST(LeseDatum, datumUndZeitpunkt)
{
    EXPECT_EQ(leseDatum("2026-03-01"), (Datum{2026, 3, 1}));
    // A time after the date is accepted and dropped, but it must be valid: hour 25 and a trailing
    // letter are refused below. Month and day need two digits, and 29 February needs a leap year.
    EXPECT_EQ(leseDatum("2026-03-01T12:30:00Z"), (Datum{2026, 3, 1}));
    EXPECT_EQ(leseDatum("2024-02-29"), (Datum{2024, 2, 29}));
    for (const char* schlecht : {"März 2026", "", "2026-3-1", "2025-02-29", "2026-03-01T25:00", "2026-03-01x"})
        EXPECT_FALSE(leseDatum(schlecht).has_value()) << schlecht;
    EXPECT_EQ((Datum{2027, 3, 1}).alsText(), "2027-03-01");
    // An absolute month is year times 12 plus the month counted from zero, so 2027 * 12 + 2 is
    // March 2027. The day becomes the first.
    EXPECT_EQ(Datum::ausAbsolutemMonat(2027 * 12 + 2), (Datum{2027, 3, 1}));
}

TEST(LeseUri, adressen)
{
    auto u = leseUri("https://www.example.org/doku/a.pdf");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->schema, "https");
    EXPECT_EQ(u->host, "www.example.org");
    // An address without "//" and host is accepted when its scheme is followed by content.
    EXPECT_TRUE(leseUri("mailto:info@example.org"));
    // Refused are a missing or empty scheme, a scheme starting with a digit, an empty host, a
    // blank inside the host and the empty text.
    for (const char* schlecht : {"www.example.org", "https://", "http://ex ample.org", "://x", "1http://a.b", ""})
        EXPECT_FALSE(leseUri(schlecht).has_value()) << schlecht;
}

namespace {

Json reihenAlsJson(const Reihe& r)
{
    // Reihe hands out doubles, so 1 and 1.0 in the source document look the same in the dump.
    return Json(r.alle());
}

// The line lists of a model as JSON, to compare two models whole.
Json zeilenAlsJson(const PlanModell& m)
{
    const auto erloese = [](const GeteilteListe<ErloesPosition>& liste) {
        Json j = Json::array();
        for (const ErloesPosition& e : liste)
            j.push_back({e.name, e.ustSatz, reihenAlsJson(e.menge), reihenAlsJson(e.preis), e.zahlungsziel,
                         e.hatZahlungsziel, e.gruppe, reihenAlsJson(e.provision)});
        return j;
    };
    // The categories are flattened into one list with the category name first in each entry, so a
    // line moving to another category shows up as a difference.
    Json kosten = Json::array();
    for (const auto& [kategorie, liste] : m.kosten)
        for (const KostenPosition& k : liste)
            kosten.push_back(
                {kategorie, k.name, k.ustSatz, reihenAlsJson(k.betrag), k.zahlungsziel, k.gruppe});
    Json personal = Json::array();
    for (const PersonalPosition& p : m.personal)
        personal.push_back({p.name, p.sozialSatz, reihenAlsJson(p.anzahl), reihenAlsJson(p.gehalt)});
    Json eigenmittel = Json::array();
    for (const Zahlung& z : m.eigenmittel)
        eigenmittel.push_back({z.datum.jahr, z.datum.monat, z.betrag});
    Json privat = Json::array();
    for (const PrivatPosition& p : m.privatPositionen)
        privat.push_back({p.name, p.monatlich, p.inflation, p.ohneInflation});
    // nlohmann's JSON turns a list made of pairs that start with a text into an object, which
    // gives every list its name in the dump.
    return {{"eigenmittel", eigenmittel},
            {"privat", privat},
            {"erloese", erloese(m.erloese)},
            {"sonstigeErtraege", erloese(m.sonstigeErtraege)},
            {"wareneinkauf", erloese(m.wareneinkauf)},
            {"fremdleistungen", erloese(m.fremdleistungen)},
            {"kosten", kosten},
            {"personal", personal}};
}

} // namespace

// Reading an edited document with the model of the document before gives the model a fresh read
// gives, also where a line's reading depends on more than the line.
TEST(LesePlan, mitVorgaengerWieFrischGelesen)
{
    struct Fall
    {
        const char* name;
        std::function<void(Json&)> aendere;
    };
    // Several edits change lines they do not touch: new commission rates or another marker affect
    // revenue lines, a group's name reaches its sub-items, and removing the first line shifts the
    // index of those behind it. A comparison of single lines at equal indexes would miss these.
    const Fall faelle[] = {
        {"unverändert", [](Json&) {}},
        {"ein Preis", [](Json& d) { d["erloese"][1]["preis"][0] = 2.5; }},
        {"Provisionssätze", [](Json& d) { d["provision"]["satz"][0] = 0.2; }},
        {"Provisionskennung", [](Json& d) { d["provisionsKennung"] = "#"; }},
        {"1.0 statt 1", [](Json& d) { d["erloese"][0]["menge"][0] = 1.0; }},
        {"Unterposition dazu",
         [](Json& d) {
             d["wareneinkauf"][1]["unterpositionen"] = {{{"name", "Karton"}}};
         }},
        {"Gruppenname", [](Json& d) { d["wareneinkauf"][0]["name"] = "Getränke"; }},
        {"erste Zeile weg", [](Json& d) { d["wareneinkauf"].erase(0); }},
        {"Betrag einer Unterposition",
         [](Json& d) { d["kosten"]["kommunikation"][0]["unterpositionen"][0]["betrag"][0] = 60; }},
        {"Kategorie weg", [](Json& d) { d["kosten"].erase("raumkosten"); }},
        {"Gehalt", [](Json& d) { d["personal"][0]["gehalt"][1] = 600; }},
        {"sonstiger Ertrag", [](Json& d) { d["sonstigeErtraege"][0]["name"] = "Zinsen"; }},
        {"Eigenmittel",
         [](Json& d) {
             d["eigenmittel"].push_back({{"datum", "2026-06-01"}, {"betrag", 500}});
         }},
        {"Zeile angehängt",
         [](Json& d) {
             d["erloese"].push_back({{"name", "Torte"}, {"menge", {2}}});
         }},
        {"Privatposition", [](Json& d) { d["privat"]["positionen"][0]["monatlich"] = 77; }},
        {"Glied dazu", [](Json& d) { d["neu"] = 1; }},
    };
    const Json vorher = ladeVoll();
    // The model must come from exactly this document, since unchanged lines are taken over from it
    // without another read.
    const PlanModell vorherModell = lesePlan(vorher);
    for (const Fall& f : faelle) {
        Json neu = vorher;
        f.aendere(neu);
        // The read without a predecessor sets the expected result for both calls below.
        const std::string frisch = zeilenAlsJson(lesePlan(neu)).dump();
        EXPECT_EQ(zeilenAlsJson(lesePlan(neu, vorher, vorherModell)).dump(), frisch) << f.name;
        // Told where the documents differ, the same without comparing the rest.
        const JsonAenderung aenderung(neu, vorher);
        EXPECT_EQ(zeilenAlsJson(lesePlan(neu, vorher, vorherModell, &aenderung)).dump(), frisch) << f.name;
    }
    {
        Json neu = vorher;
        neu["erloese"][1]["preis"][0] = 2.5;
        // The difference is taken after the edit; built earlier it would report the documents as
        // equal.
        const JsonAenderung aenderung(neu, vorher);
        const PlanModell m = lesePlan(neu, vorher, vorherModell, &aenderung);
        EXPECT_TRUE(m.wareneinkauf.teiltMit(vorherModell.wareneinkauf)); // the whole list taken over
        EXPECT_TRUE(m.kosten[0].second.teiltMit(vorherModell.kosten[0].second));
        // The edited list is rebuilt, but its untouched first line still shares its series with
        // the old model.
        EXPECT_FALSE(m.erloese.teiltMit(vorherModell.erloese));
        EXPECT_TRUE(m.erloese[0].menge.teiltMit(vorherModell.erloese[0].menge));
    }

    // Without a JsonAenderung the reader has to find equal lines by comparing, and sharing works
    // down to the single series.
    Json neu = vorher;
    neu["erloese"][1]["preis"][0] = 2.5;
    const PlanModell m = lesePlan(neu, vorher, vorherModell);
    EXPECT_TRUE(m.erloese[0].menge.teiltMit(vorherModell.erloese[0].menge)); // taken over
    EXPECT_FALSE(m.erloese[1].preis.teiltMit(vorherModell.erloese[1].preis));
    // Entry 1 of the model is a sub-item, so the lines that came out of a group are shared too.
    EXPECT_TRUE(m.wareneinkauf[1].preis.teiltMit(vorherModell.wareneinkauf[1].preis));
}
