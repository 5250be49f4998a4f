#pragma once

#include "core/qt/kontext.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;

namespace kwx {

// One open-source component of the program as the about page lists it.
struct OpenSourceKomponente
{
    std::string name;
    std::string lizenz;        // licence identifier
    std::string rechteinhaber; // rights holder
};

// The components the program is built from, in the about page's order. Build-only tools (the
// compiler, the test framework) are not part of the program and are not listed.
const std::vector<OpenSourceKomponente>& openSourceKomponenten();

// One entry of the licence registry: a package and its licence text, read on first use only.
struct LizenzEintrag
{
    std::string paket;
    std::function<std::string()> text;
};

// The registry behind the licence list. It starts with the licences of the libraries linked into
// the program; the start-up adds the font licence.
const std::vector<LizenzEintrag>& registrierteLizenzen();
// Adds the package, or gives a package registered before the new text.
void registriereLizenz(std::string paket, std::function<std::string()> text);

// Registers "Liberation Sans" with the text of fonts/LICENSE-LiberationSans.txt in the asset
// folder, read when the licence list first asks for it and kept from then on.
void registriereSchriftlizenz(const std::filesystem::path& assetOrdner);

// The rights line of the about page and the licence list: "© <current year> <publisher>".
std::string rechteZeile();

// The licence list page: program name, version, logo and rights line above the registered
// packages; choosing a package shows its licence text. The back button closes the page.
class LizenzSeite : public QWidget
{
  public:
    explicit LizenzSeite(const Kontext& kontext, QWidget* eltern = nullptr);

    // Shows the text of entry `index` of the registry.
    void zeigeText(int index);

  private:
    QListWidget* liste_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

// Opens the licence list as a new page route.
LizenzSeite* zeigeLizenzen(const Kontext& kontext);

} // namespace kwx
