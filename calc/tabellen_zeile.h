#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kwx {

// The kind of a row; renderers that shade rows by position rely on this order.
enum class ZeilenArt { normal, gruppe, summe, ergebnis };

// "ZeilenArt." followed by the member name.
std::string zeilenArtAlsText(ZeilenArt art);

// One row of a figures table, built against one list of period columns.
struct TabellenZeile
{
    std::string bezeichnung; // translated label or a name the user entered
    // One value per period of the columns the row was built for; absent on `gruppe` headings.
    std::optional<std::vector<double>> werte;
    ZeilenArt art = ZeilenArt::normal;
    // Detail rows a renderer may fold in and out; `normal` rows over the same columns.
    std::vector<TabellenZeile> unterzeilen;
};

} // namespace kwx
