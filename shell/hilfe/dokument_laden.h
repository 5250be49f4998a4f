#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kwx {

// The manual and the tutorial by the current UI language: the documentation site's address plus
// "KWX-Zentavo-Benutzerhandbuch.pdf" or "KWX-Zentavo-Tutorial.pdf" in German, else
// "KWX-Zentavo-User-Manual.pdf" or "KWX-Zentavo-Tutorial-EN.pdf".
std::string handbuchAdresse();
std::string tutorialAdresse();

// The cache of downloaded documents below the application folder.
std::filesystem::path dokuOrdner(const std::filesystem::path& anwendungsOrdner);

inline constexpr int dokuVerbindungsFrist = 8000;            // milliseconds
inline constexpr std::size_t dokuHoechstGroesse = 50u << 20; // bytes of one document

struct DokumentErgebnis
{
    std::optional<QByteArray> bytes; // the document, or none
    std::string fehler;              // why there is none; not shown to the user
};

// Downloads the document at `adresse` into `cacheOrdner` (file named by the address's last path
// segment, its entity tag in a side file with ".etag" added) and revalidates a cached copy with
// "if-none-match". A 304 gives the cached copy; a complete 200 answer that is a PDF of at most
// dokuHoechstGroesse replaces it atomically. Any failure (no connection, no progress for 8 s,
// another status, a broken or truncated body, a failed write) gives the cached copy when there is
// one. `fertig` runs once, later, on the UI thread, and not at all once `empfaenger` is gone.
void ladeDokument(const std::string& adresse, const std::filesystem::path& cacheOrdner, QObject* empfaenger,
                  std::function<void(DokumentErgebnis)> fertig);

} // namespace kwx
