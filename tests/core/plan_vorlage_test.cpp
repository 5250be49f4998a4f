/*
 * Checks the plan documents that come from the bundled JSON assets: a new plan filled from the
 * template, the sample plan, and the translation of row names. Helpers walk the raw JSON, either
 * comparing keys with fixed sets or visiting each monthly series or name at any depth, so the
 * tests do not depend on the plan reader alone to notice a mistake. lesePlan is then run on the
 * same documents to show that they can also be read. The current language is global state shared
 * by the tests, and the one that switches it to English sets it back to German.
 */
#include "core/plan_vorlage.h"

#include "core/plan_export.h"
#include "core/plan_lesen.h"
#include "core/plan_speicher.h"
#include "core/sprache.h"
#include "core/uebersetzung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kwx {
namespace {

using Schluessel = std::set<std::string>;

const Schluessel zahlung{"datum", "betrag"};
// One set serves four lists: erloese, sonstigeErtraege, wareneinkauf and fremdleistungen. A key
// added here is therefore accepted in all of them.
const Schluessel erloesZeile{"name",         "provisionspflichtig", "ustSatz", "menge",     "preis",
                             "zahlungsziel", "provision",           "saison",  "steigerung"};
const Schluessel kostenZeile{"name", "ustSatz", "betrag", "zahlungsziel", "saison", "steigerung"};

// Every key the plan document knows, by object kind; anything else in an asset is a typo.
void pruefeSchluessel(const Json& objekt, const Schluessel& erlaubt, const std::string& pfad)
{
    // ASSERT_TRUE leaves only this helper, so the caller goes on with the next object. It also
    // requires the helper to return void.
    ASSERT_TRUE(objekt.is_object()) << pfad;
    for (const auto& [k, v] : objekt.items())
        EXPECT_TRUE(erlaubt.count(k)) << pfad << "." << k;
}

// Checks the rows of one list. The list itself must exist, because at() throws on a missing key
// and that fails the test.
void pruefeListe(const Json& dokument, const std::string& liste, const Schluessel& erlaubt,
                 bool unterpositionen)
{
    ASSERT_TRUE(dokument.at(liste).is_array()) << liste;
    // Only the copy for the outer rows gains the extra key. Sub-rows are checked against the plain
    // set, so a sub-row with its own unterpositionen is reported and nesting stops at one level.
    Schluessel mitUnter = erlaubt;
    if (unterpositionen) mitUnter.insert("unterpositionen");
    for (const Json& zeile : dokument.at(liste)) {
        pruefeSchluessel(zeile, mitUnter, liste);
        if (zeile.contains("unterpositionen"))
            for (const Json& unter : zeile["unterpositionen"])
                pruefeSchluessel(unter, erlaubt, liste + ".unterpositionen");
    }
}

void pruefeDokumentSchluessel(const Json& d)
{
    // This finds unknown keys, not missing ones. The at() calls further down are what make certain
    // parts mandatory.
    pruefeSchluessel(d,
                     {"name",
                      "startDate",
                      "years",
                      "ustPflicht",
                      "istVersteuerung",
                      "kapitalgesellschaft",
                      "kstSatz",
                      "kstAbsenkung",
                      "kstMonate",
                      "gewstPflicht",
                      "gewstMonate",
                      "gewstMesszahl",
                      "gewstHebesatz",
                      "gewstFreibetrag",
                      "habenzins",
                      "sollzins",
                      "forderungsverteilung",
                      "provisionsKennung",
                      "eigenmittel",
                      "gruenderzuschuss",
                      "foerdermittel",
                      "sonstigeEinzahlungen",
                      "sonstigeAuszahlungen",
                      "ratendarlehen",
                      "annuitaetendarlehen",
                      "erloese",
                      "sonstigeErtraege",
                      "wareneinkauf",
                      "fremdleistungen",
                      "provision",
                      "kosten",
                      "personal",
                      "investitionen",
                      "privat",
                      "soliSatz",
                      "ustQuartal",
                      "steuerbescheide",
                      "estSatz",
                      "privatUebernehmen",
                      "gzUeberschussEinlage",
                      "waehrung",
                      "liquiditaetsreserve",
                      "erlaeuterung",
                      "szenarien",
                      "szenarioRechner",
                      "plausibilitaetGeprueft",
                      "excelOhneCent"},
                     "");
    for (const char* liste :
         {"eigenmittel", "gruenderzuschuss", "sonstigeEinzahlungen", "sonstigeAuszahlungen"})
        pruefeListe(d, liste, zahlung, false);
    // The payments sit one level deeper here, under each grant's zahlungen, so the flat list check
    // does not fit and both levels are checked by hand.
    for (const Json& f : d.at("foerdermittel")) {
        pruefeSchluessel(f, {"name", "zahlungen"}, "foerdermittel");
        for (const Json& z : f.at("zahlungen"))
            pruefeSchluessel(z, zahlung, "foerdermittel.zahlungen");
    }
    pruefeListe(
        d, "ratendarlehen",
        {"auszahlung", "betrag", "zins", "tilgungsbeginn", "monatlich", "laufzeitMonate", "jaehrlich"},
        false);
    pruefeListe(d, "annuitaetendarlehen",
                {"auszahlung", "betrag", "zins", "beginn", "monatlich", "tilgungssatz", "jaehrlich", "rate",
                 "laufzeitMonate"},
                false);
    pruefeListe(d, "erloese", erloesZeile, false);
    pruefeListe(d, "sonstigeErtraege", erloesZeile, false);
    pruefeListe(d, "wareneinkauf", erloesZeile, true);
    pruefeListe(d, "fremdleistungen", erloesZeile, true);
    pruefeSchluessel(d.at("provision"), {"satz", "ustSatz", "zahlungsziel"}, "provision");
    // The kosten object takes the place of the document and each category the place of a list, so
    // category names are not restricted here. The template test pins them.
    for (const auto& [kategorie, liste] : d.at("kosten").items())
        pruefeListe(d.at("kosten"), kategorie, kostenZeile, true);
    pruefeListe(d, "personal", {"name", "sozialSatz", "anzahl", "gehalt", "saison", "steigerung"}, false);
    pruefeListe(d, "investitionen",
                {"name", "datum", "nettopreis", "afaJahre", "ustSatz", "gwg", "zahlungsziel"}, false);
    pruefeSchluessel(d.at("privat"), {"inflationAbJahr", "positionen", "sonstigeEntnahmen"}, "privat");
    pruefeListe(d.at("privat"), "positionen", {"name", "monatlich", "inflation", "art", "zeile", "sozial"},
                false);
}

// Calls `f` for every monthly series (a list under a series key) anywhere in the document.
template <typename F> void jedeReihe(const Json& wert, F&& f, const std::string& schluessel = {})
{
    // The key decides what a series is, since the array itself does not show it. A list under any
    // other key is searched for objects instead, and its elements are passed on without a key, so
    // an array directly inside a list is not taken for a series.
    static const Schluessel reihen{"menge", "preis", "betrag", "anzahl", "gehalt", "satz", "provision"};
    // Objects are tested first because provision can be either: the top-level object is descended
    // into to reach its satz series, while an array of that name in a row is itself a series.
    // Plain numbers, such as a single betrag, match neither branch and are skipped.
    if (wert.is_object()) {
        for (const auto& [k, v] : wert.items())
            jedeReihe(v, f, k);
    } else if (wert.is_array()) {
        if (reihen.count(schluessel))
            f(schluessel, wert);
        else
            for (const Json& e : wert)
                jedeReihe(e, f);
    }
}

// Every non-empty `name` below the top level.
void sammleNamen(const Json& wert, std::set<std::string>& namen, bool oben = true)
{
    // The flag oben is true only for the outermost call, which leaves out the plan's own name. The
    // set folds names used in several rows into one entry.
    if (wert.is_object()) {
        for (const auto& [k, v] : wert.items()) {
            if (k == "name" && v.is_string() && !oben && !v.get<std::string>().empty())
                namen.insert(v.get<std::string>());
            else
                sammleNamen(v, namen, false);
        }
    } else if (wert.is_array()) {
        for (const Json& e : wert)
            sammleNamen(e, namen, false);
    }
}

NeuerPlanAngaben angaben(int jahre, Datum start, bool ust = true, bool ist = true)
{
    NeuerPlanAngaben a;
    a.jahre = jahre;
    a.start = start;
    a.ustPflicht = ust;
    a.istVersteuerung = ist;
    a.name = "Bäckerei Korn";
    return a;
}

TEST(PlanVorlage, DreiJahresPlanAbMaerz2027)
{
    const Json vorlage = ladeAssetJson("assets/vorlage.json");
    // Compared again after the call to show that filling a plan leaves the loaded template
    // unchanged.
    const std::string vorher = vorlage.dump();
    const Json d = neuerPlanAusVorlage(vorlage, angaben(3, Datum{2027, 3, 1}));
    EXPECT_EQ(vorlage.dump(), vorher);

    EXPECT_EQ(d["startDate"], "2027-03-01");
    EXPECT_EQ(d["years"], 3);
    EXPECT_EQ(d["name"], "Bäckerei Korn");
    // One year after the start year: 2027 + 1.
    EXPECT_EQ(d["privat"]["inflationAbJahr"], 2028);
    EXPECT_EQ(d["kstAbsenkung"], true);
    EXPECT_EQ(d["privatUebernehmen"], false);
    // Counted so that the checks inside the lambda cannot pass merely because no series was found.
    int reihen = 0;
    jedeReihe(d, [&](const std::string& schluessel, const Json& reihe) {
        ++reihen;
        // 3 years * 12 months. A failed assertion ends only this lambda call, and the walk
        // continues with the next series.
        ASSERT_EQ(reihe.size(), 36u) << schluessel;
        for (const Json& w : reihe) {
            // The values must be stored as 0.0 and not as the integer 0. Comparing numbers alone
            // would not show the difference.
            EXPECT_TRUE(w.is_number_float()) << schluessel;
            EXPECT_EQ(w.get<double>(), schluessel == "satz" ? 0.15 : 0.0) << schluessel;
        }
    });
    EXPECT_GT(reihen, 100);
    EXPECT_EQ(d["provision"]["satz"].size(), 36u);
    // Not a series key, so the list is carried over as it stands and is not stretched to 36
    // entries.
    EXPECT_EQ(d["kstMonate"], vorlage["kstMonate"]);
    EXPECT_NO_THROW(lesePlan(d));
}

TEST(PlanVorlage, IstVersteuerungNurMitUmsatzsteuerpflicht)
{
    struct Fall
    {
        bool ust, ist, erwartet;
    };
    // The full truth table: istVersteuerung survives only when ustPflicht is set as well, so
    // {false, true} must end up false.
    const Fall faelle[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    const Json vorlage = ladeAssetJson("assets/vorlage.json");
    for (const Fall& f : faelle) {
        const Json d = neuerPlanAusVorlage(vorlage, angaben(5, Datum{2026, 12, 1}, f.ust, f.ist));
        EXPECT_EQ(d["ustPflicht"], f.ust);
        EXPECT_EQ(d["istVersteuerung"], f.erwartet) << f.ust << f.ist;
        EXPECT_EQ(d["startDate"], "2026-12-01");
    }
}

TEST(PlanVorlage, VorlageOhnePrivatObjektWirdAbgelehnt)
{
    Json vorlage = ladeAssetJson("assets/vorlage.json");
    // A privat of the wrong type and a missing one must both be refused with the same exception.
    vorlage["privat"] = Json::array();
    EXPECT_THROW(neuerPlanAusVorlage(vorlage, angaben(3, Datum{2027, 1, 1})), std::invalid_argument);
    vorlage.erase("privat");
    EXPECT_THROW(neuerPlanAusVorlage(vorlage, angaben(3, Datum{2027, 1, 1})), std::invalid_argument);
}

TEST(PlanVorlage, PasseVorlageAnErsetztNurReihenUnterIhrenSchluesseln)
{
    // menge, satz and gehalt hold arrays under series keys and are replaced. liste has an ordinary
    // key, [7] is an array inside a list, and preis is a plain number, so all three must stay.
    const Json wert = Json::parse(R"({"a": {"menge": [1, 2], "liste": [1, 2], "satz": [0.3],
        "zeilen": [{"gehalt": [5]}, [7]], "x": null}, "preis": 3})");
    const Json neu = passeVorlageAn(wert, std::nullopt, 2);
    // With a length of 2, the single satz entry 0.3 becomes two entries of 0.15, and the other
    // series become zeros. Comparing the dumped text also checks key order and the difference
    // between 0.0 and 0.
    EXPECT_EQ(neu.dump(), R"({"a":{"menge":[0.0,0.0],"liste":[1,2],"satz":[0.15,0.15],)"
                          R"("zeilen":[{"gehalt":[0.0,0.0]},[7]],"x":null},"preis":3})");
}

TEST(PlanVorlage, BeideAssetsSindLesbarePlanDokumente)
{
    for (const char* asset : {"assets/vorlage.json", "assets/musterdaten.json"}) {
        // Messages from the helpers name only the path within the document, so the trace adds
        // which asset failed.
        SCOPED_TRACE(asset);
        const Json d = ladeAssetJson(asset);
        pruefeDokumentSchluessel(d);
        EXPECT_NO_THROW(lesePlan(d));
    }
}

TEST(PlanVorlage, VorlageHatFesteZeilenInJederListe)
{
    const Json d = ladeAssetJson("assets/vorlage.json");
    for (const char* liste : {"erloese", "sonstigeErtraege", "wareneinkauf", "fremdleistungen", "personal",
                              "ratendarlehen", "annuitaetendarlehen", "investitionen"})
        EXPECT_GE(d[liste].size(), 3u) << liste;
    // A vector and not a set, because the order of the categories is checked along with their
    // names.
    std::vector<std::string> kategorien;
    for (const auto& [k, v] : d["kosten"].items()) {
        kategorien.push_back(k);
        EXPECT_GE(v.size(), 2u) << k;
    }
    EXPECT_EQ(kategorien,
              (std::vector<std::string>{"raumkosten", "fahrzeugkosten", "kommunikation", "versicherungen",
                                        "reparatur", "warenabgabe", "sonstigeKosten"}));
    // Free slots and rows: no loan paid out, no investment dated, no erloese line with its own commission
    // series (the migration gives each one a series of the plan's length).
    for (const char* liste : {"ratendarlehen", "annuitaetendarlehen", "investitionen"})
        for (const Json& e : d[liste])
            EXPECT_TRUE(e.value("auszahlung", Json()).is_null() && e.value("datum", Json()).is_null())
                << liste;
    // A commission series of its own would be a provision key in the row, so the key must be
    // absent altogether, not just null or empty.
    for (const Json& e : d["erloese"])
        EXPECT_FALSE(e.contains("provision"));
    // Personal items sit in the rows of the personal-costs groups.
    const std::vector<std::pair<int, int>> gruppen{{10, 19}, {22, 31}, {33, 38},
                                                   {41, 42}, {45, 48}, {51, 53}};
    for (const Json& p : d["privat"]["positionen"]) {
        const int zeile = p["zeile"].get<int>();
        // Both ends of a group count as inside. Rows between groups, such as 20, 21 or 32, belong
        // to none and fail.
        bool inGruppe = false;
        for (const auto& [von, bis] : gruppen)
            inGruppe = inGruppe || (zeile >= von && zeile <= bis);
        EXPECT_TRUE(inGruppe) << zeile;
        // Holds in both directions: rows from 51 on must be income, and no row above them may be.
        EXPECT_EQ(p["art"] == "einnahme", zeile >= 51) << zeile;
        if (zeile == 48) {
            EXPECT_EQ(p["inflation"], 0.0);
        }
    }
}

TEST(PlanVorlage, NamenDerAssetsHabenZehnUebersetzungen)
{
    // The table is read from the source asset folder, whereas the names come through the asset
    // loader. A name added to either asset needs its entry in this file.
    const Json tabelle =
        ladeJsonObjektDatei(std::filesystem::path(KWX_ASSETS_QUELLE) / "uebersetzungen_app.json");
    std::set<std::string> namen;
    sammleNamen(ladeAssetJson("assets/vorlage.json"), namen);
    sammleNamen(ladeAssetJson("assets/musterdaten.json"), namen);
    // Guards against an empty or nearly empty set, for which the loop below would prove little.
    EXPECT_GT(namen.size(), 50u);
    for (const std::string& name : namen) {
        // Must stop the test on failure: the table is const, and operator[] on a const JSON object
        // must not be used with a missing key.
        ASSERT_TRUE(tabelle.contains(name)) << name;
        ASSERT_EQ(tabelle[name].size(), 10u) << name;
        for (const Json& t : tabelle[name])
            EXPECT_FALSE(t.get<std::string>().empty()) << name;
    }
}

TEST(PlanVorlage, MusterplanHatVolleReihenUndDenMusterNamen)
{
    const Json d = musterplanDokument();
    EXPECT_EQ(d["name"], "Café Lindenblüte (Muster)");
    // The length comes from the sample's own years value, so changing that value means resizing
    // each of its series.
    const std::size_t monate = d["years"].get<std::size_t>() * 12;
    jedeReihe(d, [&](const std::string& schluessel, const Json& reihe) {
        EXPECT_EQ(reihe.size(), monate) << schluessel;
    });
    // A sole trader with the start-up grant and personal costs taken over: every area is in use.
    EXPECT_FALSE(d["kapitalgesellschaft"].get<bool>());
    EXPECT_TRUE(d["privatUebernehmen"].get<bool>());
    for (const char* liste :
         {"eigenmittel", "gruenderzuschuss", "sonstigeAuszahlungen", "erloese", "sonstigeErtraege",
          "wareneinkauf", "fremdleistungen", "personal", "investitionen"})
        EXPECT_FALSE(d[liste].empty()) << liste;
    // A second call must yield the same text, so the sample does not vary from one call to the
    // next.
    EXPECT_EQ(musterplanDokument().dump(), d.dump());
}

TEST(PlanVorlage, LokalisierenUnterDeutschAendertNichts)
{
    Json d = ladeAssetJson("assets/musterdaten.json");
    const std::string vorher = d.dump();
    // Relies on German being the current language, which is why the English test below has to
    // restore it.
    lokalisiereVorlagenNamen(d);
    EXPECT_EQ(d.dump(), vorher);
}

TEST(PlanVorlage, UnterEnglischWerdenNamenInJederTiefeUebersetzt)
{
    // The translations have to be loaded before the language is switched, or there would be no
    // English names to look up.
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE);
    // Unlike sammleNamen, the translation includes the top-level name. The other entries must stay
    // as they are: a name without a translation, an empty name, a number under name, and the text
    // Miete in a list, where no name key marks it.
    Json d = Json::parse(R"({"name": "Miete", "kosten": {"raumkosten": [{"name": "Miete"},
        {"name": "Eigener Name"}, {"name": ""}]}, "privat": {"positionen": [{"name": "Kindergeld"}]},
        "x": {"name": 3}, "y": ["Miete"]})");
    setzeAktuelleSprache(Sprache::en);
    lokalisiereVorlagenNamen(d);
    // Reset before the comparison, so that even a failed check leaves German set for later tests.
    setzeAktuelleSprache(Sprache::de);
    EXPECT_EQ(d.dump(), R"({"name":"Rent","kosten":{"raumkosten":[{"name":"Rent"},{"name":"Eigener Name"},)"
                        R"({"name":""}]},"privat":{"positionen":[{"name":"Child benefit"}]},"x":{"name":3},)"
                        R"("y":["Miete"]})");
}

TEST(PlanVorlage, FehlendesAssetWirftLaufzeitfehler)
{
    EXPECT_THROW(ladeAssetJson("assets/gibt_es_nicht.json"), std::runtime_error);
    const auto pfad = std::filesystem::temp_directory_path() / "kwx_vorlage_liste.json";
    // Three ways to be unusable: valid JSON that is not an object, a string with broken UTF-8 (C3
    // opens a two-byte character, but 28 cannot continue it), and text that ends too early.
    for (const std::string inhalt : {"[1]", "{\"a\": \"\xC3\x28\"}", "{"}) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before it is read. Binary mode keeps the bytes exactly as given.
        std::ofstream(pfad, std::ios::binary) << inhalt;
        EXPECT_THROW(ladeJsonObjektDatei(pfad), std::runtime_error) << inhalt;
    }
    std::filesystem::remove(pfad);
}

} // namespace
} // namespace kwx
