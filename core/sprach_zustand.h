#pragma once

#include "core/sprache.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kwx {

class DateiAblage;

// The chosen UI language: stores a change in the settings and tells its listeners (the root
// rebuilds the whole screen tree). UI thread only.
class SprachZustand
{
  public:
    using Zuhoerer = std::function<void()>;
    // Writes one setting (key, text); a failure is thrown to the caller of setzeSprache.
    using SpeichereEinstellung = std::function<void(std::string_view schluessel, const std::string& wert)>;

    // Sets `aktuelleSprache` to `sprache`. `ablage` is handed on to screens that need the file
    // storage; `speichere` writes the setting `sprache`.
    SprachZustand(DateiAblage* ablage, Sprache sprache, SpeichereEinstellung speichere);

    DateiAblage* ablage() const { return ablage_; }
    Sprache sprache() const { return sprache_; }

    // Switches the UI language, notifies, then stores the setting `sprache` (its code). The current
    // language does nothing at all.
    void setzeSprache(Sprache sprache);

    // The number identifies the listener for entferneZuhoerer.
    int fuegeZuhoererHinzu(Zuhoerer zuhoerer);
    void entferneZuhoerer(int nummer);

  private:
    DateiAblage* ablage_;
    Sprache sprache_;
    SpeichereEinstellung speichere_;
    std::vector<std::pair<int, Zuhoerer>> zuhoerer_;
    int naechsteNummer_ = 0;
};

} // namespace kwx
