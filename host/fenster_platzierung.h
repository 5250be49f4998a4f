#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace kwx {

struct FensterPunkt
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct FensterRechteck
{
    std::int32_t links = 0;
    std::int32_t oben = 0;
    std::int32_t rechts = 0;
    std::int32_t unten = 0;
};

// The stored value is the platform's window placement record: 44 bytes, every field 32-bit little-endian.
inline constexpr std::size_t platzierungsBytes = 44;

// Show commands and the flag of the record that the host reads and writes.
namespace anzeige {
inline constexpr std::uint32_t normal = 1;          // SW_SHOWNORMAL
inline constexpr std::uint32_t minimiert = 2;       // SW_SHOWMINIMIZED
inline constexpr std::uint32_t maximiert = 3;       // SW_SHOWMAXIMIZED
inline constexpr std::uint32_t minimieren = 6;      // SW_MINIMIZE
inline constexpr std::uint32_t maximiertWieder = 2; // WPF_RESTORETOMAXIMIZED
} // namespace anzeige

struct FensterPlatzierung
{
    std::uint32_t laenge = platzierungsBytes;
    std::uint32_t flags = 0;
    std::uint32_t anzeigeBefehl = anzeige::normal;
    FensterPunkt minimiertPosition;
    FensterPunkt maximiertPosition;
    FensterRechteck normalRechteck;
};

using PlatzierungsBytes = std::array<std::uint8_t, platzierungsBytes>;

PlatzierungsBytes kodierePlatzierung(const FensterPlatzierung& platzierung);
// The record of exactly 44 bytes; none for any other size. The length field is not checked here.
std::optional<FensterPlatzierung> dekodierePlatzierung(std::span<const std::uint8_t> bytes);

// What is stored when the window goes: a minimized window is stored as maximized when it would be
// restored maximized, else as normal, so the next start never opens it minimized.
FensterPlatzierung zumSpeichern(FensterPlatzierung platzierung);

// The placement to show a stored value with: none unless the value has exactly 44 bytes, its length
// field says 44, its normal rectangle is at least 200 x 150 and `aufEinemMonitor` finds a monitor for
// it. Flags are cleared; the show command is maximized when it was stored so, else normal.
std::optional<FensterPlatzierung>
gespeichertePlatzierung(std::span<const std::uint8_t> bytes,
                        const std::function<bool(const FensterRechteck&)>& aufEinemMonitor);

} // namespace kwx
