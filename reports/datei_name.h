#pragma once

#include "core/plan.h"

#include <optional>
#include <string>

namespace kwx {

// The suggested file name of a report: the stem ("Finanzplan" when none), "_", the plan name with
// every run of characters outside A-Z, a-z, 0-9 and the German umlauts and ß turned into one
// underscore, cut to 80 characters and trimmed of underscores ("Plan" when nothing is left), and
// ".pdf". The stem is cleaned the same way but keeps its outer underscores.
std::string pdfDateiname(const Plan& plan, const std::optional<std::string>& stamm = std::nullopt);
std::string pdfDateiname(const std::string& planName, const std::string& stamm);

} // namespace kwx
