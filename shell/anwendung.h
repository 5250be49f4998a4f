#pragma once

#include "core/qt/bildschirm_element.h"
#include "core/qt/kontext.h"
#include "core/sprache.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace kwx {

class BildschirmElement;
class PlanSpeicher;
class SprachZustand;

// The root of the screen tree: carries the plan store and the language state to every screen below it
// (the two scopes), and holds the application frame: the theme, the locale of the UI language, the
// navigation stack of page routes with the home page at its bottom, and the message area. A change of
// the UI language drops the whole frame (every page and dialog) and builds it anew in that language.
class Anwendung : public QWidget
{
  public:
    // Both services are owned by the start-up and outlive the root.
    Anwendung(PlanSpeicher& speicher, SprachZustand& sprachZustand, QWidget* eltern = nullptr);
    ~Anwendung() override;

    PlanSpeicher& speicher() const { return speicher_; }
    SprachZustand& sprachZustand() const { return sprachZustand_; }

    // The context of the current frame (no building element).
    const Kontext& kontext() const { return kontext_; }
    // The language the current frame was built in (the frame's identity).
    Sprache rahmenSprache() const { return rahmenSprache_; }
    // Pushes a page route above the top page; the page closes itself (close()), which pops it.
    void zeigeSeite(QWidget* seite);
    // The pages of the navigation stack, the home page first.
    int anzahlSeiten() const;
    QWidget* obersteSeite() const;
    BildschirmElement* startSeite() const { return startSeite_; }
    // How often the frame was built (tests).
    int anzahlRahmen() const { return anzahlRahmen_; }

  private:
    void baueRahmen();
    void pruefeSprache();

    PlanSpeicher& speicher_;
    SprachZustand& sprachZustand_;
    SprachBereich* sprachBereich_ = nullptr;
    QPointer<QWidget> rahmen_;
    QPointer<QStackedWidget> stapel_;
    QPointer<BildschirmElement> startSeite_;
    Kontext kontext_;
    Sprache rahmenSprache_ = Sprache::de;
    bool neubauGeplant_ = false;
    int anzahlRahmen_ = 0;
};

// The locale of a UI language: its code, for Brazilian Portuguese "pt" with the region "BR".
QLocale gebietsSchema(Sprache sprache);

} // namespace kwx
