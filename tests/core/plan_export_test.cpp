/*
 * Checks how a plan becomes file text and comes back, and what the user is told while it is shared
 * or saved. exportText puts three head entries before the document's own, and lesePlanDatei takes
 * them off again and shows the document to a caller's probe. The saving tests run against
 * Bildschirm, whose callbacks return preset results and record the calls: sharing is tried first,
 * the dialog follows when sharing is not possible and the screen is still there, and the outcome
 * decides the message.
 */
#include "core/plan_export.h"

#include "core/datei_ablage.h"
#include "core/plan.h"
#include "core/plan_vorlage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kwx {
namespace {

Json ladeFixture(const std::string& name)
{
    return ladeJsonObjektDatei(std::filesystem::path(KWX_TEST_DATEN) / "core/daten/export" / name);
}

TEST(PlanExport, SchreibtKopfUndEinLeerzeichenJeEbeneOhneBom)
{
    const Json dokument = ladeFixture("plan.json");
    const std::string text = exportText("20270101-101500", dokument);
    // rfind with start position 0 can match nowhere but at the beginning, so 0 means the text
    // starts with exactly this head. A byte order mark or another key order would give npos.
    EXPECT_EQ(
        text.rfind("{\n \"_format\": \"KWX Zentavo\",\n \"_version\": 1,\n \"_id\": \"20270101-101500\",\n"
                   " \"name\": \"Werkstatt Löffler\",\n",
                   0),
        0u)
        << text.substr(0, 120);
    EXPECT_NE(text.find("\n \"eigenmittel\": [\n  {\n   \"datum\": \"2027-01-01\","), std::string::npos);
    EXPECT_EQ(text.find("\\u"), std::string::npos); // UTF-8, not escaped
}

TEST(PlanExport, DokumentSchluesselMitKopfNamenErsetztDenWertAnSeinerStelle)
{
    Json dokument = Json::object();
    dokument["name"] = "A";
    // This _id competes with the id given to exportText. The document's value wins, but the key
    // keeps the head's third place instead of moving behind name.
    dokument["_id"] = "alt";
    const Json datei = Json::parse(exportText("neu", dokument));
    std::vector<std::string> schluessel;
    for (const auto& [k, v] : datei.items())
        schluessel.push_back(k);
    EXPECT_EQ(schluessel, (std::vector<std::string>{"_format", "_version", "_id", "name"}));
    EXPECT_EQ(datei["_id"], "alt");
}

TEST(PlanExport, ProbeSiehtDasDokumentOhneKopfUndLehntMitIhremFehlerAb)
{
    const Json dokument = ladeFixture("plan.json");
    const std::string text = exportText("x", dokument);
    std::string gesehen;
    // The probe sees the parsed document and may reject it by throwing. Both what it saw and what
    // is returned must equal the source, without the head entries.
    const Json gelesen = lesePlanDatei(text, [&](const std::shared_ptr<Json>& d) { gesehen = d->dump(); });
    EXPECT_EQ(gesehen, dokument.dump());
    EXPECT_EQ(gelesen.dump(), dokument.dump());
    try {
        // The probe's own message does not reach the caller: its exception comes out as a
        // PlanFormatFehler with a fixed text.
        lesePlanDatei(text, [](const std::shared_ptr<Json>&) { throw std::runtime_error("rechnet nicht"); });
        ADD_FAILURE() << "abgelehnt erwartet";
    } catch (const PlanFormatFehler& e) {
        EXPECT_STREQ(e.what(), "unvollständiger Plan");
    }
}

TEST(PlanExport, TeilenErgebnisText)
{
    EXPECT_EQ(teilenErgebnisText(TeilenErgebnis::geteilt), "TeilenErgebnis.geteilt");
    EXPECT_EQ(teilenErgebnisText(TeilenErgebnis::abgebrochen), "TeilenErgebnis.abgebrochen");
    EXPECT_EQ(teilenErgebnisText(TeilenErgebnis::nichtMoeglich), "TeilenErgebnis.nichtMoeglich");
}

// A save dialog and screen that record what they were asked.
struct Bildschirm
{
    bool aufBildschirm = true;
    TeilenErgebnis teilen = TeilenErgebnis::nichtMoeglich;
    SpeicherDialogErgebnis dialogErgebnis = SpeicherDialogErgebnis::gespeichert;
    bool dialogWirft = false;
    std::optional<std::string> ordner;
    std::vector<std::string> meldungen;
    int dialoge = 0;
    SpeicherDialogAnfrage anfrage;
    std::string bytes;

    // The callbacks capture this and read the fields when called, so the Bildschirm must outlive
    // the returned TeilenUmgebung.
    TeilenUmgebung umgebung()
    {
        TeilenUmgebung u;
        u.teileDatei = [this](const std::string&, const std::string&) { return teilen; };
        u.standardSicherungsOrdner = [this] { return ordner; };
        u.speicherDialog = [this](const SpeicherDialogAnfrage& a) {
            // Count, request and bytes are recorded before the possible throw, so a dialog that
            // fails still counts as one shown.
            ++dialoge;
            anfrage = a;
            bytes = *a.bytes;
            if (dialogWirft) throw std::runtime_error("Dialog kaputt");
            return dialogErgebnis;
        };
        u.nochAufBildschirm = [this] { return aufBildschirm; };
        u.zeigeMeldung = [this](const std::string& m) { meldungen.push_back(m); };
        return u;
    }
};

TEST(PlanExport, TeileOderSpeichereMeldetNurWasGeschah)
{
    struct Fall
    {
        std::string name;
        TeilenErgebnis teilen;
        SpeicherDialogErgebnis dialog;
        bool wirft;
        bool aufBildschirm;
        int dialoge;
        std::vector<std::string> meldungen;
    };
    const std::string ok = "Gesichert.";
    const std::string fehler = "Die Datei konnte nicht gespeichert werden.";
    const auto nm = TeilenErgebnis::nichtMoeglich;
    const auto gesp = SpeicherDialogErgebnis::gespeichert;
    // A cancelled dialog or share sheet stays silent, while a failed write and a throwing dialog
    // give the same error message. With the screen gone there is neither dialog nor message.
    const Fall faelle[] = {
        {"gespeichert", nm, gesp, false, true, 1, {ok}},
        {"Dialog abgebrochen", nm, SpeicherDialogErgebnis::abgebrochen, false, true, 1, {}},
        {"Schreiben fehlgeschlagen", nm, SpeicherDialogErgebnis::fehlgeschlagen, false, true, 1, {fehler}},
        {"Dialog wirft", nm, gesp, true, true, 1, {fehler}},
        {"nicht mehr auf dem Bildschirm", nm, gesp, false, false, 0, {}},
        {"geteilt", TeilenErgebnis::geteilt, gesp, false, true, 0, {ok}},
        {"Teilen abgebrochen", TeilenErgebnis::abgebrochen, gesp, false, true, 0, {}},
    };
    for (const Fall& f : faelle) {
        Bildschirm b;
        b.teilen = f.teilen;
        b.dialogErgebnis = f.dialog;
        b.dialogWirft = f.wirft;
        b.aufBildschirm = f.aufBildschirm;
        teileOderSpeichere(b.umgebung(), "BYTES", "a.json", ok, "Titel");
        EXPECT_EQ(b.dialoge, f.dialoge) << f.name;
        EXPECT_EQ(b.meldungen, f.meldungen) << f.name;
    }
}

TEST(PlanExport, SicherePlanAlsDateiGibtDemDialogDieExportBytes)
{
    auto dokument = std::make_shared<Json>(ladeFixture("plan.json"));
    const Plan plan("20270101-101500", dokument);
    Bildschirm b;
    b.ordner = "/home/a/Dokumente/KWX/Zentavo";
    sicherePlanAlsDatei(b.umgebung(), plan, "Werkstatt.json");
    EXPECT_EQ(b.anfrage.titel, "Plan als Datei sichern");
    EXPECT_EQ(b.anfrage.dateiName, "Werkstatt.json");
    EXPECT_EQ(b.anfrage.startOrdner, b.ordner);
    EXPECT_EQ(b.bytes, exportText(plan.planId(), *dokument));
    EXPECT_EQ(b.meldungen, std::vector<std::string>{"Plan als Datei gesichert."});
    EXPECT_EQ(exportDateiName(plan),
              DateiAblage::dateiNameFuerPlan(plan.planId(), "Werkstatt Löffler") + ".json");
}

TEST(PlanExport, LeseGewaehlteDateiLiestAlleBytesMitGrenze)
{
    const auto pfad = std::filesystem::temp_directory_path() / "kwx_export_test.bin";
    // The explicit length is needed because the text holds a zero byte, at which a plain C string
    // would end after "a".
    const std::string inhalt("a\0b\xFF", 4);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the next line reads them.
    std::ofstream(pfad, std::ios::binary) << inhalt;
    EXPECT_EQ(leseGewaehlteDatei(pfad.string()), inhalt);
    // Four bytes against a limit of three: the reader throws rather than returning a shortened
    // text.
    EXPECT_THROW(leseGewaehlteDatei(pfad.string(), 3), std::runtime_error);
    std::filesystem::remove(pfad);
    EXPECT_THROW(leseGewaehlteDatei(pfad.string()), std::runtime_error);
}

} // namespace
} // namespace kwx
