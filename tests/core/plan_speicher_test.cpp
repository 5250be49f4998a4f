/*
 * Exercises a plan store through edits, undo, redo, duplication, deletion, language switches and
 * failing writes. Tests compare the document in memory, the text last written and the number of
 * listener calls. The store runs on an in-memory map, on real file storage in a test folder, or on
 * the map again with writes moved to a background thread behind a barrier. Counters are set back
 * before the part under test, so the expected numbers count from there. Two further groups check
 * the deep copy of JSON and the comparison of JSON by its text.
 */
#include "core/plan_speicher.h"

#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/sprache.h"
#include "core/uebersetzung.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace kwx {
namespace {

// The stream is not checked here: a missing fixture gives an empty input, and parsing that throws,
// which fails the calling test.
Json ladeFixture(const char* name)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/core/daten/speicher/" + name);
    return Json::parse(datei);
}

// Plan files in memory, with failures on demand.
struct Dateien
{
    std::map<std::string, std::string> inhalt; // plan id -> text written last
    // Counts successful writes only, because a refused write returns before the increment.
    int geschrieben = 0;
    std::set<std::string> scheitertBeim; // plan ids whose writes fail
    bool neueScheitern = false;          // writes of ids not yet stored fail
    bool loeschenScheitert = false;
    std::vector<std::string> protokoll;
    // Raised before use, so the first id is "id1". A fixture's own plan takes that one and the
    // next new plan would get "id2".
    int naechsteId = 0;

    // The closures capture this object's address, so it must neither move nor die before the store
    // that uses them. The fixtures ensure that by declaring it ahead of the store.
    PlanDateiZugriff zugriff()
    {
        PlanDateiZugriff z;
        z.speichere = [this](const std::string& id, const Json& dokument) -> std::optional<std::string> {
            // The refusal comes before the map is touched, so a failed write leaves the previous
            // text in place, as tests that read the file afterwards expect.
            if (scheitertBeim.count(id) || (neueScheitern && !inhalt.count(id))) return "Datenträger voll";
            // Kept as text rather than as a JSON object, so that key order and number form can be
            // checked as they were written.
            inhalt[id] = dokument.dump();
            ++geschrieben;
            return std::nullopt;
        };
        z.loesche = [this](const std::string& id) -> std::optional<std::string> {
            // A refused delete leaves the stored text alone, so the plan can still be deleted on a
            // second try.
            if (loeschenScheitert) return "Zugriff verweigert";
            inhalt.erase(id);
            return std::nullopt;
        };
        z.neuePlanId = [this] { return "id" + std::to_string(++naechsteId); };
        z.protokolliere = [this](std::string_view meldung, std::string_view detail) {
            protokoll.push_back(std::string(meldung) + " · " + std::string(detail));
        };
        return z;
    }
};

// Here each save runs on the calling thread, so the map can be read straight after an edit without
// waiting.
class PlanSpeicherTest : public ::testing::Test
{
  protected:
    Dateien dateien;
    // Initialised from the member above, which therefore has to be declared first; it is also
    // destroyed after the store.
    PlanSpeicher speicher{dateien.zugriff()};
    int meldungen = 0;
    std::string id;

    void SetUp() override
    {
        // Expected texts such as "(Kopie)" are German, so the language is fixed before the first
        // plan is built.
        setzeAktuelleSprache(Sprache::de);
        speicher.fuegeZuhoererHinzu([this] { ++meldungen; });
        id = speicher.fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
        // Adding the plan has already told the listener and written once; both counters go back to
        // zero so that tests count only their own steps.
        meldungen = 0;
        dateien.geschrieben = 0;
    }
    // The language is global state. Tests that switch it would otherwise pass it on to whichever
    // runs next.
    void TearDown() override { setzeAktuelleSprache(Sprache::de); }

    // Returns a copy, so a result already taken does not follow later edits.
    Json dokument() { return speicher.planMitId(id)->dokument(); }
    void setze(const char* schluessel, Json wert)
    {
        // Captures the value by reference, which holds because the edit has run by the time the
        // call returns. Each call that changes the document's text adds one undo step.
        speicher.aktualisierePlan(id, [&](Json& d) { d[schluessel] = wert; });
    }
    // Throws if nothing is stored under the id, so a test cannot mistake a missing file for an
    // empty one.
    Json datei() { return Json::parse(dateien.inhalt.at(id)); }
};

// With a limit of thirty steps, the 31st edit pushes out the oldest entry, the state without
// `zaehler`. Thirty undos then lead from 31 back to 1.
TEST_F(PlanSpeicherTest, EinunddreissigAenderungenLassenDreissigSchritteZurueck)
{
    for (int i = 1; i <= 31; ++i)
        setze("zaehler", i);
    EXPECT_EQ(dateien.geschrieben, 31);
    int schritte = 0;
    while (speicher.kannRueckgaengig(id)) {
        speicher.rueckgaengig(id);
        ++schritte;
    }
    EXPECT_EQ(schritte, 30);
    // The state before the first change is gone for good.
    EXPECT_EQ(dokument()["zaehler"], 1);
    // Undo writes as well, so the file has followed all the way down to 1.
    EXPECT_EQ(datei()["zaehler"], 1);
}

// Edits copy into documents the undo history dropped, and a new plan's model takes over the lines
// the edit left alone: neither may show in the history, the file or the model.
TEST_F(PlanSpeicherTest, VieleAenderungenHaltenVerlaufDateiUndModellRichtig)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/core/daten/plan_voll.json");
    const std::string voll = speicher.fuegePlanHinzu(Json::parse(ein))->planId();
    // Looks the plan up anew on each call, so the same closure reads the price after every edit
    // and every undo.
    const auto preis = [&] { return speicher.planMitId(voll)->dokument()["erloese"][1]["preis"][0]; };
    for (int i = 1; i <= 40; ++i) {
        const PlanPtr vorher = speicher.planMitId(voll);
        // Asks for the model before the edit, so that there is one from which the new plan can
        // take over untouched lines.
        vorher->modell();
        speicher.aktualisierePlan(voll, [i](Json& d) {
            // Edit 1 gives price 1.5 and the list [1], edit 2 gives 2.5 and [2, 2], edit 3 gives
            // 3.5 and an empty object, edit 4 gives 4.5 and four fours.
            d["erloese"][1]["preis"][0] = i + 0.5;
            // The shape changes between edits, so the reused documents never fit exactly.
            d["liste"] = i % 3 ? Json(std::vector<int>(static_cast<std::size_t>(i), i)) : Json::object();
        });
        const PlanPtr neu = speicher.planMitId(voll);
        EXPECT_EQ(Json::parse(dateien.inhalt.at(voll)), neu->dokument());
        const PlanModell& modell = neu->modell();
        EXPECT_EQ(modell.erloese[1].preis[0], i + 0.5);
        EXPECT_TRUE(modell.erloese[0].preis.teiltMit(vorher->modell().erloese[0].preis));
    }
    // Runs for i from 40 down to 11, thirty undos. Before each one the document must be exactly as
    // edit i left it; a reused document that still belonged to the history would show a wrong
    // price or list.
    for (int i = 40; i > 10; --i) {
        ASSERT_EQ(preis(), i + 0.5);
        // An object stands in every third state and is empty, hence size 0; the other lists hold i
        // entries.
        EXPECT_EQ(speicher.planMitId(voll)->dokument()["liste"].size(),
                  i % 3 ? static_cast<std::size_t>(i) : 0u);
        speicher.rueckgaengig(voll);
    }
    EXPECT_FALSE(speicher.kannRueckgaengig(voll));
    // The last undo, at i = 11, restores the state of edit 10. Edits 1 to 9 and the original are
    // beyond the limit.
    EXPECT_EQ(preis(), 10.5);
}

// The steps after an edit may change more than the edit did (the grant of a corporation moves into
// the funding list, a new plan length fills every seasonal line); the new model reads all of it.
TEST_F(PlanSpeicherTest, ModellZeigtAuchWasDieSchritteNachDerAenderungAendern)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/core/daten/plan_voll.json");
    Json plan = Json::parse(ein);
    // Four years of prices, plan year 2 at 7.5; the plan runs three.
    std::vector<double> preise(48, 3.5);
    std::fill(preise.begin() + 12, preise.begin() + 24, 7.5);
    plan["erloese"][0]["saison"] = 2;
    plan["erloese"][0]["menge"] = std::vector<double>(48, 1.0);
    plan["erloese"][0]["preis"] = preise;
    const std::string voll = speicher.fuegePlanHinzu(std::move(plan))->planId();
    // The starting point for the checks below: with one entry beforehand, index 1 can only be the
    // grant that was moved in.
    ASSERT_EQ(speicher.planMitId(voll)->modell().foerdermittel.size(), 1u);

    speicher.aktualisierePlan(voll, [](Json& d) { d["kapitalgesellschaft"] = true; });
    // The model is read only before the next edit, while the store still holds the plan it came
    // from.
    const PlanModell& gmbh = speicher.planMitId(voll)->modell();
    EXPECT_TRUE(gmbh.gruenderzuschuss.empty());
    ASSERT_EQ(gmbh.foerdermittel.size(), 2u);
    EXPECT_EQ(gmbh.foerdermittel[1].zahlungen[0].betrag, 1500);

    // Months count from 0, so index 36 is the first month of year 4. It lies past the three
    // planned years and still has the price set above.
    EXPECT_EQ(speicher.planMitId(voll)->modell().erloese[0].preis[36], 3.5);
    // The edit itself touches only the length. The prices of year 4 change in a later step, so a
    // model that reused the revenue line as untouched would still show 3.5.
    speicher.aktualisierePlan(voll, [](Json& d) { d["years"] = 4; });
    const PlanPtr laenger = speicher.planMitId(voll);
    EXPECT_EQ(laenger->dokument()["erloese"][0]["preis"][36], 7.5); // filled from plan year 2
    EXPECT_EQ(laenger->modell().erloese[0].preis[36], 7.5);
}

// The two edits and one undo leave the plan at 1 with one step back and one step forward. An edit
// that changes nothing must keep both, yet still produce a new plan object, one message and one
// write.
TEST_F(PlanSpeicherTest, BearbeitungOhneAenderungBautNeuMeldetUndSpeichertOhneVerlauf)
{
    setze("zaehler", 1);
    setze("zaehler", 2);
    speicher.rueckgaengig(id);
    const PlanPtr vorher = speicher.planMitId(id);
    meldungen = 0;
    dateien.geschrieben = 0;

    const PlanPtr neu = speicher.aktualisierePlan(id, [](Json&) {});
    EXPECT_NE(neu, vorher);
    EXPECT_EQ(speicher.planMitId(id), neu);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(dateien.geschrieben, 1);
    // A recorded edit would have emptied the redo list, so a remaining redo step shows that
    // nothing entered the history.
    ASSERT_TRUE(speicher.kannWiederherstellen(id));
    speicher.rueckgaengig(id);
    EXPECT_FALSE(speicher.kannRueckgaengig(id)); // still exactly the one entry from before
    // Two redos lead from the original state over 1 to 2, the end of the chain, after which no
    // step forward is left.
    speicher.wiederherstellen(id);
    speicher.wiederherstellen(id);
    EXPECT_EQ(dokument()["zaehler"], 2);
    EXPECT_FALSE(speicher.kannWiederherstellen(id));
}

TEST_F(PlanSpeicherTest, EchteAenderungNachRueckgaengigLeertWiederherstellen)
{
    setze("zaehler", 1);
    speicher.rueckgaengig(id);
    ASSERT_TRUE(speicher.kannWiederherstellen(id));
    // A value other than the undone 1 starts a new branch; the old step forward no longer fits and
    // has to go.
    setze("zaehler", 5);
    EXPECT_FALSE(speicher.kannWiederherstellen(id));
    EXPECT_TRUE(speicher.kannRueckgaengig(id));
}

// Whether an edit counts as a change is decided by the JSON text, not by value: 1 and 1.0 are
// equal as numbers but are written differently.
TEST_F(PlanSpeicherTest, NurDieSchluesselreihenfolgeOderGanzzahlGegenKommaZaehltAlsAenderung)
{
    setze("zahl", 1);
    // Empties the history, so that a step found afterwards can only come from the next edit.
    speicher.vergissVerlauf(id);
    setze("zahl", 1.0);
    EXPECT_TRUE(speicher.kannRueckgaengig(id));

    speicher.vergissVerlauf(id);
    speicher.aktualisierePlan(id, [](Json& d) {
        // Taking the key out and putting it back moves it to the end. The values stay the same and
        // only the order differs.
        Json name = d["name"];
        d.erase("name");
        d["name"] = name;
    });
    EXPECT_TRUE(speicher.kannRueckgaengig(id));
}

TEST_F(PlanSpeicherTest, RueckgaengigUndWiederherstellenSchreibenDieDatei)
{
    EXPECT_FALSE(speicher.kannRueckgaengig(id));
    speicher.rueckgaengig(id); // nothing to undo: nobody is told, nothing is written
    speicher.wiederherstellen(id);
    EXPECT_EQ(meldungen, 0);
    EXPECT_EQ(dateien.geschrieben, 0);

    setze("name", "Neu");
    speicher.rueckgaengig(id);
    EXPECT_EQ(datei()["name"], "Café Lindner");
    EXPECT_EQ(dokument()["name"], "Café Lindner");
    speicher.wiederherstellen(id);
    EXPECT_EQ(datei()["name"], "Neu");
    // One write each for the edit, the undo and the redo; the same three steps account for the
    // three messages.
    EXPECT_EQ(dateien.geschrieben, 3);
    EXPECT_EQ(meldungen, 3);

    // Unknown and empty ids are harmless in the history calls and the lookup: the answers are
    // false or null, and no listener is told. Editing or duplicating an unknown plan throws
    // instead.
    for (const char* unbekannt : {"gibt-es-nicht", ""}) {
        EXPECT_FALSE(speicher.kannRueckgaengig(unbekannt));
        EXPECT_FALSE(speicher.kannWiederherstellen(unbekannt));
        speicher.rueckgaengig(unbekannt);
        speicher.wiederherstellen(unbekannt);
        speicher.vergissVerlauf(unbekannt);
        EXPECT_EQ(speicher.planMitId(unbekannt), nullptr);
    }
    EXPECT_EQ(meldungen, 3);
}

// Replacing a plan saves it and tells the listeners once but adds no undo step. An undo afterwards
// therefore skips the replaced state and goes back to the one before the last recorded edit.
TEST_F(PlanSpeicherTest, SetzePlanErsetztOhneVerlauf)
{
    setze("zaehler", 1);
    Json ersatz = ladeFixture("plan_klein.json");
    ersatz["name"] = "Importiert";
    meldungen = 0;
    dateien.geschrieben = 0;
    EXPECT_EQ(speicher.setzePlan(id, ersatz)->planName(), "Importiert");
    EXPECT_EQ(datei()["name"], "Importiert");
    EXPECT_TRUE(datei().contains("foerdermittel")); // saved after the migrations
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(dateien.geschrieben, 1);
    speicher.rueckgaengig(id); // the history still holds the state before `zaehler`
    EXPECT_FALSE(dokument().contains("zaehler"));
    EXPECT_EQ(dokument()["name"], "Café Lindner");

    // An id the store does not know yet is accepted too, and the plan is filed under it.
    EXPECT_EQ(speicher.setzePlan("neu", ersatz)->planId(), "neu");
    EXPECT_NE(speicher.planMitId("neu"), nullptr);
}

TEST_F(PlanSpeicherTest, FehlgeschlageneBearbeitungAendertNichts)
{
    setze("zaehler", 1);
    const PlanPtr vorher = speicher.planMitId(id);
    meldungen = 0;
    dateien.geschrieben = 0;
    // The callback has already written 2 when it throws. The store must still return the very same
    // plan object as before, so the half-finished edit may not reach it.
    EXPECT_THROW(speicher.aktualisierePlan(id,
                                           [](Json& d) {
                                               d["zaehler"] = 2;
                                               throw std::runtime_error("abgebrochen");
                                           }),
                 std::runtime_error);
    // A document the migrations reject is refused before the history moves.
    EXPECT_THROW(setze("years", "drei"), std::exception);
    EXPECT_EQ(speicher.planMitId(id), vorher);
    EXPECT_EQ(meldungen, 0);
    EXPECT_EQ(dateien.geschrieben, 0);
    // One undo uses up the history, which shows that neither of the two failed edits left an
    // entry.
    speicher.rueckgaengig(id);
    EXPECT_FALSE(speicher.kannRueckgaengig(id));
    EXPECT_FALSE(dokument().contains("zaehler"));

    EXPECT_THROW(speicher.aktualisierePlan("unbekannt", [](Json&) {}), std::out_of_range);
    EXPECT_THROW(speicher.dupliziere("unbekannt"), std::out_of_range);
}

TEST_F(PlanSpeicherTest, SpeicherfehlerBleibtBisDieserPlanGespeichertIst)
{
    const std::string andere = speicher.fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
    // Only this plan's writes fail; the second plan keeps saving, so the two error states can be
    // told apart.
    dateien.scheitertBeim.insert(id);
    meldungen = 0;

    setze("name", "Ungespeichert");
    EXPECT_EQ(dokument()["name"], "Ungespeichert"); // kept in memory
    EXPECT_EQ(datei()["name"], "Café Lindner");
    EXPECT_EQ(speicher.speicherFehler(), "Datenträger voll");
    EXPECT_EQ(speicher.speicherFehlerVon(id), "Datenträger voll");
    EXPECT_EQ(meldungen, 2); // the change, then the failure
    ASSERT_EQ(dateien.protokoll.size(), 1u);
    EXPECT_EQ(dateien.protokoll[0], "Plan konnte nicht gespeichert werden · Datenträger voll");

    // Another plan's save does not make this one saved.
    speicher.aktualisierePlan(andere, [](Json& d) { d["name"] = "Andere"; });
    EXPECT_EQ(speicher.speicherFehler(), "Datenträger voll");
    EXPECT_EQ(speicher.speicherFehlerVon(andere), std::nullopt);

    dateien.scheitertBeim.clear();
    meldungen = 0;
    // An edit without a change is enough to retry, because it writes the whole document again,
    // including the name that failed before.
    speicher.aktualisierePlan(id, [](Json&) {});
    EXPECT_EQ(speicher.speicherFehler(), std::nullopt);
    EXPECT_EQ(datei()["name"], "Ungespeichert");
    EXPECT_EQ(meldungen, 2); // the rebuild, then the cleared failure
}

TEST_F(PlanSpeicherTest, NeuerPlanOhneDateiWirdNichtAufgenommen)
{
    dateien.neueScheitern = true;
    // Unlike a failed save of an existing plan, which keeps the change in memory, a new plan
    // without a file is refused entirely and the caller gets an exception.
    EXPECT_THROW(speicher.fuegePlanHinzu(ladeFixture("plan_klein.json")), PlanDateiFehler);
    EXPECT_EQ(speicher.sichtbarePlaene().size(), 1u);
    // The plan from set-up holds "id1", so "id2" is the id the refused plan would have had.
    EXPECT_EQ(speicher.planMitId("id2"), nullptr);
    EXPECT_EQ(speicher.speicherFehler(), std::nullopt); // nothing unsaved is left in memory
    ASSERT_EQ(dateien.protokoll.size(), 1u);
    EXPECT_EQ(dateien.protokoll[0], "Neuer Plan konnte nicht gespeichert werden · Datenträger voll");
}

TEST_F(PlanSpeicherTest, DupliziereHaengtZusatzAn)
{
    setze("zaehler", 1);
    const PlanPtr kopie = speicher.dupliziere(id);
    EXPECT_NE(kopie->planId(), id);
    EXPECT_EQ(kopie->planName(), "Café Lindner (Kopie)");
    EXPECT_EQ(kopie->dokument()["zaehler"], 1);
    // The copy takes the content, `zaehler` included, but starts with an empty history of its own.
    EXPECT_FALSE(speicher.kannRueckgaengig(kopie->planId()));
    EXPECT_EQ(dokument()["name"], "Café Lindner");
    EXPECT_EQ(Json::parse(dateien.inhalt.at(kopie->planId()))["name"], "Café Lindner (Kopie)");

    EXPECT_EQ(speicher.dupliziere(id, "vor Kürzung")->planName(), "Café Lindner (vor Kürzung)");
    // Without a name, "Plan" takes its place, and the suffix is added to that.
    speicher.aktualisierePlan(id, [](Json& d) { d.erase("name"); });
    EXPECT_EQ(speicher.dupliziere(id)->planName(), "Plan (Kopie)");
}

TEST_F(PlanSpeicherTest, DupliziereUnterEnglischNimmtDieUebersetzung)
{
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE);
    setzeAktuelleSprache(Sprache::en);
    // Only the suffix follows the language; the name the user gave stays as it is.
    EXPECT_EQ(speicher.dupliziere(id)->planName(), "Café Lindner (Copy)");
}

TEST_F(PlanSpeicherTest, LoeschenEntferntPlanDateiUndVerlauf)
{
    // Gives the plan an undo step, so that the checks on the history below have something to keep
    // and then to lose.
    setze("zaehler", 1);
    dateien.loeschenScheitert = true;
    // The file goes first: if it cannot be removed, the plan and its history must stay, or the
    // plan would come back at the next load.
    EXPECT_THROW(speicher.loeschePlan(id), PlanDateiFehler);
    EXPECT_NE(speicher.planMitId(id), nullptr);
    EXPECT_TRUE(speicher.kannRueckgaengig(id));

    dateien.loeschenScheitert = false;
    meldungen = 0;
    speicher.loeschePlan(id);
    EXPECT_EQ(speicher.planMitId(id), nullptr);
    EXPECT_FALSE(speicher.kannRueckgaengig(id));
    EXPECT_FALSE(dateien.inhalt.count(id));
    EXPECT_EQ(meldungen, 1);
}

TEST_F(PlanSpeicherTest, SichtbarePlaeneNachNamenOhneGrossKlein)
{
    for (const char* name : {"gamma", "Äpfel", "alpha", "zebra", "Beta"}) {
        Json d = ladeFixture("plan_klein.json");
        d["name"] = name;
        speicher.fuegePlanHinzu(d);
    }
    std::vector<std::string> namen;
    for (const PlanPtr& p : speicher.sichtbarePlaene())
        namen.push_back(p->planName());
    // Compared in lower case, "beta" falls between "alpha" and "café lindner". "Äpfel" comes last
    // because its first letter is encoded in UTF-8 with bytes above those of "z"; the order is not
    // that of a dictionary.
    const std::vector<std::string> erwartet = {"alpha", "Beta", "Café Lindner", "gamma", "zebra", "Äpfel"};
    EXPECT_EQ(namen, erwartet);
}

TEST_F(PlanSpeicherTest, NameOhneTextBrichtDieListeNicht)
{
    // A hand-edited plan file arrives through the start-up load.
    Json d = ladeFixture("plan_klein.json");
    d["name"] = 42;
    // Replaces the whole set, so the plan from set-up is gone and exactly these two remain.
    speicher.ersetzePlaene({{"a", ladeFixture("plan_klein.json")}, {"b", d}});
    const auto plaene = speicher.sichtbarePlaene();
    ASSERT_EQ(plaene.size(), 2u);
    EXPECT_EQ(plaene[0]->planId(), "a"); // "café lindner" before "plan"
    EXPECT_EQ(plaene[1]->planId(), "b");
}

// After a switch the lookup returns a new plan object over the same shared document. Nothing the
// user entered has changed, so the history stays and no file is written.
TEST_F(PlanSpeicherTest, SprachwechselBautPlaeneNeuOhneVerlaufUndDatei)
{
    setze("zaehler", 1);
    const PlanPtr vorher = speicher.planMitId(id);
    EXPECT_EQ(speicher.planMitId(id), vorher); // same language: same object
    dateien.geschrieben = 0;
    setzeAktuelleSprache(Sprache::fr);
    const PlanPtr nachher = speicher.planMitId(id);
    EXPECT_NE(nachher, vorher);
    EXPECT_EQ(nachher->geteiltesDokument(), vorher->geteiltesDokument());
    EXPECT_TRUE(speicher.kannRueckgaengig(id));
    EXPECT_EQ(dateien.geschrieben, 0);
}

// Once the history is full, the next edit starts from a copy made beforehand. A language switch
// localises the document in place after that copy was made: the edit must see the new names.
TEST_F(PlanSpeicherTest, VorbereiteteKopieFolgtDemSprachwechsel)
{
    // A table with a single entry: the German word is the key, followed by its English and French
    // forms. Every other asset is reported as absent.
    ladeUebersetzungen([](std::string_view asset) -> std::optional<std::string> {
        if (asset == "assets/uebersetzungen_app.json") return R"({"Beratung": ["Consulting", "Conseil"]})";
        return std::nullopt;
    });
    speicher.vorlagen().push_back(Json::parse(R"({"erloese":[{"name":"Beratung"}]})"));
    Json plan = ladeFixture("plan_klein.json");
    plan["erloese"] = Json::parse(R"([{"name":"Beratung"}])");
    const std::string beratung = speicher.fuegePlanHinzu(plan)->planId();
    // Copies the line's name as the edit sees it into a field of its own, which reveals which
    // document the edit started from.
    const auto name = [&](Json& d) { d["gelesen"] = d["erloese"][0]["name"]; };
    // Thirty-five edits are more than the thirty steps kept, so the history is full and copies are
    // being prepared by the end of the loop.
    for (int i = 1; i <= 35; ++i)
        speicher.aktualisierePlan(beratung, [&](Json& d) {
            d["zaehler"] = i;
            name(d);
        });
    EXPECT_EQ(speicher.planMitId(beratung)->dokument()["gelesen"], "Beratung");

    setzeAktuelleSprache(Sprache::en);
    ASSERT_EQ(speicher.planMitId(beratung)->dokument()["erloese"][0]["name"], "Consulting");
    // An edit that began from the copy made before the switch would record "Beratung" here,
    // although the plan itself already shows "Consulting".
    speicher.aktualisierePlan(beratung, name);
    EXPECT_EQ(speicher.planMitId(beratung)->dokument()["gelesen"], "Consulting");

    // Undo brings back a document that has to be localised in place too.
    speicher.rueckgaengig(beratung);
    speicher.aktualisierePlan(beratung, name);
    EXPECT_EQ(speicher.planMitId(beratung)->dokument()["gelesen"], "Consulting");
    // Clears the table again, so that later tests do not find this one translation still loaded.
    ladeUebersetzungen([](std::string_view) -> std::optional<std::string> { return std::nullopt; });
}

TEST_F(PlanSpeicherTest, ZuhoererDerWaehrendDerMeldungGehtWirdNichtMehrGerufen)
{
    int zweiter = 0;
    // The first listener needs this number before the second is registered, so it captures the
    // variable and reads the real value only when called.
    int zweiterNummer = -1;
    // The first change runs this listener, which removes the second and adds a third. Neither may
    // be called in that same round, so the counter stays at 0.
    const int ersterNummer = speicher.fuegeZuhoererHinzu([&] {
        speicher.entferneZuhoerer(zweiterNummer); // its screen was dropped by this rebuild
        speicher.fuegeZuhoererHinzu([&] { ++zweiter; });
    });
    zweiterNummer = speicher.fuegeZuhoererHinzu([&] { ++zweiter; });
    setze("zaehler", 1);
    EXPECT_EQ(zweiter, 0);
    // Without this the first listener would run again on the next change and add yet another. Now
    // only the third one is left, and it counts to 1.
    speicher.entferneZuhoerer(ersterNummer);
    setze("zaehler", 2);
    EXPECT_EQ(zweiter, 1); // the one added during the first change
}

TEST_F(PlanSpeicherTest, AenderungWaehrendDerMeldungGewinntAufDerPlatte)
{
    bool einmal = true;
    speicher.fuegeZuhoererHinzu([&] {
        // The flag is cleared before the nested edit, which tells the listeners again; without
        // that the edit would call itself without end.
        if (std::exchange(einmal, false)) setze("zaehler", 2);
    });
    // Listeners are told before the save. The nested edit stores 2 inside that message, and the
    // outer edit must not write its older 1 over it afterwards.
    setze("zaehler", 1);
    EXPECT_EQ(dokument()["zaehler"], 2);
    EXPECT_EQ(datei()["zaehler"], 2);

    const int nummer = speicher.fuegeZuhoererHinzu([&] {
        // Deleting tells the listeners as well, so the check keeps this one from deleting a second
        // time.
        if (speicher.planMitId(id)) speicher.loeschePlan(id);
    });
    setze("zaehler", 3);
    speicher.entferneZuhoerer(nummer);
    EXPECT_EQ(speicher.planMitId(id), nullptr);
    EXPECT_FALSE(dateien.inhalt.count(id)); // not written back after the delete
}

// The load replaces all plans and returns those it could not migrate, each with its id first. One
// broken plan must not keep the others from loading.
TEST_F(PlanSpeicherTest, LadenErsetztPlaeneUndMeldet)
{
    Json kaputt = ladeFixture("plan_klein.json");
    kaputt["years"] = "drei";
    const auto unlesbar = speicher.ersetzePlaene({{"a", ladeFixture("plan_klein.json")}, {"b", kaputt}});
    ASSERT_EQ(unlesbar.size(), 1u);
    EXPECT_EQ(unlesbar[0].first, "b");
    EXPECT_EQ(speicher.planMitId(id), nullptr);
    // Kept as it was, so its card can say that it cannot be read; a language change does not drop it.
    ASSERT_NE(speicher.planMitId("b"), nullptr);
    EXPECT_EQ(speicher.planMitId("b")->dokument()["years"], "drei");
    EXPECT_THROW(speicher.planMitId("b")->modell(), std::exception);
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(speicher.sichtbarePlaene().size(), 2u);
    setzeAktuelleSprache(Sprache::de);
    ASSERT_NE(speicher.planMitId("a"), nullptr);
    EXPECT_TRUE(speicher.planMitId("a")->dokument().contains("foerdermittel")); // migrated
    // Replacing the plans does not by itself count as loaded; that takes the separate message
    // below, which also tells the listeners.
    EXPECT_FALSE(speicher.geladen());
    meldungen = 0;
    speicher.meldeGeladen();
    EXPECT_TRUE(speicher.geladen());
    EXPECT_EQ(meldungen, 1);
}

TEST(KopieJson, IstTiefUndBehaeltDieReihenfolge)
{
    const Json original = Json::parse(R"({"z": 1, "a": [1.0, {"b": null}], "m": "x"})");
    Json kopie = kopieJson(original);
    // Comparing the texts covers the key order z, a, m and the difference between 1 and 1.0, which
    // a comparison by value could miss.
    EXPECT_EQ(kopie.dump(), original.dump());
    // Writes two levels down, where a shallow copy would change the original too.
    kopie["a"][1]["b"] = 2;
    EXPECT_TRUE(original["a"][1]["b"].is_null());
}

// The store on the real file storage.
class PlanSpeicherAblageTest : public ::testing::Test
{
  protected:
    test::TestOrdner ordner;
    // Folder, storage and store build on one another in this order and are destroyed in reverse,
    // so the store goes before the files it writes to.
    DateiAblage ablage{ordner.pfad()};
    PlanSpeicher speicher{ablage};

    // The write hook is global. Clearing it here also covers a test that stops early on a failed
    // assertion.
    void TearDown() override { setzeSchreibHaken({}); }

    // The path is dereferenced without a check, so this may be called only for plans that have a
    // file.
    Json datei(const std::string& id) { return Json::parse(test::leseAlles(*ablage.dateiVon(id))); }
    std::set<std::string> dateien() { return test::dateiNamen(ablage.planOrdner()); }
};

// The file name follows the plan's name, so a rename must leave one file under the new name, and
// an undo must lead back to the old one.
TEST_F(PlanSpeicherAblageTest, UmbenennenRueckgaengigUndWiederherstellenSchreibenDieDatei)
{
    const std::string id = speicher.fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
    const auto alteDatei = ablage.dateiVon(id)->filename();
    EXPECT_EQ(datei(id)["_id"], id);

    speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Bäckerei Sonne"; });
    const auto neueDatei = ablage.dateiVon(id)->filename();
    EXPECT_NE(neueDatei, alteDatei);
    EXPECT_EQ(dateien(), std::set<std::string>{utf8AusPfad(neueDatei)}); // the old file is gone

    speicher.rueckgaengig(id);
    EXPECT_EQ(datei(id)["name"], "Café Lindner");
    EXPECT_EQ(dateien(), std::set<std::string>{utf8AusPfad(alteDatei)});
    speicher.wiederherstellen(id);
    EXPECT_EQ(datei(id)["name"], "Bäckerei Sonne");

    speicher.loeschePlan(id);
    EXPECT_TRUE(dateien().empty());
}

TEST_F(PlanSpeicherAblageTest, FehlgeschlagenesSpeichernBehaeltDieAenderungBisZumNaechstenErfolg)
{
    const std::string a = speicher.fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
    Json zweiter = ladeFixture("plan_klein.json");
    zweiter["name"] = "Zweiter";
    const std::string b = speicher.fuegePlanHinzu(zweiter)->planId();

    // Only the renaming step fails, so the new content never takes the place of the existing file.
    setzeSchreibHaken([](SchreibSchritt schritt, const std::filesystem::path&) -> std::optional<std::string> {
        if (schritt == SchreibSchritt::umbenennen) return "Umbenennen verweigert";
        return std::nullopt;
    });
    speicher.aktualisierePlan(a, [](Json& d) { d["zaehler"] = 1; });
    EXPECT_EQ(speicher.planMitId(a)->dokument()["zaehler"], 1);
    EXPECT_FALSE(datei(a).contains("zaehler")); // the previous file is untouched
    ASSERT_TRUE(speicher.speicherFehler().has_value());
    // Searches for the text instead of comparing the whole message, which leaves room for details
    // around it.
    EXPECT_NE(speicher.speicherFehler()->find("Umbenennen verweigert"), std::string::npos);
    setzeSchreibHaken({});

    speicher.aktualisierePlan(b, [](Json& d) { d["zaehler"] = 2; });
    EXPECT_TRUE(speicher.speicherFehler().has_value()); // plan a is still not on disk
    // Undo and redo end at the same state as before, but each one writes, so plan a reaches the
    // disk without a new edit.
    speicher.rueckgaengig(a);
    speicher.wiederherstellen(a);
    EXPECT_EQ(speicher.speicherFehler(), std::nullopt);
    EXPECT_EQ(datei(a)["zaehler"], 1);
}

// Holds the writer's thread inside its save until opened, to see what the UI thread does meanwhile.
struct Schranke
{
    std::mutex sperre;
    std::condition_variable wechsel;
    // Open at first, so background saves pass freely until a test closes it.
    bool offen = true;
    int wartend = 0;

    void schliesse()
    {
        std::lock_guard lock(sperre);
        offen = false;
    }
    void oeffne()
    {
        {
            std::lock_guard lock(sperre);
            offen = true;
        }
        // Notifies after the lock is released, so a woken thread does not run straight into a held
        // mutex.
        wechsel.notify_all();
    }
    void durchgang()
    {
        std::unique_lock lock(sperre);
        // Announces the arrival before waiting; in the other order a test would wait for a writer
        // that is itself waiting to be let through.
        ++wartend;
        wechsel.notify_all();
        // The condition is tested first, so an open barrier lets the writer through at once, and a
        // wake-up meant for the other side does not.
        wechsel.wait(lock, [this] { return offen; });
    }
    // Bounded, so a writer that never comes fails the test instead of hanging it.
    void bisEinerWartet()
    {
        std::unique_lock lock(sperre);
        wechsel.wait_for(lock, std::chrono::seconds(20), [this] { return wartend > 0; });
    }
};

// Saves in the background: the in-memory files of `Dateien`, whose writes on the writer's thread wait
// at the barrier. The UI thread reads `dateien` only after warteAufSpeichern.
class PlanSpeicherHintergrundTest : public ::testing::Test
{
  protected:
    Dateien dateien;
    Schranke schranke;
    // Atomic because the callback runs on the writer's thread while the test reads the number on
    // its own.
    std::atomic<int> fertigGemeldet = 0;
    std::thread::id uiFaden = std::this_thread::get_id();
    // Optional, so that set-up can wrap the write function first and tests can destroy the store
    // early. The map and the barrier are declared above it because its destructor may still write
    // through both.
    std::optional<PlanSpeicher> speicher;
    int meldungen = 0;
    std::string id;

    void SetUp() override
    {
        PlanDateiZugriff z = dateien.zugriff();
        // The original function is copied into the closure before the member is overwritten, so
        // the wrapper calls the map's write and not itself.
        z.speichere = [this, speichere = z.speichere](const std::string& planId, const Json& dokument) {
            // Saves on the test's own thread skip the barrier; otherwise a closed one would block
            // the only thread that opens it.
            if (std::this_thread::get_id() != uiFaden) schranke.durchgang();
            return speichere(planId, dokument);
        };
        speicher.emplace(std::move(z));
        speicher->fuegeZuhoererHinzu([this] { ++meldungen; });
        id = speicher->fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
        // Switched on only after the plan was added, so that first save is done before the
        // counters are reset.
        speicher->speichereImHintergrund([this] { ++fertigGemeldet; });
        meldungen = 0;
        dateien.geschrieben = 0;
    }
    void setze(const char* schluessel, Json wert)
    {
        speicher->aktualisierePlan(id, [&](Json& d) { d[schluessel] = wert; });
    }
    Json datei() { return Json::parse(dateien.inhalt.at(id)); }
    // Opens the barrier from another thread once the UI thread is surely waiting for the writer.
    std::thread oeffneSpaeter()
    {
        // The caller must join the returned thread, as destroying a running one ends the program.
        return std::thread([this] {
            schranke.bisEinerWartet();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            schranke.oeffne();
        });
    }
};

TEST_F(PlanSpeicherHintergrundTest, AenderungWartetNichtAufDieDateiUndDieNeuesteGewinnt)
{
    schranke.schliesse();
    setze("zaehler", 1);
    schranke.bisEinerWartet(); // the writer holds the first save
    setze("zaehler", 2);
    setze("zaehler", 3); // replaces the waiting save of 2
    // The new value is visible at once, although the writer is still held inside the save of 1.
    EXPECT_EQ(speicher->planMitId(id)->dokument()["zaehler"], 3);
    EXPECT_EQ(meldungen, 3);
    schranke.oeffne();
    // From here on the writer is idle, and the map may be read without a lock.
    speicher->warteAufSpeichern();
    EXPECT_EQ(datei()["zaehler"], 3);
    EXPECT_EQ(dateien.geschrieben, 2); // 1, then 3
    EXPECT_EQ(fertigGemeldet, 2);
    EXPECT_EQ(speicher->speicherFehler(), std::nullopt);
    EXPECT_EQ(meldungen, 3); // successes of plans without a failure tell nobody

    // Undo and redo save in the background too, from their entries as they were.
    speicher->rueckgaengig(id);
    speicher->rueckgaengig(id);
    speicher->wiederherstellen(id);
    speicher->warteAufSpeichern();
    EXPECT_EQ(datei()["zaehler"], 2);
    EXPECT_EQ(speicher->planMitId(id)->dokument()["zaehler"], 2);
}

TEST_F(PlanSpeicherHintergrundTest, FehlerZeigtSichNachDemSpeichernUndGehtMitDemNaechstenErfolg)
{
    dateien.scheitertBeim.insert(id);
    setze("name", "Ungespeichert");
    // The failure happens on the writer's thread and becomes visible in the store only once its
    // result has been collected on this one.
    speicher->warteAufSpeichern();
    EXPECT_EQ(speicher->speicherFehlerVon(id), "Datenträger voll");
    EXPECT_EQ(meldungen, 2); // the change, then the failure
    ASSERT_EQ(dateien.protokoll.size(), 1u);
    EXPECT_EQ(dateien.protokoll[0], "Plan konnte nicht gespeichert werden · Datenträger voll");

    dateien.scheitertBeim.clear();
    setze("name", "Gespeichert");
    speicher->warteAufSpeichern();
    EXPECT_EQ(speicher->speicherFehler(), std::nullopt);
    EXPECT_EQ(datei()["name"], "Gespeichert");
    // Four messages: the first change, its failure, the second change and the cleared failure.
    EXPECT_EQ(meldungen, 4);
}

TEST_F(PlanSpeicherHintergrundTest, LoeschenUndNeuerPlanWartenAufDenSchreiber)
{
    schranke.schliesse();
    setze("zaehler", 1);
    // The delete blocks this thread until the writer is done, so another thread has to open the
    // barrier, or both would wait for each other.
    std::thread oeffner = oeffneSpaeter();
    speicher->loeschePlan(id); // must not run before the save, which would bring the file back
    oeffner.join();
    speicher->warteAufSpeichern();
    EXPECT_FALSE(dateien.inhalt.count(id));
    EXPECT_EQ(speicher->speicherFehler(), std::nullopt);

    // A failure that comes in for a plan deleted meanwhile shows nowhere.
    const std::string zweiter = speicher->fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
    dateien.scheitertBeim.insert(zweiter);
    schranke.schliesse();
    speicher->aktualisierePlan(zweiter, [](Json& d) { d["zaehler"] = 2; });
    std::thread zweiterOeffner = oeffneSpaeter();
    speicher->loeschePlan(zweiter);
    zweiterOeffner.join();
    // Collects whatever results are still outstanding; the one for the deleted plan must not turn
    // into an error message.
    speicher->nimmSpeicherErgebnisse();
    EXPECT_EQ(speicher->speicherFehler(), std::nullopt);
}

TEST_F(PlanSpeicherHintergrundTest, EndeSchreibtWasNochWartet)
{
    schranke.schliesse();
    setze("zaehler", 1);
    setze("zaehler", 2);
    std::thread oeffner = oeffneSpaeter();
    // Destroyed with the save of 1 held at the barrier and 2 still waiting. The destructor must
    // finish both before it returns, or the last edit would be lost.
    speicher.reset();
    oeffner.join();
    EXPECT_EQ(datei()["zaehler"], 2);
}

TEST_F(PlanSpeicherHintergrundTest, ProtokollDesSchreibersKommtAufDemUiFadenAn)
{
    setzePruefmodusAn(true);
    // Drops the fixture's store in favour of one whose write function only logs, with neither
    // barrier nor map involved.
    speicher.reset();
    PlanDateiZugriff z = dateien.zugriff();
    z.speichere = [](const std::string&, const Json&) -> std::optional<std::string> {
        protokolliere("Beim Schreiben", "Detail");
        return std::nullopt;
    };
    speicher.emplace(std::move(z));
    const std::string neu = speicher->fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
    std::atomic<bool> fertig = false;
    speicher->speichereImHintergrund([&] { fertig = true; });
    // Counted after the plan was added, because that save has already logged on this thread.
    const std::size_t vorher = diagnoseZeilen().size();
    speicher->aktualisierePlan(neu, [](Json& d) { d["zaehler"] = 1; });
    // Waits on the flag alone, without calling the store, since a store call could already collect
    // the writer's lines and spoil the next check.
    while (!fertig)
        std::this_thread::yield();
    EXPECT_EQ(diagnoseZeilen().size(), vorher); // not touched from the writer's thread
    speicher->nimmSpeicherErgebnisse();
    ASSERT_EQ(diagnoseZeilen().size(), vorher + 1);
    EXPECT_NE(diagnoseZeilen().back().find("Beim Schreiben · Detail"), std::string::npos);
    // The callback refers to the local flag, so the store and its writer must end before this
    // function does.
    speicher.reset();
    setzeDiagnoseZurueck();
}

// The file storage written from the writer's thread while the UI thread goes on editing.
TEST_F(PlanSpeicherAblageTest, ImHintergrundGespeichertStehtJedeAenderungAufDerPlatte)
{
    const std::string id = speicher.fuegePlanHinzu(ladeFixture("plan_klein.json"))->planId();
    speicher.speichereImHintergrund({});
    // More edits than the history holds, so old documents are dropped and reused while the writer
    // may still be busy with earlier saves.
    for (int i = 1; i <= 40; ++i)
        speicher.aktualisierePlan(id, [i](Json& d) { d["zaehler"] = i; });
    speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Bäckerei Sonne"; });
    speicher.rueckgaengig(id);
    const std::string zweiter = speicher.dupliziere(id)->planId();
    speicher.warteAufSpeichern();
    // The file holds the id as its first key and then the document's keys in their own order, so
    // the expected object is built the same way.
    EXPECT_EQ(datei(id), [&] {
        Json erwartet = Json::object();
        erwartet["_id"] = id;
        for (const auto& [schluessel, wert] : speicher.planMitId(id)->dokument().items())
            erwartet[schluessel] = wert;
        return erwartet;
    }());
    EXPECT_EQ(datei(zweiter)["name"], "Café Lindner (Kopie)");
    // One file for the plan and one for its copy; the name that was undone must leave no third one
    // behind.
    EXPECT_EQ(dateien().size(), 2u);
}

// The text of both values is the yardstick: 1 and 1.0 differ, a signed and an unsigned 1 do not,
// 0.0 and -0.0 do, and 0.1 + 0.2 is written as 0.30000000000000004. NaN and infinity are both
// written as null, so they equal each other and null.
TEST(GleicherJsonText, EntsprichtDemVergleichDerTexte)
{
    const double nan = std::nan("");
    const double unendlich = std::numeric_limits<double>::infinity();
    struct Fall
    {
        Json a, b;
    };
    const Fall faelle[] = {
        {1, 1.0},
        {1, 1u},
        {-1, 18446744073709551615u},
        {1.0, 1.0},
        {0.0, -0.0},
        {0.1 + 0.2, 0.3},
        {nan, nullptr},
        {unendlich, nan},
        {true, 1},
        {"x", "x"},
        {"x", "y"},
        {Json::parse(R"({"a": 1, "b": 2})"), Json::parse(R"({"b": 2, "a": 1})")},
        {Json::parse(R"({"a": [1, {"c": null}]})"), Json::parse(R"({"a": [1, {"c": null}]})")},
        {Json::parse(R"({"a": [1, {"c": null}]})"), Json::parse(R"({"a": [1, {"c": 0}]})")},
        {Json::parse(R"({"a": 1})"), Json::parse(R"({"a": 1, "b": 2})")},
        {Json::array({1, 2}), Json::array({1, 2, 3})},
        {Json::array(), Json::object()},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gleicherJsonText(f.a, f.b), f.a.dump() == f.b.dump()) << f.a.dump() << " / " << f.b.dump();
        // Checked the other way round as well, since a walk led by one side could overlook extra
        // keys or elements on the other.
        EXPECT_EQ(gleicherJsonText(f.b, f.a), f.a.dump() == f.b.dump()) << f.b.dump() << " / " << f.a.dump();
    }
}

TEST(GleicherJsonText, UngueltigesUtf8ScheitertWieBeimKodieren)
{
    // The byte E9 announces a longer UTF-8 sequence that never follows, so encoding this text
    // throws.
    const Json ungueltig = {{"name", "Caf\xe9"}, {"b", 1}};
    Json schluessel = Json::object();
    schluessel["Caf\xe9"] = 1;
    // Comparing a value with itself must throw too, so a shortcut for identical objects would
    // break the agreement with encoding.
    EXPECT_THROW(gleicherJsonText(ungueltig, ungueltig), std::exception);
    EXPECT_THROW(gleicherJsonText(ungueltig, Json::object()), std::exception);
    // The first elements, 2 and 1, already differ, but encoding would still reach the bad text
    // behind them. The comparison may not stop at the first difference.
    EXPECT_THROW(gleicherJsonText(Json::array({2, ungueltig}), Json::array({1, ungueltig})), std::exception);
    EXPECT_THROW(gleicherJsonText(schluessel, Json::object()), std::exception);
    EXPECT_TRUE(gleicherJsonText(Json("Café"), Json("Café")));
}

} // namespace
} // namespace kwx
