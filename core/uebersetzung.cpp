#include "core/uebersetzung.h"

// Interim: German only, placeholders filled. The loaded translation tables replace this.
namespace kwx {

namespace {
std::string fuelle(std::string text, const std::string& platzhalter, const std::string& wert)
{
    for (std::size_t pos = 0; (pos = text.find(platzhalter, pos)) != std::string::npos; pos += wert.size())
        text.replace(pos, platzhalter.size(), wert);
    return text;
}
} // namespace

std::string uebersetze(std::string_view deutsch) { return std::string(deutsch); }

std::string uebersetze(std::string_view deutsch, const std::vector<std::string>& werte)
{
    std::string t(deutsch);
    for (std::size_t i = 0; i < werte.size(); ++i)
        t = fuelle(t, "{" + std::to_string(i) + "}", werte[i]);
    return t;
}

std::string uebersetze(std::string_view deutsch, const std::vector<std::pair<std::string, std::string>>& werte)
{
    std::string t(deutsch);
    for (const auto& [name, wert] : werte)
        t = fuelle(t, "{" + name + "}", wert);
    return t;
}

bool istUebersetzbar(std::string_view) { return false; }
const std::vector<std::string>* uebersetzungenVon(std::string_view) { return nullptr; }

} // namespace kwx
