#pragma once

#include "core/plan.h"
#include "input/listen_zeile.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QDialog;
class QPushButton;
class QVBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;

namespace kwx {

// The single-line number field of the dialogs: the label above, the text field with the unit
// after it. It neither parses nor checks what is typed: the dialog reads `eingabe()->text()`
// with leseEingabezahl when the user confirms. `mitVorzeichen` asks for a keyboard with a sign.
class ZahlFeld : public QWidget
{
  public:
    ZahlFeld(const std::string& bezeichnung, const std::optional<std::string>& einheit,
             const std::string& text = {}, bool mitVorzeichen = false, QWidget* eltern = nullptr);
    QLineEdit* eingabe() const { return eingabe_; }
    QString text() const;

  private:
    QLineEdit* eingabe_ = nullptr;
};

// Once the number field loses focus it shows the number as it is read (gelesenerZahlText).
void zeigeGelesenBeimVerlassen(QLineEdit* feld);

// The drop-down of plan months: one entry per month index from `ersterMonat` to the last plan
// month, "<full month name> <calendar year>", with the index as its value. A selected month
// outside that range shows an empty field. Choosing an entry calls `beiAuswahl` with its index.
class MonatsAuswahl : public QWidget
{
  public:
    MonatsAuswahl(const Plan& plan, const std::string& bezeichnung, std::optional<int> gewaehlterMonat,
                  int ersterMonat, std::function<void(int)> beiAuswahl, QWidget* eltern = nullptr);
    QComboBox* auswahl() const { return auswahl_; }

  private:
    QComboBox* auswahl_ = nullptr;
};

// The "add" row under lists of entries: a plus and the bold label, blue and enabled with a tap
// handler, grey and disabled without one.
class HinzufuegenKachel : public ListenZeile
{
  public:
    HinzufuegenKachel(const std::string& bezeichnung, std::function<void()> beimTippen,
                      QWidget* eltern = nullptr);
};

// A modal dialog of the input pages, a card over the dimmed window (deletes itself when closed):
// the bold title, the caller's content in `inhalt`, then "Abbrechen" ("<vorsatz>_abbrechen") and
// the filled "Übernehmen" ("<vorsatz>_ok"). Cancel, Escape or a tap beside the card rejects it.
struct EingabeDialog
{
    QDialog* dialog = nullptr;
    QVBoxLayout* inhalt = nullptr;
    QPushButton* ok = nullptr;
};
EingabeDialog baueEingabeDialog(QWidget* fenster, const std::string& titel, const QString& vorsatz);

// A field label above an input, as the dialogs show it.
QLabel* feldBezeichnung(const std::string& text);
// Gives `feld` a column layout that starts with the label; the caller adds the input below it.
QVBoxLayout* beschrifteteSpalte(QWidget* feld, const std::string& bezeichnung);

} // namespace kwx
