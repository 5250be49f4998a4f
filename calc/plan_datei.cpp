/*
 * Gives the two-argument reader a trial that builds a temporary Plan and calculates it once.
 */
#include "calc/plan_datei.h"

#include "calc/rechenergebnis.h"

namespace kwx {

Json lesePlanDatei(std::string_view text)
{
    return lesePlanDatei(text, [](const std::shared_ptr<Json>& dokument) {
        const auto probe = std::make_shared<Plan>("pruefung", dokument);
        probe->ergebnis();
    });
}

} // namespace kwx
