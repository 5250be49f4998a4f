/*
 * Loads plan files from a temporary folder through ladePlanAusDatei and checks the returned plan,
 * the store and the message in the window. The file choice and the conflict question come in as
 * functions in DateiLadenDienste, so a test can answer them from fixture fields or put the real
 * dialog in their place. Bytes go to disk through datei, dienste hands over the path, and the load
 * then judges the content and stores it. Failed writes are arranged in umgebung by plan id and
 * must be set before the load they should hit.
 */
#include "shell/start/plan_datei_laden.h"

#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/plan_export.h"
#include "start_test_hilfen.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kwx {
namespace {

const std::string keinPlan = "Diese Datei ist kein Plan aus KWX Zentavo.";
const std::string nichtGespeichert = "Der Plan konnte auf diesem Gerät nicht gespeichert werden.";

// Members are destroyed in reverse order, so kontext and element go before umgebung, from which
// the context was made.
class PlanDateiLadenTest : public ::testing::Test
{
  protected:
    test::BildschirmUmgebung umgebung;
    QTemporaryDir ordner;
    QWidget element;
    Kontext kontext;
    // Stays empty until the question is asked, so a test can also prove that no conflict was seen.
    std::optional<std::string> gefragterName;
    // True replaces the stored plan, false adds a copy, and no value cancels the load.
    std::optional<bool> antwort; // of the conflict question

    void SetUp() override
    {
        umgebung.fenster->resize(800, 600);
        umgebung.fenster->show();
        kontext = umgebung.kontext().fuer(&element);
    }

    // Writes in binary mode so that byte order marks and broken UTF-8 reach the disk unchanged.
    // The stream closes on return, which flushes the content before anyone reads it. A second call
    // with the same name overwrites the first file.
    std::string datei(const std::string& bytes, const std::string& name = "plan.json")
    {
        const std::string pfad = ordner.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream aus(pfadAusUtf8(pfad), std::ios::binary);
        aus << bytes;
        return pfad;
    }

    // The path is captured by value, but frageErsetzen captures the fixture and reads antwort only
    // when it is asked. A test can therefore set antwort at any time before the load.
    DateiLadenDienste dienste(std::optional<std::string> pfad)
    {
        DateiLadenDienste d;
        d.waehleDatei = [pfad](const std::string&, const std::optional<std::string>&) { return pfad; };
        d.frageErsetzen = [this](const std::string& name) {
            gefragterName = name;
            return antwort;
        };
        return d;
    }

    PlanPtr lade(const std::string& bytes) { return ladePlanAusDatei(kontext, dienste(datei(bytes))); }
    // Gives an empty string when no message is shown, which is how the tests recognise a silent
    // cancel.
    std::string meldung() { return test::gezeigteMeldung(umgebung.fenster.get()); }
    PlanPtr speichere(const std::optional<std::string>& name)
    {
        return umgebung.speicher.fuegePlanHinzu(test::planDokument(name));
    }
};

TEST_F(PlanDateiLadenTest, NeueDateiWirdUnterNeuerIdAngelegt)
{
    const std::string text = exportText("fremde-id", test::planDokument("Bäckerei"));
    const PlanPtr plan = lade("\xEF\xBB\xBF" + text); // the byte order mark changes nothing
    ASSERT_TRUE(plan);
    // The id in the file matches no stored plan and is not taken over; the store assigns its own.
    EXPECT_NE(plan->planId(), "fremde-id");
    EXPECT_EQ(plan->planName(), "Bäckerei");
    EXPECT_EQ(umgebung.speicher.sichtbarePlaene().size(), 1u);
    EXPECT_EQ(meldung(), "„Bäckerei“ wurde geladen.");
    EXPECT_FALSE(gefragterName);
}

TEST_F(PlanDateiLadenTest, AbgelehnteDateienNennenNurKeinPlan)
{
    struct Fall
    {
        const char* wozu;
        std::string bytes;
        std::string meldung;
    };
    // Both documents start from a valid plan and differ from it in one field, so the refusal can
    // only come from that field.
    Json neuer = test::planDokument();
    neuer["_version"] = 2;
    Json unvollstaendig = test::planDokument();
    unvollstaendig["years"] = "fünf";
    // The last case has \xC3, which needs a continuation byte, followed by an opening parenthesis.
    // Replacing the bad byte leaves a stray character between the braces, so the text is still not
    // JSON.
    const Fall faelle[] = {
        {"leer", "",
         "Die Datei ist leer (0 Byte) und wurde offenbar unvollständig gespeichert. Bitte lade eine "
         "andere Sicherung."},
        {"kein JSON", "Hallo", keinPlan},
        {"Liste", "[1, 2]", keinPlan},
        {"ohne years", R"({"startDate": "2027-01-01"})", keinPlan},
        {"neuere Version", neuer.dump(), keinPlan},
        {"unvollständig", unvollstaendig.dump(), keinPlan},
        {"kaputtes UTF-8 außerhalb eines Texts", "{\xC3\x28}", keinPlan},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wozu);
        // Several cases expect the same text, so the earlier message has to go first or it would
        // satisfy the next check.
        verbergeMeldung(umgebung.fenster.get());
        EXPECT_FALSE(lade(fall.bytes));
        EXPECT_EQ(meldung(), fall.meldung);
    }
    EXPECT_TRUE(umgebung.speicher.sichtbarePlaene().empty());
}

TEST_F(PlanDateiLadenTest, UngueltigesUtf8WirdErsetztUndNachInhaltBeurteilt)
{
    std::string text = test::planDokument("Cafe").dump();
    // In UTF-8, \xE9 opens a three-byte sequence, but the closing quote follows. Only that byte
    // becomes U+FFFD (EF BF BD); the quote survives, the JSON still parses and the plan loads with
    // the altered name.
    text.replace(text.find("Cafe"), 4, "Caf\xE9"); // Latin-1 é
    const PlanPtr plan = lade(text);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->planName(), "Caf\xEF\xBF\xBD");
}

TEST_F(PlanDateiLadenTest, ZuGrosseDateiWirdUngelesenAbgelehnt)
{
    const std::string pfad = datei("{}", "riesig.json");
    // Grows the two-byte file to one byte above the limit without building a large string in
    // memory.
    std::filesystem::resize_file(pfadAusUtf8(pfad), hoechsteImportGroesse + 1);
    EXPECT_FALSE(ladePlanAusDatei(kontext, dienste(pfad)));
    EXPECT_EQ(meldung(), keinPlan);
}

TEST_F(PlanDateiLadenTest, DialogAbbruchUndDialogFehler)
{
    // No path means the user closed the file dialog, which is not an error and shows no message.
    EXPECT_FALSE(ladePlanAusDatei(kontext, dienste(std::nullopt)));
    EXPECT_EQ(meldung(), "");

    DateiLadenDienste kaputt = dienste(std::nullopt);
    kaputt.waehleDatei = [](const std::string&,
                            const std::optional<std::string>&) -> std::optional<std::string> {
        throw std::runtime_error("kein Dialog");
    };
    EXPECT_FALSE(ladePlanAusDatei(kontext, kaputt));
    EXPECT_EQ(meldung(), "Die Datei konnte nicht gelesen werden.");

    // A path that does not exist gets the same answer as a file that holds no plan; only the
    // throwing dialog above gives the read error.
    EXPECT_FALSE(ladePlanAusDatei(kontext, dienste(ordner.filePath("fehlt.json").toStdString())));
    EXPECT_EQ(meldung(), keinPlan);
}

TEST_F(PlanDateiLadenTest, GleicheIdFragtMitGespeichertemNamenUndErsetzenBehaeltId)
{
    const PlanPtr alt = speichere("Café Lindner");
    // The edit sets years to 4 and creates an undo step. Both must be gone after the replacement,
    // so the checks below can tell the old state from the new.
    umgebung.speicher.aktualisierePlan(alt->planId(), [](Json& d) { d["years"] = 4; });
    ASSERT_TRUE(umgebung.speicher.kannRueckgaengig(alt->planId()));

    // Through the real dialog: it names the stored plan, not the file's name.
    std::string frage;
    // The handler must be registered before the load, because fragePlanErsetzen returns only once
    // the dialog has been answered.
    test::beiNaechstemDialog([&](QDialog& dialog) {
        frage = dialog.findChild<QLabel*>(QStringLiteral("import_frage"))->text().toStdString();
        dialog.findChild<QPushButton*>(QStringLiteral("import_ersetzen"))->click();
    });
    DateiLadenDienste echt = dienste(datei(exportText(alt->planId(), test::planDokument("Lindner neu"))));
    echt.frageErsetzen = [this](const std::string& name) { return fragePlanErsetzen(kontext, name); };
    const PlanPtr plan = ladePlanAusDatei(kontext, echt);
    // Searching backwards from position 0 can match only at the start, so this tests the opening
    // words and leaves the rest of the question free.
    EXPECT_EQ(frage.rfind("„Café Lindner“ gibt es bereits", 0), 0u) << frage;
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->planId(), alt->planId());
    EXPECT_EQ(plan->planName(), "Lindner neu");
    // The value 5 comes from the file and replaces the edited 4.
    EXPECT_EQ(umgebung.speicher.planMitId(alt->planId())->dokument()["years"], 5);
    EXPECT_FALSE(umgebung.speicher.kannRueckgaengig(alt->planId()));
    EXPECT_EQ(umgebung.speicher.sichtbarePlaene().size(), 1u);
    EXPECT_NE(umgebung.dateien.at(alt->planId()).find("Lindner neu"), std::string::npos);
    EXPECT_EQ(meldung(), "„Lindner neu“ wurde geladen.");
}

TEST_F(PlanDateiLadenTest, ErsetzenOhneSchreibenBehaeltAltenPlanUndVerlauf)
{
    const PlanPtr alt = speichere("Café Lindner");
    umgebung.speicher.aktualisierePlan(alt->planId(), [](Json& d) { d["years"] = 4; });
    // Set only after the plan and its edit are stored, so that just the replacing write fails.
    umgebung.scheitert.insert(alt->planId());

    antwort = true;
    EXPECT_FALSE(lade(exportText(alt->planId(), test::planDokument("Lindner neu"))));
    EXPECT_EQ(meldung(), nichtGespeichert);
    const PlanPtr jetzt = umgebung.speicher.planMitId(alt->planId());
    EXPECT_EQ(jetzt->planName(), "Café Lindner");
    // The failed replacement leaves the edited state in place, not only the name: years is still 4
    // and can still be undone.
    EXPECT_EQ(jetzt->dokument()["years"], 4);
    EXPECT_TRUE(umgebung.speicher.kannRueckgaengig(alt->planId()));
    EXPECT_TRUE(umgebung.speicher.speicherFehler());
}

TEST_F(PlanDateiLadenTest, NeuerPlanOhneSchreibenIstSpeicherfehlerNichtKeinPlan)
{
    // In a fresh store the first new plan gets the id plan1, so this makes exactly that write
    // fail.
    umgebung.scheitert.insert("plan1");
    EXPECT_FALSE(lade(exportText("x", test::planDokument("Bäckerei"))));
    EXPECT_EQ(meldung(), nichtGespeichert);
    EXPECT_TRUE(umgebung.speicher.sichtbarePlaene().empty());
}

// A plan that is more than a plan file may hold says so, in place of the device's failure (the file
// storage's refusal is checked in the core tests).
TEST_F(PlanDateiLadenTest, ZuGrossZumSpeichernSagtEsDeutlich)
{
    // The size after planZuGrossFehler means the load has to recognise the error without an exact
    // match, and the size must not show up in the message.
    umgebung.fehler = std::string(planZuGrossFehler) + " (8500000 Byte)";
    umgebung.scheitert.insert("plan1");
    EXPECT_FALSE(lade(exportText("x", test::planDokument("Riesig"))));
    EXPECT_EQ(meldung(),
              "Der Plan ist zu groß, um gespeichert zu werden (mehr als 8 MB). Er wurde nicht geladen.");
    EXPECT_TRUE(umgebung.speicher.sichtbarePlaene().empty());
}

TEST_F(PlanDateiLadenTest, AlsKopieUndAbbrechen)
{
    const PlanPtr alt = speichere("Café Lindner");
    // The same bytes are loaded twice, so the two outcomes differ only through antwort.
    const std::string text = exportText(alt->planId(), test::planDokument("Lindner neu"));

    antwort = std::nullopt;
    EXPECT_FALSE(lade(text));
    EXPECT_EQ(meldung(), "");
    EXPECT_EQ(umgebung.speicher.sichtbarePlaene().size(), 1u);

    antwort = false;
    const PlanPtr kopie = lade(text);
    ASSERT_TRUE(kopie);
    EXPECT_NE(kopie->planId(), alt->planId());
    // The copy takes its name from the file, with a suffix, while the stored plan keeps its own.
    EXPECT_EQ(kopie->planName(), "Lindner neu (Kopie)");
    EXPECT_EQ(umgebung.speicher.planMitId(alt->planId())->planName(), "Café Lindner");
}

TEST_F(PlanDateiLadenTest, NameTrifftErstenGespeichertenPlanDesNamens)
{
    // Two plans share a name, so the order of insertion decides which one is found.
    const PlanPtr erster = speichere("Laden");
    speichere("Laden");
    speichere("Anderes");
    Json datei = test::planDokument("Laden");
    EXPECT_EQ(findeVorhandenenPlan(umgebung.speicher, exportText("unbekannt", datei)), erster);

    // A file without `_id` and without `name` matches nothing and is added as "Plan".
    datei.erase("name");
    EXPECT_EQ(findeVorhandenenPlan(umgebung.speicher, datei.dump()), nullptr);
    const PlanPtr plan = lade(datei.dump());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->planName(), "Plan");
    EXPECT_FALSE(gefragterName);

    // Text that does not parse, or parses to something other than an object, matches no plan and
    // does not throw.
    EXPECT_EQ(findeVorhandenenPlan(umgebung.speicher, "kein JSON"), nullptr);
    EXPECT_EQ(findeVorhandenenPlan(umgebung.speicher, "[1]"), nullptr);
}

TEST_F(PlanDateiLadenTest, KonfliktDialogBietetDreiWege)
{
    struct Fall
    {
        const char* knopf;
        std::optional<bool> ergebnis;
    };
    const Fall faelle[] = {
        {"import_ersetzen", true}, {"import_kopie", false}, {"import_abbrechen", std::nullopt}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.knopf);
        std::string frage;
        test::beiNaechstemDialog([&](QDialog& dialog) {
            frage = dialog.findChild<QLabel*>(QStringLiteral("import_frage"))->text().toStdString();
            dialog.findChild<QPushButton*>(QString::fromLatin1(fall.knopf))->click();
        });
        EXPECT_EQ(fragePlanErsetzen(kontext, "Laden"), fall.ergebnis);
        EXPECT_EQ(frage.rfind("„Laden“ gibt es bereits in der App.", 0), 0u);
    }
    // Closing the dialog without a button counts as cancelling, not as a copy.
    test::beiNaechstemDialog([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(fragePlanErsetzen(kontext, "Laden"), std::nullopt);
}

} // namespace
} // namespace kwx
