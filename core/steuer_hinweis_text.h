#pragma once

#include <string>

namespace kwx {

// The one disclaimer about tax figures, in the same words everywhere (screens, PDF, workbooks),
// in the current UI language.
std::string steuerHinweisTitel();
std::string steuerHinweisText();

} // namespace kwx
