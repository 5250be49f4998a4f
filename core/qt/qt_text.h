#pragma once

#include <QString>

#include <string_view>

namespace kwx {

// A UTF-8 text of the plan core as a QString. Include it from .cpp files only: files that still keep
// a local q of their own would otherwise see two.
inline QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kwx
