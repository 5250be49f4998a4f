/*
 * Fetches one text from the plan document, treating a document that isn't an object like a missing
 * text.
 */
#include "input/plan_erlaeuterung.h"

#include "core/utf8.h"

namespace kwx {

std::string planErlaeuterung(const nlohmann::ordered_json& dokument)
{
    if (!dokument.is_object()) return {};
    const auto it = dokument.find("erlaeuterung");
    if (it == dokument.end() || !it->is_string()) return {};
    return trimmeLeerraum(it->get<std::string>());
}

} // namespace kwx
