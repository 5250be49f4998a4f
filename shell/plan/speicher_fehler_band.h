#pragma once

#include "core/qt/bildschirm_element.h"

namespace kwx {

// The band "Nicht gespeichert" (key "speicherfehler_band") while the plan store holds a save
// failure; nothing, taking no room, otherwise. It looks the store up itself and follows it.
class SpeicherFehlerBand : public BildschirmElement
{
  public:
    explicit SpeicherFehlerBand(const Kontext& kontext, QWidget* eltern = nullptr);

  protected:
    QWidget* baue() override;
};

} // namespace kwx
