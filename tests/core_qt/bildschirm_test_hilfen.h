/*
 * Builds the surroundings of a screen test: the plan store saves through callbacks into a map, and
 * the language state gets a storage in a temporary folder. Scopes and window are handed out as raw
 * pointers, so this object must outlive whatever uses the context.
 */
#pragma once

#include "core/datei_ablage.h"
#include "core/plan_speicher.h"
#include "core/qt/bereiche.h"
#include "core/qt/kontext.h"
#include "core/sprach_zustand.h"

#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace kwx::test {

inline Json ladePlanFixture()
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/core_qt/daten/plan_klein.json");
    return Json::parse(datei);
}

// A plan store on plan files in memory, a language state, both scopes and a window.
struct BildschirmUmgebung
{
    std::map<std::string, std::string> dateien;
    std::set<std::string> scheitert; // plan ids whose saves fail
    std::string fehler = "Datenträger voll"; // what their saves report
    int naechsteId = 0;
    // The callbacks capture this object's address, so it has to stay in place for as long as the
    // store is used.
    PlanSpeicher speicher{zugriff()};
    QTemporaryDir ordner;
    // Takes its path from the folder, which must therefore be declared, and so constructed, before
    // it.
    DateiAblage ablage{pfadAusUtf8(ordner.path().toStdString())};
    SprachZustand sprache{ablage, Sprache::de};
    std::unique_ptr<QWidget> fenster = std::make_unique<QWidget>();
    PlanSpeicherBereich planBereich{speicher};
    SprachBereich sprachBereich{sprache};

    PlanDateiZugriff zugriff()
    {
        PlanDateiZugriff z;
        z.speichere = [this](const std::string& id, const Json& dokument) -> std::optional<std::string> {
            // A failing id returns before the map is touched, so the last good save stays there.
            if (scheitert.count(id)) return fehler;
            dateien[id] = dokument.dump();
            return std::nullopt;
        };
        z.loesche = [this](const std::string& id) -> std::optional<std::string> {
            dateien.erase(id);
            return std::nullopt;
        };
        // The counter rises before it is read, so the first id is plan1.
        z.neuePlanId = [this] { return "plan" + std::to_string(++naechsteId); };
        z.protokolliere = [](std::string_view, std::string_view) {};
        return z;
    }

    Kontext kontext()
    {
        Kontext k;
        k.planSpeicherBereich = &planBereich;
        k.sprachBereich = &sprachBereich;
        k.fenster = fenster.get();
        return k;
    }

    std::string neuerPlan() { return speicher.fuegePlanHinzu(ladePlanFixture())->planId(); }
};

} // namespace kwx::test
