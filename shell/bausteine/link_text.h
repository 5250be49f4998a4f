#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// Style of a text; unset parts come from the surrounding default (14 px when no size is given).
struct TextStil
{
    std::optional<int> groesse = std::nullopt; // pixels
    std::optional<QColor> farbe = std::nullopt;
    std::optional<double> zeilenHoehe = std::nullopt; // multiple of the font size
    bool fett = false;
};

// The shown text and the address of a web address found in a text, or none when the match is no
// usable address. Trailing ". , ; : ! ? )" are not part of the link; "www." gets "https://".
std::optional<std::pair<std::string, QUrl>> pruefeLink(std::string_view treffer);

// A text in which web addresses become links that open in the browser and the markers "⋮" and
// "ⓘ" become the three-dots and the info icon.
class LinkText : public QLabel
{
  public:
    explicit LinkText(std::string text, TextStil stil = {}, QWidget* eltern = nullptr);

    const std::string& quelltext() const { return text_; }
    // The links of the shown text in order: shown text and address.
    const std::vector<std::pair<std::string, QUrl>>& links() const { return links_; }
    // True when the text is shown as it is, without links or icons.
    bool istReinText() const { return reinText_; }
    // What a tap on link i does.
    void oeffneLink(std::size_t i) const;

  private:
    void baue();

    std::string text_;
    TextStil stil_;
    // The tap targets of the links shown; replaced at every build.
    std::vector<std::pair<std::string, QUrl>> links_;
    bool reinText_ = true;
};

} // namespace kwx
