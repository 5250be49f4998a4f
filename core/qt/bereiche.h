#pragma once

#include "core/zuhoerer_liste.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace kwx {

class BildschirmElement;
class PlanSpeicher;
class SprachZustand;

// A scope that carries one notifier down the screen tree: it listens to the notifier and rebuilds
// every element that looked it up, once per notification, after the notifying operation is done.
class Bereich : public QObject
{
  public:
    ~Bereich() override;

    // Rebuilds `element` at every notification from now on, until the element is destroyed.
    void melde(BildschirmElement* element);
    // Calls `aktion` at every notification while `empfaenger` lives (synchronously, inside the
    // notifying operation); returns a number for hoereAuf.
    int hoere(QObject* empfaenger, std::function<void()> aktion);
    void hoereAuf(int nummer);

    // The elements that looked the scope up and still exist.
    std::size_t anzahlAbhaengige() const;

  protected:
    explicit Bereich(QObject* eltern);
    // Called by the notifier's listener.
    void benachrichtigt();

  private:
    std::vector<QPointer<BildschirmElement>> abhaengige_;
    ZuhoererListe hoerer_;
    // The receiver of each action, so those of deleted receivers are dropped.
    std::vector<std::pair<int, QPointer<QObject>>> empfaenger_;
};

// Carries the plan store (planSpeicherVon).
class PlanSpeicherBereich : public Bereich
{
  public:
    explicit PlanSpeicherBereich(PlanSpeicher& speicher, QObject* eltern = nullptr);
    ~PlanSpeicherBereich() override;
    PlanSpeicher& speicher() const { return speicher_; }

  private:
    PlanSpeicher& speicher_;
    int zuhoerer_ = -1;
};

// Carries the language state (sprachZustandVon).
class SprachBereich : public Bereich
{
  public:
    explicit SprachBereich(SprachZustand& zustand, QObject* eltern = nullptr);
    ~SprachBereich() override;
    SprachZustand& zustand() const { return zustand_; }

  private:
    SprachZustand& zustand_;
    int zuhoerer_ = -1;
};

} // namespace kwx
