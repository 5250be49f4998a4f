#pragma once

#include "core/atomare_datei.h"
#include "core/json.h"
#include "core/lade_speicher.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// Source of the current time; tests hand in a fixed one.
using Uhr = std::function<std::chrono::system_clock::time_point()>;
Uhr systemUhr();

// A point in time in the machine's local time zone.
struct LokaleZeit
{
    int jahr = 1970;
    int monat = 1;
    int tag = 1;
    int stunde = 0;
    int minute = 0;
    int sekunde = 0;
    auto operator<=>(const LokaleZeit&) const = default;
};
// Local time of a time point; none when the platform cannot represent it.
std::optional<LokaleZeit> lokaleZeit(std::chrono::system_clock::time_point zeit);
// The time point of a local time (as the platform resolves it around clock changes).
std::chrono::system_clock::time_point zeitpunktAusLokal(const LokaleZeit& lokal);

// The loaded plan files: plan id -> plan document (without `_id`), in the order they were read.
using PlanDokumente = std::vector<std::pair<std::string, Json>>;

// Largest settings file that is read or written; a bigger one is treated as unreadable. The file holds
// a few texts and a log of 40 lines, a few KB.
inline constexpr std::size_t hoechsteDateiGroesse = 1024u * 1024u;
// Largest plan file that the plan folder's load reads: forty times the largest real plan. A bigger
// file is skipped before it is parsed, since its document would take many times its size in memory.
inline constexpr std::size_t hoechstePlanDateiGroesse = 8u * 1024u * 1024u;
// How the failure of a save refused for exceeding `hoechstePlanDateiGroesse` begins.
inline constexpr std::string_view planZuGrossFehler = "Plan ist zu groß zum Speichern";

// The file storage: the only writer of the plan files (folder "plaene") and of the settings file
// "einstellungen.json" inside the application-data folder that the caller hands in. All access is
// synchronous; every write is whole and atomic (see `schreibeAtomar`). The plan-file functions may run
// on the plan store's writer thread beside the UI thread's settings functions, but never two at once
// (the store waits for its writer before it touches the plan files itself).
class DateiAblage
{
  public:
    explicit DateiAblage(std::filesystem::path anwendungsOrdner, Uhr uhr = systemUhr());
    // One storage per run: a copy would keep its own, diverging map of plan files.
    DateiAblage(const DateiAblage&) = delete;
    DateiAblage& operator=(const DateiAblage&) = delete;

    const std::filesystem::path& anwendungsOrdner() const { return anwendungsOrdner_; }
    // The plan folder; created with all missing parents on first use and cached once that worked.
    std::filesystem::path planOrdner();
    // Path of "einstellungen.json"; creates the application-data folder when missing.
    std::filesystem::path einstellungsDatei();

    // A new plan id: microseconds since 1970 UTC in base 36. Strictly increasing within this storage,
    // so two plans created in the same microsecond still get different ids.
    std::string neuePlanId();

    // Base file name (without ".json"): the cleaned name (at most 80 characters, "Plan" when empty),
    // " - " and the creation time from the id as "YYYY-MM-DD-HHMM", or the cleaned id when it holds
    // no time. Never contains a path separator, control character or reserved Windows device name;
    // short enough in bytes that the name with a counter, ".json" and ".tmp" is a valid file name.
    // With `hoechstEinheiten`, the name is cut further so the base holds at most that many UTF-16 units.
    static std::string
    dateiNameFuerPlan(std::string_view planId, const std::optional<std::string>& name,
                      std::size_t hoechstEinheiten = std::numeric_limits<std::size_t>::max());
    // A free path for the plan in `ordner`: base + ".json", else base + " (n).json" from n = 2, skipping
    // paths that belong to another plan or exist on disk (unless the file there names this plan's id).
    // The base is cut so that even the temporary file's path with the largest counter stays within 259
    // UTF-16 units, which Windows opens without its long-path setting.
    DateiErgebnis freierDateiPfad(const std::filesystem::path& ordner, std::string_view planId,
                                  const std::optional<std::string>& name, std::filesystem::path& pfad) const;

    // Writes the plan file (`_id` first, then the document's keys, compact JSON); refused when the text
    // exceeds `hoechstePlanDateiGroesse`, which the start would skip. A plan keeps its file until its
    // `name` changes; then the old file gets the new text, the new file is written and the old one
    // deleted (a rename that a crash can cut off only into one document under two names).
    DateiErgebnis speicherePlanDatei(const std::string& planId, const Json& dokument);
    // Deletes the plan's file; a file that is already gone counts as deleted.
    DateiErgebnis loeschePlanDatei(const std::string& planId);
    // Reads every regular "*.json" file of the plan folder. Other entries and files that cannot be
    // read, are larger than `hoechstePlanDateiGroesse`, fail `jsonAufbauFehler`, do not fit in
    // `speicherRahmen` with the cheaper ones (`passtInLadeSpeicher`), are no valid JSON or
    // hold no object are skipped (and logged in check mode); temporary files of saves older than
    // this start are removed. Files without a text `_id` load under their file name (made valid
    // UTF-8) and are rewritten under their regular name. Plans come in file-name order. No file is
    // deleted for a taken id: the same document in two files is one plan (the newer file stays, the
    // other moves to the subfolder "doppelt"); another document under a taken id becomes a plan of
    // its own under a new id, written into its file. A plan folder that cannot be created gives no
    // plans (logged).
    PlanDokumente ladePlanDateien(std::size_t speicherRahmen = hoechsterLadeSpeicher);

    // The plan's current file, when known.
    std::optional<std::filesystem::path> dateiVon(std::string_view planId) const;

    // The settings as last read or written (kept by the settings functions), so the file is read once
    // per run; none until first read.
    std::optional<Json>& einstellungenImSpeicher() { return einstellungen_; }

  private:
    std::filesystem::path anwendungsOrdner_;
    Uhr uhr_;
    std::optional<std::filesystem::path> planOrdnerCache_;
    std::vector<std::pair<std::string, std::filesystem::path>> dateiNachId_;
    std::uint64_t letzteIdMikros_ = 0;
    // The texts of each plan's last save, so an edit encodes only what it changed.
    std::vector<std::pair<std::string, JsonTextVorrat>> textVorrat_;
    // The text of the latest plan save; kept so the next save writes into memory already in use
    // instead of a fresh buffer of the file's size.
    std::string planText_;
    std::optional<Json> einstellungen_;

    DateiErgebnis planOrdnerBereit(std::filesystem::path& ordner);
    void merkeDatei(const std::string& planId, const std::filesystem::path& pfad);
    JsonTextVorrat& textVorratVon(const std::string& planId);
};

// Creation time encoded in a plan id (base 36, either letter case); none when the id is no such number
// or its local year lies outside 2020..2200.
std::optional<LokaleZeit> zeitAusPlanId(std::string_view planId);

} // namespace kwx
