// Reading an export file must end in the document or in one of the reader's four reasons; any
// other exception, a crash or a hang is a finding.
#include "calc/plan_datei.h"
#include "core/plan_export.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    try {
        kwx::lesePlanDatei(std::string_view(reinterpret_cast<const char*>(daten), groesse));
    } catch (const kwx::PlanFormatFehler&) {
    }
    return 0;
}
