#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kwx {

// Where a part's producer writes: it appends to `text` and calls `weiter()` now and then (after each
// row, say), which hands the text on to be deflated once a piece is full, so a large part is never
// held whole.
class TeilAusgabe
{
  public:
    std::string text;
    virtual void weiter() = 0;

  protected:
    TeilAusgabe() = default;
    TeilAusgabe(const TeilAusgabe&) = delete;
    TeilAusgabe& operator=(const TeilAusgabe&) = delete;
    ~TeilAusgabe() = default;
};

// A part as raw deflate data, with the CRC-32 and the length of its bytes.
struct KomprimierterTeil
{
    std::string daten;
    std::uint32_t crc = 0;
    std::uint64_t groesse = 0;
};

// Bytes of a part per piece deflated on its own, primed with the 32 KB before it: small enough that the
// parts of a small plan still spread over the threads, large enough that the pieces' block headers cost
// well under 1 % of the package.
inline constexpr std::size_t kompressionsStueck = 128 * 1024;

// Makes parts 0 to `anzahl - 1`, `erzeuge(i, ausgabe)`, in order on this thread, while pieces already
// written are deflated at `stufe` on up to seven more threads; `gleichzeitig`, the parts are made on
// all of them at once, for an `erzeuge` that may run for different parts side by side. A piece is the
// text of whole `weiter()` calls, so equal output gives equal bytes whatever the threads. The first
// exception of `erzeuge` is rethrown after the threads have stopped; a zlib failure throws
// std::runtime_error.
std::vector<KomprimierterTeil> komprimiereTeile(std::size_t anzahl,
                                                const std::function<void(std::size_t, TeilAusgabe&)>& erzeuge,
                                                int stufe, bool gleichzeitig = false);

} // namespace kwx
