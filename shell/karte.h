#pragma once

#include "core/qt/kontext.h"
#include "shell/flaeche.h"

#include <functional>
#include <string>
#include <vector>

namespace kwx {

// A card of the theme: white, rounded 14, a 1-pixel border, its content clipped to the corners.
// With `beiTippen` the whole card reacts to taps (hover and press feedback, hand cursor).
class Karte : public Flaeche
{
  public:
    Karte(QWidget* kind, std::function<void()> beiTippen = nullptr,
          QMargins abstand = QMargins(16, 16, 16, 16), QWidget* eltern = nullptr);

    bool istTippbar() const { return static_cast<bool>(beiTippen_); }

  protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

  private:
    std::function<void()> beiTippen_;
    bool gedrueckt_ = false;
};

// A section title above a card whose rows are `inhalt`, stacked at full width.
class KartenAbschnitt : public QWidget
{
  public:
    KartenAbschnitt(const Kontext& kontext, const std::string& titel, const std::vector<QWidget*>& inhalt,
                    std::vector<std::string> hilfeSchluessel = {}, QWidget* eltern = nullptr);
};

// A key-figure tile: caption in small grey type above the value in large bold dark blue.
class KennzahlKachel : public Karte
{
  public:
    KennzahlKachel(const std::string& beschriftung, const std::string& wert, QWidget* eltern = nullptr);
};

} // namespace kwx
