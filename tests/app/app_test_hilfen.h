#pragma once

#include "app/anwendungs_start.h"
#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/plan_speicher.h"
#include "shell/anwendung.h"
#include "shell/hilfe/info_texte.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/start/start_seite.h"
#include "shell/start/zustimmung.h"
#include "tests/core/test_ordner.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kwx::test {

// Runs of the real application on a temporary application-data folder with the built assets.
class AppTest : public ::testing::Test
{
  protected:
    TestOrdner daten;
    // Prepares and inspects the folder between runs, as another program would.
    DateiAblage vorab{daten.pfad()};
    std::unique_ptr<AnwendungsStart> lauf;
    int beendenAufrufe = 0;

    void SetUp() override
    {
        setzeDiagnoseZurueck();
        bedingungenAkzeptiert() = false;
        beendenFunktion() = [this] {
            ++beendenAufrufe;
            return true;
        };
    }
    void TearDown() override
    {
        beende();
        beendenFunktion() = beendeApp;
        bedingungenAkzeptiert() = false;
        zustimmungsDatum().reset();
        infoTexte().reset();
        setzeAktuelleSprache(Sprache::de);
    }

    // A start of the program: everything up to the tasks after the first frame.
    void starte()
    {
        lauf = std::make_unique<AnwendungsStart>(StartOrte{daten.pfad(), pfadAusUtf8(KWX_ASSETS)});
        lauf->zeige();
        ASSERT_TRUE(QTest::qWaitFor([this] { return lauf->speicher().geladen(); }, 10000));
        raeume();
    }
    // The end of a run: the program goes as when its window closes.
    void beende()
    {
        if (!lauf) return;
        beendeDiagnose();
        lauf.reset();
        raeume();
    }
    void neustart()
    {
        beende();
        starte();
    }

    Anwendung& wurzel() const { return lauf->anwendung(); }

    // The home page's sample action: adds the sample plan and opens it. Its plan view, null without.
    PlanAnsicht* oeffneMusterplan()
    {
        auto* start = dynamic_cast<StartSeite*>(wurzel().startSeite());
        if (!start) {
            ADD_FAILURE() << "keine Startseite";
            return nullptr;
        }
        start->ladeMusterdaten();
        raeume();
        return dynamic_cast<PlanAnsicht*>(wurzel().obersteSeite());
    }

    // `vorab` with the settings read afresh, as another program would: a storage keeps what it read.
    DateiAblage& frisch()
    {
        vorab.einstellungenImSpeicher().reset();
        return vorab;
    }
    void setze(std::string_view schluessel, const std::string& wert)
    {
        ASSERT_TRUE(setzeEinstellung(frisch(), schluessel, wert));
    }
    std::optional<std::string> lese(std::string_view schluessel) { return leseEinstellung(frisch(), schluessel); }

    static void raeume()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // The visible consent dialog, or null.
    static NutzungsbedingungenDialog* zustimmungsDialog()
    {
        raeume();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<NutzungsbedingungenDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
};

} // namespace kwx::test
