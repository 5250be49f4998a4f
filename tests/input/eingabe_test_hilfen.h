#pragma once

#include "../core_qt/bildschirm_test_hilfen.h"
#include "../shell/plan_fixturen.h"
#include "../shell/thema_test_hilfen.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <functional>

namespace kwx::test {

// An input page test: the store with the sample plan, a shown window, and finders by key.
class EingabeTest : public ThemaTest
{
  protected:
    BildschirmUmgebung u;
    std::string id;

    void SetUp() override
    {
        id = u.speicher.fuegePlanHinzu(ladeMusterPlan())->planId();
        u.fenster->resize(1000, 800);
        u.fenster->show();
    }
    PlanPtr plan() { return u.speicher.planMitId(id); }
    const Json& dokument() { return plan()->dokument(); }
    // Changes the stored plan as a test fixture: no undo step is left behind.
    void aendere(const std::function<void(Json&)>& bearbeite)
    {
        u.speicher.aktualisierePlan(id, bearbeite);
        u.speicher.vergissVerlauf(id);
    }

    // The visible widget with that key below `wurzel` (the window by default), or null.
    template <class T = QWidget> T* finde(const QString& schluessel, QWidget* wurzel = nullptr)
    {
        QWidget* w = wurzel ? wurzel : u.fenster.get();
        for (T* kind : w->findChildren<T*>(schluessel))
            if (kind->isVisible()) return kind;
        return nullptr;
    }
    // The open modal dialog or sheet, or null.
    QDialog* offenerDialog()
    {
        for (QDialog* d : u.fenster->findChildren<QDialog*>())
            if (d->isVisible()) return d;
        return nullptr;
    }
};

} // namespace kwx::test
