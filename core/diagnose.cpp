/*
 * Keeps timestamped log lines in one app-wide state object and stores them in the settings, next
 * to a mark of the last known state. `lesePruefmodus` has to run first and decides whether lines
 * are kept; `starteDiagnose` then sets the storage and loads the old log, and until then nothing
 * is written. `merkeStand` leaves the mark and `beendeDiagnose` removes it, so a mark found at
 * start means the previous run broke off. A thread with a `ProtokollSammler` bypasses this state,
 * which has no lock.
 */
#include "core/diagnose.h"

#include "core/einstellungen.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace kwx {

namespace {

constexpr std::size_t hoechsteZeilen = 40;

struct DiagnoseZustand
{
    bool pruefmodusAn = false;
    // Lines logged before the check mode is known (reading the settings file that holds it), written
    // once it turns out to be on.
    bool pruefmodusBekannt = false;
    std::vector<std::string> vorDemStart;
    // Neither storage is owned here, so both must outlive their use. `lesePruefmodus` sets this
    // one, `starteDiagnose` the next.
    DateiAblage* schalterAblage = nullptr;
    DateiAblage* ablage = nullptr;
    std::vector<std::string> zeilen;
    bool unerwartetBeendet = false;
    std::optional<std::string> letzterStand;
    Uhr uhr;
};

DiagnoseZustand& zustand()
{
    static DiagnoseZustand z;
    return z;
}

} // namespace

bool pruefmodusAn()
{
    return zustand().pruefmodusAn;
}
void setzePruefmodusAn(bool an)
{
    zustand().pruefmodusAn = an;
    zustand().pruefmodusBekannt = true;
}
DateiAblage* pruefmodusAblage()
{
    return zustand().schalterAblage;
}
const std::vector<std::string>& diagnoseZeilen()
{
    return zustand().zeilen;
}
bool unerwartetBeendet()
{
    return zustand().unerwartetBeendet;
}
const std::optional<std::string>& letzterStand()
{
    return zustand().letzterStand;
}

void setzeDiagnoseUhr(Uhr uhr)
{
    zustand().uhr = std::move(uhr);
}

// Drops the storages and the clock too, and makes the check mode unknown again, so new lines wait
// as at program start.
void setzeDiagnoseZurueck()
{
    zustand() = DiagnoseZustand{};
}

std::string uhrzeitText()
{
    const auto jetzt = zustand().uhr ? zustand().uhr() : std::chrono::system_clock::now();
    const LokaleZeit z = lokaleZeit(jetzt).value_or(LokaleZeit{});
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%02d:%02d:%02d", z.stunde, z.minute, z.sekunde);
    return puffer;
}

namespace {

thread_local std::vector<std::pair<std::string, std::string>>* gesammelteZeilen = nullptr;

} // namespace

ProtokollSammler::ProtokollSammler(std::vector<std::pair<std::string, std::string>>& zeilen)
    : vorher_(gesammelteZeilen)
{
    gesammelteZeilen = &zeilen;
}

// Restoring the outer collector lets collectors nest; they must end in reverse order, on the
// thread that made them.
ProtokollSammler::~ProtokollSammler()
{
    gesammelteZeilen = vorher_;
}

void protokolliere(std::string_view meldung, std::string_view detail)
{
    // Comes before the first look at the shared state, so a collecting thread does not touch it.
    // The pair carries no time; the line gets one when it is logged later.
    if (gesammelteZeilen) {
        gesammelteZeilen->emplace_back(meldung, detail);
        return;
    }
    auto& z = zustand();
    // A mode known to be off drops the line; one not yet known lets it wait in `vorDemStart`.
    if (!z.pruefmodusAn && z.pruefmodusBekannt) return;
    std::string zeile = uhrzeitText() + "  " + std::string(meldung);
    if (!detail.empty()) zeile += " \u00B7 " + std::string(detail);
    auto& ziel = z.pruefmodusAn ? z.zeilen : z.vorDemStart;
    ziel.push_back(std::move(zeile));
    if (ziel.size() > hoechsteZeilen)
        ziel.erase(ziel.begin(), ziel.end() - static_cast<std::ptrdiff_t>(hoechsteZeilen));
    if (z.pruefmodusAn) sichereDiagnose();
}

bool ohneAbbruch(std::string_view tag, const std::function<void()>& aktion)
{
    try {
        aktion();
        return true;
    } catch (const std::exception& fehler) {
        protokolliere(tag, fehler.what());
    } catch (...) {
        protokolliere(tag, "unbekannter Fehler");
    }
    return false;
}

// A failed write is not logged: in check mode `protokolliere` would call this function again.
void sichereDiagnose()
{
    auto& z = zustand();
    if (!z.ablage) return;
    // A stray invalid byte in one message must not stop the whole log from being stored.
    const std::string text = Json(z.zeilen).dump(-1, ' ', false, Json::error_handler_t::replace);
    (void)setzeEinstellung(*z.ablage, einstellung::diagnoseLog, text);
}

void merkeStand(std::string_view stand)
{
    auto& z = zustand();
    if (!z.pruefmodusAn || !z.ablage) return;
    (void)setzeEinstellung(*z.ablage, einstellung::diagnoseLaeuft,
                           std::string(stand) + " (" + uhrzeitText() + ")");
}

void lesePruefmodus(DateiAblage& ablage)
{
    auto& z = zustand();
    z.schalterAblage = &ablage;
    // This read may itself log, for example about entries nested too deep. The mode becomes known
    // only afterwards, so at start such a line waits instead of being dropped.
    z.pruefmodusAn = leseEinstellung(ablage, einstellung::pruefmodus) == "1";
    z.pruefmodusBekannt = true;
}

void starteDiagnose(DateiAblage& ablage)
{
    auto& z = zustand();
    z.ablage = &ablage;
    z.unerwartetBeendet = false;
    z.letzterStand.reset();
    z.zeilen.clear();

    // A broken log starts empty; the state mark below is still handled, or it would never be cleared.
    if (auto log = leseEinstellung(ablage, einstellung::diagnoseLog)) {
        const Json liste = Json::parse(*log, nullptr, false);
        if (liste.is_array()) {
            std::vector<std::string> zeilen;
            bool gut = true;
            for (const auto& eintrag : liste) {
                // One entry that is no text rejects the whole list; the local copy keeps a
                // half-read list out of the log.
                if (!eintrag.is_string()) {
                    gut = false;
                    break;
                }
                zeilen.push_back(eintrag.get<std::string>());
            }
            if (gut) z.zeilen = std::move(zeilen);
        }
    }

    // Must come before `merkeStand("Start")`, which would overwrite the mark of the previous run.
    if (auto stand = leseEinstellung(ablage, einstellung::diagnoseLaeuft)) {
        z.unerwartetBeendet = true;
        z.letzterStand = *stand;
        // Added directly, because `protokolliere` would drop the line while the check mode is off.
        z.zeilen.push_back(uhrzeitText() +
                           "  UNERWARTETES ENDE der vorigen Sitzung. Letzter Stand: " + *stand);
        sichereDiagnose();
        (void)entferneEinstellung(ablage, einstellung::diagnoseLaeuft);
    }

    // What reading the settings found comes before "Start", which stores it with the log.
    std::vector<std::string> frueh = std::move(z.vorDemStart);
    z.vorDemStart.clear();
    if (z.pruefmodusAn) {
        z.zeilen.insert(z.zeilen.end(), std::make_move_iterator(frueh.begin()),
                        std::make_move_iterator(frueh.end()));
        protokolliere("Start", "native App");
        merkeStand("Start");
    }
}

void beendeDiagnose()
{
    auto& z = zustand();
    if (z.ablage) (void)entferneEinstellung(*z.ablage, einstellung::diagnoseLaeuft);
}

// The state mark stays stored, since the session is still running and may yet break off.
void loescheDiagnose()
{
    auto& z = zustand();
    z.zeilen.clear();
    z.unerwartetBeendet = false;
    z.letzterStand.reset();
    if (z.ablage) (void)entferneEinstellung(*z.ablage, einstellung::diagnoseLog);
}

} // namespace kwx
