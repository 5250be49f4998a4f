#pragma once

#include "core/json.h"
#include "core/waehrung.h"

#include <string>
#include <string_view>

namespace kwx {

// Text in A1 of the company sheet before the format version and the plan id.
inline constexpr std::string_view ausfuellMarke = "KWX-AUSFUELLHILFE|";
inline constexpr int ausfuellFormatVersion = 1;

// The fill-in workbook of a plan document; with `neuerPlan` for a plan still to be created (the
// document is then one made from the template). Never changes the document; throws only when the
// package cannot be written.
std::string erstelleAusfuellhilfe(const Json& planDokument, bool neuerPlan = false,
                                  Waehrung waehrung = Waehrung::eur, const std::string& planId = {});

} // namespace kwx
