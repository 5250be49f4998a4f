/*
 * Writes files by way of a synced temporary file and a rename, reads files up to a size limit, and
 * converts paths between UTF-8 and the platform's own form. Windows and POSIX each supply the same
 * small set of primitives (open, write all, sync, close, last error), so the order of steps in
 * `schreibeAtomar` is written only once. That order matters: the bytes are synced and the handle
 * closed before the rename, so the target name never points to half-written content. A
 * process-wide test hook can make a step fail.
 */
#include "core/atomare_datei.h"

#include "core/utf8.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kwx {

namespace {

SchreibHaken& haken()
{
    static SchreibHaken h;
    return h;
}

// None means "carry on", both when no hook is set and when the hook lets the step pass.
std::optional<std::string> hakenMeldet(SchreibSchritt schritt, const std::filesystem::path& tmp)
{
    if (!haken()) return std::nullopt;
    return haken()(schritt, tmp);
}

#ifdef _WIN32
// Unbuffered Win32 file access, so what `schreibeAlles` wrote is in the file, and the sync reaches
// the disk.
using Handle = HANDLE;
Handle oeffne(const std::filesystem::path& p)
{
    // CREATE_ALWAYS empties a temporary file left over from an earlier save. Sharing allows others
    // to read but not to write or delete while the handle is open.
    return CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool schreibeAlles(Handle h, const char* daten, std::size_t laenge)
{
    while (laenge > 0) {
        // WriteFile takes a 32-bit length, so larger data goes out in pieces of at most 1 GiB: 2.5
        // GiB become 1, 1 and 0.5.
        const DWORD stueck = laenge > 0x40000000u ? 0x40000000u : static_cast<DWORD>(laenge);
        DWORD geschrieben = 0;
        // A successful write of zero bytes counts as a failure, as the loop would otherwise never
        // end.
        if (!WriteFile(h, daten, stueck, &geschrieben, nullptr) || geschrieben == 0) return false;
        daten += geschrieben;
        laenge -= geschrieben;
    }
    return true;
}
bool synchronisiere(Handle h)
{
    return FlushFileBuffers(h) != 0;
}
bool schliesse(Handle h)
{
    return CloseHandle(h) != 0;
}
const Handle keinHandle = INVALID_HANDLE_VALUE;
// mingw's std::filesystem sets file times in whole seconds.
constexpr std::chrono::seconds kleinsterZeitSchritt{1};
int letzterFehler()
{
    return static_cast<int>(GetLastError());
}
std::string fehlerText(int nummer)
{
    return std::system_category().message(nummer);
}
#else
using Handle = int;
Handle oeffne(const std::filesystem::path& p)
{
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
bool schreibeAlles(Handle h, const char* daten, std::size_t laenge)
{
    while (laenge > 0) {
        const ssize_t n = ::write(h, daten, laenge);
        if (n < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked for, so the loop goes on from where it stopped.
        daten += n;
        laenge -= static_cast<std::size_t>(n);
    }
    return true;
}
bool synchronisiere(Handle h)
{
    return ::fsync(h) == 0;
}
bool schliesse(Handle h)
{
    return ::close(h) == 0;
}
constexpr Handle keinHandle = -1;
constexpr std::filesystem::file_time_type::duration kleinsterZeitSchritt{1};
int letzterFehler()
{
    return errno;
}
std::string fehlerText(int nummer)
{
    return std::strerror(nummer);
}
// The rename itself only survives a power cut once the folder's entry is on disk; best effort.
void synchronisiereOrdner(const std::filesystem::path& ordner)
{
    // A bare file name has an empty parent path, which stands for the working folder.
    const int fd = ::open(ordner.empty() ? "." : ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

std::string systemFehler(const std::string& was, const std::filesystem::path& pfad, int nummer)
{
    return was + " " + utf8AusPfad(pfad) + ": " + fehlerText(nummer);
}

// Replaces the target by the temporary file in one step; the failure as text.
std::optional<std::string> ersetze(const std::filesystem::path& tmp, const std::filesystem::path& ziel)
{
#ifdef _WIN32
    // Write-through makes the call return only once the move has reached the disk, so this branch
    // needs no folder sync of its own.
    if (MoveFileExW(tmp.c_str(), ziel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    const std::string grund = std::system_category().message(static_cast<int>(GetLastError()));
#else
    std::error_code ec;
    std::filesystem::rename(tmp, ziel, ec);
    if (!ec) {
        synchronisiereOrdner(ziel.parent_path());
        return std::nullopt;
    }
    const std::string grund = ec.message();
#endif
    return "Datei kann nicht umbenannt werden: " + utf8AusPfad(tmp) + " -> " + utf8AusPfad(ziel) + ": " +
           grund;
}

} // namespace

void setzeSchreibHaken(SchreibHaken neu)
{
    haken() = std::move(neu);
}

#ifdef _WIN32
// Windows names files in UTF-16. Converted here rather than by std::filesystem, which throws on a
// name it cannot convert: a file name may hold an unpaired surrogate, and text may hold broken UTF-8;
// either becomes U+FFFD.
std::filesystem::path pfadAusUtf8(std::string_view utf8)
{
    std::wstring breit;
    breit.reserve(utf8.size());
    for (char32_t c : dekodiereUtf8(utf8)) {
        if (c > 0x10FFFF) c = 0xFFFD;
        // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction, whose upper bits give 0xD83D and lower ten bits 0xDE00.
        if (c >= 0x10000) {
            breit.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            breit.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            breit.push_back(static_cast<wchar_t>(c));
        }
    }
    return std::filesystem::path(std::move(breit));
}

std::string utf8AusPfad(const std::filesystem::path& pfad)
{
    const std::wstring& breit = pfad.native();
    std::string text;
    text.reserve(breit.size());
    for (std::size_t i = 0; i < breit.size(); ++i) {
        const char32_t c = static_cast<char16_t>(breit[i]);
        // Only a high surrogate directly followed by a low one is joined, and `++i` consumes the
        // second unit: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < breit.size() && breit[i + 1] >= 0xDC00 &&
            breit[i + 1] <= 0xDFFF) {
            haengeUtf8An(text, 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(breit[++i]) - 0xDC00));
        } else {
            haengeUtf8An(text, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
        }
    }
    return text;
}
#else
std::filesystem::path pfadAusUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8AusPfad(const std::filesystem::path& pfad)
{
    const std::u8string text = pfad.u8string();
    return std::string(text.begin(), text.end());
}
#endif

DateiErgebnis schreibeAtomar(const std::filesystem::path& ziel, std::string_view bytes,
                             std::optional<std::filesystem::file_time_type> neuerAls)
{
    std::filesystem::path tmp = ziel;
    // Appended to the whole name ("a.json" becomes "a.json.tmp"), so the file lies in the target's
    // folder and the rename stays within one file system.
    tmp += ".tmp";

    // Removes the half-written temporary file; the target was never touched.
    auto scheitern = [&](std::string text) {
        // A failed removal is ignored, so the caller gets the original reason.
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return DateiErgebnis::fehlschlag(std::move(text));
    };

    if (auto f = hakenMeldet(SchreibSchritt::oeffnen, tmp)) return scheitern(*f);
    Handle h = oeffne(tmp);
    if (h == keinHandle)
        return scheitern(systemFehler("Datei kann nicht angelegt werden:", tmp, letzterFehler()));

    // Two halves give the hook a point in the middle of the write; 7 bytes are split into 3 and 4.
    const std::size_t haelfte = bytes.size() / 2;
    bool gut = schreibeAlles(h, bytes.data(), haelfte);
    // The first failure is kept and skips the later steps, but control still reaches the close
    // below.
    std::optional<std::string> fehler;
    if (!gut) fehler = systemFehler("Datei kann nicht geschrieben werden:", tmp, letzterFehler());
    if (!fehler) fehler = hakenMeldet(SchreibSchritt::schreiben, tmp);
    if (!fehler && !schreibeAlles(h, bytes.data() + haelfte, bytes.size() - haelfte))
        fehler = systemFehler("Datei kann nicht geschrieben werden:", tmp, letzterFehler());
    if (!fehler) fehler = hakenMeldet(SchreibSchritt::synchronisieren, tmp);
    if (!fehler && !synchronisiere(h))
        fehler = systemFehler("Datei kann nicht auf die Platte geschrieben werden:", tmp, letzterFehler());
    // Closed on failure too: the handle would leak otherwise, and Windows would refuse to remove
    // the file while it is open. The error number is fetched at once, before another call can
    // replace it.
    const int schliessFehler = schliesse(h) ? 0 : letzterFehler();
    if (fehler) return scheitern(*fehler);
    if (schliessFehler != 0)
        return scheitern(systemFehler("Datei kann nicht geschlossen werden:", tmp, schliessFehler));

    // Done after the last write, which would set the time anew, and before the rename, so the
    // target never shows the older time. A time equal to `neuerAls` is moved one step past it; a
    // later one stays.
    if (neuerAls) {
        std::error_code ec;
        const auto zeit = std::filesystem::last_write_time(tmp, ec);
        if (!ec && zeit <= *neuerAls)
            std::filesystem::last_write_time(tmp, *neuerAls + kleinsterZeitSchritt, ec);
        if (ec)
            return scheitern("Dateizeit kann nicht gesetzt werden: " + utf8AusPfad(tmp) + ": " +
                             ec.message());
    }
    if (auto f = hakenMeldet(SchreibSchritt::umbenennen, tmp)) return scheitern(*f);
    if (auto f = ersetze(tmp, ziel)) return scheitern(*f);
    return DateiErgebnis::erfolg();
}

std::optional<std::string> leseDateiText(const std::filesystem::path& datei, std::size_t hoechstBytes,
                                         std::string* fehler)
{
    auto melde = [&](std::string text) -> std::optional<std::string> {
        if (fehler) *fehler = std::move(text);
        return std::nullopt;
    };
    // Opening a FIFO waits for a writer and a device never ends: only regular files are read.
    std::error_code artFehler;
    // Links are followed, so a link to a regular file is read. A missing file or a failed query
    // falls through to the open below, which supplies the reason.
    if (const auto art = std::filesystem::status(datei, artFehler);
        !artFehler && std::filesystem::exists(art) && !std::filesystem::is_regular_file(art))
        return melde("Keine reguläre Datei: " + utf8AusPfad(datei));
#ifdef _WIN32
    std::FILE* f = _wfopen(datei.c_str(), L"rb");
#else
    std::FILE* f = std::fopen(datei.c_str(), "rb");
#endif
    if (!f)
        return melde("Datei kann nicht geöffnet werden: " + utf8AusPfad(datei) + ": " + std::strerror(errno));
    std::string inhalt;
    char puffer[65536];
    bool zuGross = false;
    for (;;) {
        const std::size_t n = std::fread(puffer, 1, sizeof puffer, f);
        if (n > 0) {
            // Checked while reading: the size a file claims is not trusted.
            if (inhalt.size() + n > hoechstBytes) {
                // Exactly `hoechstBytes` still passes: with a limit of 100000, reads of 65536 and
                // 34464 bytes fit, and one byte more ends the loop.
                zuGross = true;
                break;
            }
            inhalt.append(puffer, n);
        }
        // A short read means the end or an error. A file of exactly 65536 bytes takes a second
        // read that returns 0.
        if (n < sizeof puffer) break;
    }
    // Asked before the close, after which the stream may no longer be used.
    const bool lesefehler = std::ferror(f) != 0;
    std::fclose(f);
    if (zuGross) return melde("Datei ist zu groß: " + utf8AusPfad(datei));
    if (lesefehler) return melde("Datei kann nicht gelesen werden: " + utf8AusPfad(datei));
    return inhalt;
}

} // namespace kwx
