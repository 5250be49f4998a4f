/*
 * Converts a window placement to and from its stored bytes and decides which stored records may be
 * shown. Encoding and decoding walk the same eleven fields with a running position, so a change of
 * order in one must be made in the other. Before encoding, zumSpeichern replaces a minimized
 * state; on the way back, gespeichertePlatzierung decodes, rejects unusable records and normalizes
 * the rest.
 */
#include "host/fenster_platzierung.h"

namespace kwx {

namespace {

// Puts the lowest byte first whatever the machine's own byte order: 1280 (0x500) becomes 00 05 00
// 00. Moves `pos` on by four and does not check it against the end of the array.
void schreibe(PlatzierungsBytes& bytes, std::size_t& pos, std::uint32_t wert)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos++] = static_cast<std::uint8_t>(wert >> (8 * i));
}

// A negative value is stored as its two's complement: -1 becomes FF FF FF FF.
void schreibe(PlatzierungsBytes& bytes, std::size_t& pos, std::int32_t wert)
{
    schreibe(bytes, pos, static_cast<std::uint32_t>(wert));
}

std::uint32_t leseU32(std::span<const std::uint8_t> bytes, std::size_t& pos)
{
    std::uint32_t wert = 0;
    // Each byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or more
    // shifted by 24 would run into the sign bit.
    for (int i = 0; i < 4; ++i)
        wert |= static_cast<std::uint32_t>(bytes[pos++]) << (8 * i);
    return wert;
}

std::int32_t leseI32(std::span<const std::uint8_t> bytes, std::size_t& pos)
{
    return static_cast<std::int32_t>(leseU32(bytes, pos));
}

} // namespace

PlatzierungsBytes kodierePlatzierung(const FensterPlatzierung& p)
{
    PlatzierungsBytes bytes{};
    std::size_t pos = 0;
    schreibe(bytes, pos, p.laenge);
    schreibe(bytes, pos, p.flags);
    schreibe(bytes, pos, p.anzeigeBefehl);
    schreibe(bytes, pos, p.minimiertPosition.x);
    schreibe(bytes, pos, p.minimiertPosition.y);
    schreibe(bytes, pos, p.maximiertPosition.x);
    schreibe(bytes, pos, p.maximiertPosition.y);
    schreibe(bytes, pos, p.normalRechteck.links);
    schreibe(bytes, pos, p.normalRechteck.oben);
    schreibe(bytes, pos, p.normalRechteck.rechts);
    schreibe(bytes, pos, p.normalRechteck.unten);
    return bytes;
}

std::optional<FensterPlatzierung> dekodierePlatzierung(std::span<const std::uint8_t> bytes)
{
    // The only bounds check for the reads below, which take eleven times four bytes.
    if (bytes.size() != platzierungsBytes) return std::nullopt;
    FensterPlatzierung p;
    std::size_t pos = 0;
    p.laenge = leseU32(bytes, pos);
    p.flags = leseU32(bytes, pos);
    p.anzeigeBefehl = leseU32(bytes, pos);
    p.minimiertPosition.x = leseI32(bytes, pos);
    p.minimiertPosition.y = leseI32(bytes, pos);
    p.maximiertPosition.x = leseI32(bytes, pos);
    p.maximiertPosition.y = leseI32(bytes, pos);
    p.normalRechteck.links = leseI32(bytes, pos);
    p.normalRechteck.oben = leseI32(bytes, pos);
    p.normalRechteck.rechts = leseI32(bytes, pos);
    p.normalRechteck.unten = leseI32(bytes, pos);
    return p;
}

FensterPlatzierung zumSpeichern(FensterPlatzierung p)
{
    // With the flag set, command 2 becomes 3; without it, 1. The flags themselves stay in the
    // record.
    if (p.anzeigeBefehl == anzeige::minimiert || p.anzeigeBefehl == anzeige::minimieren)
        p.anzeigeBefehl = (p.flags & anzeige::maximiertWieder) ? anzeige::maximiert : anzeige::normal;
    return p;
}

std::optional<FensterPlatzierung>
gespeichertePlatzierung(std::span<const std::uint8_t> bytes,
                        const std::function<bool(const FensterRechteck&)>& aufEinemMonitor)
{
    std::optional<FensterPlatzierung> p = dekodierePlatzierung(bytes);
    if (!p || p->laenge != platzierungsBytes) return std::nullopt;
    // In 64 bits, so a rectangle with extreme corners cannot overflow into a plausible size.
    const FensterRechteck& r = p->normalRechteck;
    const std::int64_t breite = std::int64_t{r.rechts} - r.links;
    const std::int64_t hoehe = std::int64_t{r.unten} - r.oben;
    // A width of 199 fails and 200 passes. A rectangle with swapped corners has a negative size
    // and fails here too.
    if (breite <= 199 || hoehe <= 149) return std::nullopt;
    // An empty function counts as no monitor found; calling it would throw.
    if (!aufEinemMonitor || !aufEinemMonitor(r)) return std::nullopt;
    p->flags = 0;
    p->anzeigeBefehl = p->anzeigeBefehl == anzeige::maximiert ? anzeige::maximiert : anzeige::normal;
    return p;
}

} // namespace kwx
