// The reader outside check mode: no diagnosis log. The real log lives with the plan folder's
// storage, which the reader does not need.
#include "core/diagnose.h"

namespace kwx {

bool pruefmodusAn() { return false; }
void protokolliere(std::string_view, std::string_view) {}
ProtokollSammler::ProtokollSammler(std::vector<std::pair<std::string, std::string>>&) : vorher_(nullptr) {}
ProtokollSammler::~ProtokollSammler() = default;

} // namespace kwx
