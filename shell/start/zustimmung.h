#pragma once

#include "core/datei_ablage.h"
#include "core/qt/kontext.h"

#include <QDialog>
#include <QPushButton>

#include <functional>
#include <string>

class QCloseEvent;

namespace kwx {

// Ends the program when the user declines the terms. True when the end is under way (the caller
// then stops); false lets the consent loop go on. Tests replace it to observe the call.
using BeendenFunktion = std::function<bool()>;
BeendenFunktion& beendenFunktion();
// The default: leaves the event loop with exit code 0 (or exits at once without one). Nothing
// about the refusal is stored, so the next start asks again.
bool beendeApp();

// A button whose label stays on one line and is scaled down to fit its width.
class EinzeiligerKnopf : public QPushButton
{
  public:
    EinzeiligerKnopf(const QString& text, bool gefuellt, QWidget* eltern = nullptr);
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The consent dialog: title "Nutzungsbedingungen", the consent text of the info asset and the
// buttons "Ablehnen" (focused), "Lesen" and "Zustimmen", which close it with "nein", "lesen" and
// "ok". Neither Escape nor the window's close request closes it.
class NutzungsbedingungenDialog : public QDialog
{
  public:
    explicit NutzungsbedingungenDialog(QWidget* eltern = nullptr);

    // The text the dialog closed with; empty while open.
    const std::string& ergebnis() const { return ergebnis_; }
    void schliesseMit(std::string ergebnis);

    void reject() override {}

  private:
    std::string ergebnis_;
};

// Shown after a refusal when the program did not end: why the app cannot be used without consent,
// and "Zurück zur Zustimmung". Neither Escape nor the close request closes it.
class AblehnungsDialog : public QDialog
{
  public:
    explicit AblehnungsDialog(QWidget* eltern = nullptr);
    void reject() override {}
};

// The consent loop: shows the consent dialog until the user agrees ("Zustimmen"), the program
// ends ("Ablehnen" with `beendenFunktion`) or `bildschirm` is gone. "Lesen" opens the terms page
// and shows the dialog again once that page is closed. Returns at once; `fertig` gets true when
// the user agreed and false otherwise.
void fordereZustimmung(const Kontext& kontext, QWidget* bildschirm, std::function<void(bool)> fertig);

// The start task: asks for consent while `startSeite` exists and records it (in memory, and in the
// settings when `ablage` is given; the caller takes it from the language state) at the time of
// `uhr`.
void pruefeNutzungsbedingungen(const Kontext& kontext, QWidget* startSeite, DateiAblage* ablage,
                               Uhr uhr = systemUhr());
// The same with the file storage of the context's language state (none without that scope).
void pruefeNutzungsbedingungen(const Kontext& kontext, QWidget* startSeite);

} // namespace kwx
