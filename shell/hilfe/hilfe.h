#pragma once

#include "core/qt/kontext.h"

#include <QToolButton>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kwx {

// Help key to its texts by language position (German first, then the order of `Sprache`).
using HilfeTexteKarte = std::unordered_map<std::string, std::vector<std::string>>;

// The help texts of the run, filled once at start; empty when the help asset is missing.
const HilfeTexteKarte& hilfeTexte();

// Fills hilfeTexte from the bytes of assets/hilfe.json: an object of help keys to lists of texts.
// Broken bytes (not UTF-8 or JSON, not an object) leave it as it is; at the first entry that is
// no list of texts reading stops, keeping the entries before it.
void ladeHilfetexte(std::string_view bytes);
// Same, from the file hilfe.json in the asset folder; a missing file changes nothing.
void ladeHilfetexteAusOrdner(const std::filesystem::path& assetOrdner);
// Replaces the help texts (tests).
void setzeHilfetexte(HilfeTexteKarte texte);

// The key's text in the current UI language (German where that text is empty or missing), or
// none when the key has no entry.
std::optional<std::string> hilfeText(std::string_view schluessel);

// The help keys whose help concerns taxes; their help sheet shows the tax disclaimer.
const std::vector<std::string_view>& steuerHilfeSchluessel();
bool betrifftSteuern(const std::vector<std::string>& schluessel);

// Opens the help sheet: the title, `zusatzInhalt` (the sheet takes it), the tax disclaimer when a
// key concerns taxes, then the text of every key that has one, in the given order. Returns at once.
void zeigeHilfe(const Kontext& kontext, const std::string& titel, const std::vector<std::string>& schluessel,
                QWidget* zusatzInhalt = nullptr);

// The info button that opens the help of its keys; hidden (taking no room) when none of them has
// a text.
class HilfeKnopf : public QToolButton
{
  public:
    HilfeKnopf(const Kontext& kontext, std::string titel, std::vector<std::string> schluessel,
               QWidget* eltern = nullptr);

    // Whether any key has a text, i.e. whether the button shows.
    bool hatHilfe() const { return hatHilfe_; }

  private:
    Kontext kontext_;
    std::string titel_;
    std::vector<std::string> schluessel_;
    bool hatHilfe_ = false;
};

} // namespace kwx
