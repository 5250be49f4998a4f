#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

// Outcome of a file operation: empty `fehler` means success, otherwise it holds the failure as text.
struct DateiErgebnis
{
    std::string fehler;

    bool ok() const { return fehler.empty(); }
    explicit operator bool() const { return ok(); }
    static DateiErgebnis erfolg() { return {}; }
    static DateiErgebnis fehlschlag(std::string text) { return {text.empty() ? "Unbekannter Fehler" : text}; }
};

// Writes the bytes whole and atomically: to the target path + ".tmp", flushed and synced to disk, then
// renamed over the target in one step. On failure the previous target file is left untouched, the
// temporary file is removed (as far as possible) and the failure is returned. With `neuerAls`, the new
// file's modification time is set later than that time before it takes the target's place, so a file
// that replaces another under a new name always reads as the newer one (file times are coarse).
DateiErgebnis schreibeAtomar(const std::filesystem::path& ziel, std::string_view bytes,
                             std::optional<std::filesystem::file_time_type> neuerAls = std::nullopt);

// Reads the whole file. None when it is no regular file (a FIFO, a device), cannot be opened or read,
// or is larger than `hoechstBytes`; `fehler`, when given, receives the reason.
std::optional<std::string> leseDateiText(const std::filesystem::path& datei, std::size_t hoechstBytes,
                                         std::string* fehler = nullptr);

// Paths from and to UTF-8 text, so that non-ASCII file names survive on Windows as well.
std::filesystem::path pfadAusUtf8(std::string_view utf8);
std::string utf8AusPfad(const std::filesystem::path& pfad);

// Test seam: the steps of `schreibeAtomar`. A hook set here is called at each step with the temporary
// file's path; when it returns a text, that step fails with it. `schreiben` is called after half of
// the bytes went to the temporary file, so a failure there is a write broken off in the middle.
enum class SchreibSchritt { oeffnen, schreiben, synchronisieren, umbenennen };
using SchreibHaken = std::function<std::optional<std::string>(SchreibSchritt, const std::filesystem::path&)>;
// Sets the hook (an empty function removes it). Only for tests; not thread-safe.
void setzeSchreibHaken(SchreibHaken haken);

} // namespace kwx
