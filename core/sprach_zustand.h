#pragma once

#include "core/atomare_datei.h"
#include "core/sprache.h"
#include "core/zuhoerer_liste.h"

#include <functional>
#include <utility>
#include <vector>

namespace kwx {

class DateiAblage;

// The chosen UI language: stores a change in the settings and tells its listeners (the root
// rebuilds the whole screen tree). UI thread only.
class SprachZustand
{
  public:
    using Zuhoerer = ZuhoererListe::Zuhoerer;

    // Sets `aktuelleSprache` to `sprache`. The storage is kept for storing the setting `sprache`
    // and for screens that reach the file storage through the language state.
    SprachZustand(DateiAblage& ablage, Sprache sprache);

    DateiAblage& ablage() const { return ablage_; }
    Sprache sprache() const { return sprache_; }

    // Switches the UI language, notifies, then stores the setting `sprache` (its code) and returns
    // the result of that write. The current language does nothing at all.
    DateiErgebnis setzeSprache(Sprache sprache);

    // The number identifies the listener for entferneZuhoerer.
    int fuegeZuhoererHinzu(Zuhoerer zuhoerer);
    void entferneZuhoerer(int nummer);

  private:
    DateiAblage& ablage_;
    Sprache sprache_;
    ZuhoererListe zuhoerer_;
};

} // namespace kwx
