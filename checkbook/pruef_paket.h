#pragma once

#include "checkbook/pruef_blatt.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kwx::pruef {

using DefinierteNamen = std::vector<std::pair<std::string, std::string>>; // in insertion order

// "&", "<", ">" and the double quote as entities. Characters XML 1.0 forbids (control characters
// other than tab, line feed and carriage return) are dropped: a user's plan or line name may hold
// them, and a part containing them does not open.
std::string maskiereXmlWert(const std::string& text);
std::string definierterNameXml(const std::string& name, const std::string& bezug);
std::string pruefmappenStile(const std::string& waehrungsSymbol);

// The .xlsx bytes of the sheets in file order.
std::string schreibePruefmappenPaket(const std::vector<std::unique_ptr<PruefBlatt>>& blaetter,
                                     const DefinierteNamen& definierteNamen, const std::string& titel,
                                     const std::string& waehrungsSymbol);
// The same bytes; each sheet is freed as soon as its part is written, so a large plan's sheets and
// parts are never all held at once.
std::string schreibePruefmappenPaket(std::vector<std::unique_ptr<PruefBlatt>>&& blaetter,
                                     const DefinierteNamen& definierteNamen, const std::string& titel,
                                     const std::string& waehrungsSymbol);

} // namespace kwx::pruef
