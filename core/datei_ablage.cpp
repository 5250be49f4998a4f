#include "core/datei_ablage.h"

#include "core/utf8.h"

#include "core/diagnose.h"
#include "core/parallel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace kwx {

namespace {

constexpr std::size_t hoechsteNamensLaenge = 80;
constexpr int hoechsterZaehler = 100000;
// A file name holds at most 255 bytes on Linux and 255 UTF-16 units on Windows (never more units
// than UTF-8 bytes). The base leaves room for the largest counter, ".json", ".tmp" and the "_" put
// before a device name.
constexpr std::size_t hoechsteBasisBytes = 255 - (sizeof(" (100000).json.tmp") - 1) - 1;
// An id that holds no time keeps at most this much of the base, so the plan's name still shows.
constexpr std::size_t hoechsteIdBytes = 120;
// Windows opens no path longer than MAX_PATH (260 UTF-16 units with the closing NUL) unless the
// system's long-path setting is on, which it is not by default: plan file names are cut so the
// temporary file's path, with the largest counter, stays within it.
constexpr std::size_t hoechstePfadEinheiten = 259;
constexpr std::string_view laengsterAnhang = " (100000).json.tmp";

// ---- UTF-8 as code points, so cutting to 80 characters never splits one ----

std::u32string dekodiere(std::string_view text)
{
    return dekodiereUtf8(text);
}

std::string kodiere(const std::u32string& text)
{
    return kodiereUtf8(text);
}

// White space as Unicode counts it, so a no-break space between words also collapses.
bool istLeerraum(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// Characters no file name may hold on Windows; the path separators among them keep every plan
// file inside the plan folder.
bool istVerboten(char32_t c)
{
    return c < 0x20 || c == U'<' || c == U'>' || c == U':' || c == U'"' || c == U'/' || c == U'\\' ||
           c == U'|' || c == U'?' || c == U'*';
}

std::u32string ersetzeVerbotene(std::u32string text)
{
    for (char32_t& c : text)
        if (istVerboten(c)) c = U' ';
    return text;
}

std::u32string trimme(const std::u32string& text)
{
    std::size_t a = 0;
    std::size_t e = text.size();
    while (a < e && istLeerraum(text[a]))
        ++a;
    while (e > a && istLeerraum(text[e - 1]))
        --e;
    return text.substr(a, e - a);
}

std::u32string fasseLeerraumZusammen(const std::u32string& text)
{
    std::u32string aus;
    bool imLeerraum = false;
    for (char32_t c : text) {
        if (istLeerraum(c)) {
            if (!imLeerraum) aus.push_back(U' ');
            imLeerraum = true;
        } else {
            aus.push_back(c);
            imLeerraum = false;
        }
    }
    return trimme(aus);
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9 name devices on Windows, also with an extension after them;
// Windows reads the superscript digits ¹ ² ³ after COM and LPT as digits too.
bool istReservierterWindowsName(const std::string& dateiName)
{
    std::string stamm = dateiName.substr(0, dateiName.find('.'));
    while (!stamm.empty() && stamm.back() == ' ')
        stamm.pop_back();
    for (char& c : stamm)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (stamm == "CON" || stamm == "PRN" || stamm == "AUX" || stamm == "NUL") return true;
    const std::string_view nummer = std::string_view(stamm).substr(std::min<std::size_t>(3, stamm.size()));
    const bool geraeteNummer = (nummer.size() == 1 && nummer[0] >= '0' && nummer[0] <= '9') ||
                               nummer == "\u00B9" || nummer == "\u00B2" || nummer == "\u00B3";
    return (stamm.starts_with("COM") || stamm.starts_with("LPT")) && geraeteNummer;
}

std::string entschaerfeGeraetenamen(std::string dateiName)
{
    return istReservierterWindowsName(dateiName) ? "_" + dateiName : dateiName;
}

std::string zweiStellen(int wert)
{
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%02d", wert);
    return puffer;
}

// The id's cleaned text, cut to fit a file name.
std::string dateiTextDerId(std::string_view planId, std::size_t hoechstBytes)
{
    return std::string(schneideUtf8(kodiere(ersetzeVerbotene(dekodiere(planId))), hoechstBytes));
}

std::string endungEntfernt(std::string name)
{
    static constexpr std::string_view endung = ".json";
    for (std::size_t pos = name.find(endung); pos != std::string::npos; pos = name.find(endung, pos))
        name.erase(pos, endung.size());
    return name;
}

// Whether the file on disk is a copy of this plan (its `_id` names it).
bool gehoertZuPlan(const std::filesystem::path& datei, std::string_view planId)
{
    const auto text = leseDateiText(datei, hoechstePlanDateiGroesse);
    if (!text || jsonAufbauFehler(*text)) return false;
    const Json dokument = Json::parse(*text, nullptr, false);
    if (!dokument.is_object()) return false;
    const auto id = dokument.find("_id");
    return id != dokument.end() && id->is_string() && id->get_ref<const std::string&>() == planId;
}

} // namespace

Uhr systemUhr()
{
    return [] { return std::chrono::system_clock::now(); };
}

std::optional<LokaleZeit> lokaleZeit(std::chrono::system_clock::time_point zeit)
{
    const auto sekunden = std::chrono::floor<std::chrono::seconds>(zeit.time_since_epoch()).count();
    if (sekunden < std::numeric_limits<std::time_t>::min() ||
        sekunden > std::numeric_limits<std::time_t>::max())
        return std::nullopt;
    const auto t = static_cast<std::time_t>(sekunden);
    std::tm tm{};
#ifdef _WIN32
    if (localtime_s(&tm, &t) != 0) return std::nullopt;
#else
    if (!localtime_r(&t, &tm)) return std::nullopt;
#endif
    return LokaleZeit{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::chrono::system_clock::time_point zeitpunktAusLokal(const LokaleZeit& lokal)
{
    std::tm tm{};
    tm.tm_year = lokal.jahr - 1900;
    tm.tm_mon = lokal.monat - 1;
    tm.tm_mday = lokal.tag;
    tm.tm_hour = lokal.stunde;
    tm.tm_min = lokal.minute;
    tm.tm_sec = lokal.sekunde;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::optional<LokaleZeit> zeitAusPlanId(std::string_view planId)
{
    if (planId.empty()) return std::nullopt;
    std::uint64_t wert = 0;
    for (char c : planId) {
        unsigned ziffer = 0;
        if (c >= '0' && c <= '9')
            ziffer = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'z')
            ziffer = static_cast<unsigned>(c - 'a') + 10;
        else if (c >= 'A' && c <= 'Z')
            ziffer = static_cast<unsigned>(c - 'A') + 10;
        else
            return std::nullopt;
        if (wert > (std::numeric_limits<std::uint64_t>::max() - ziffer) / 36) return std::nullopt;
        wert = wert * 36 + ziffer;
    }
    // Microseconds beyond the clock's range cannot be a creation time.
    if (wert > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 1000))
        return std::nullopt;
    const auto zeit =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::microseconds(static_cast<std::int64_t>(wert))));
    auto lokal = lokaleZeit(zeit);
    if (!lokal || lokal->jahr < 2020 || lokal->jahr > 2200) return std::nullopt;
    return lokal;
}

DateiAblage::DateiAblage(std::filesystem::path anwendungsOrdner, Uhr uhr)
    : anwendungsOrdner_(std::move(anwendungsOrdner)), uhr_(uhr ? std::move(uhr) : systemUhr())
{
}

std::filesystem::path DateiAblage::planOrdner()
{
    std::filesystem::path ordner;
    planOrdnerBereit(ordner);
    return ordner;
}

DateiErgebnis DateiAblage::planOrdnerBereit(std::filesystem::path& ordner)
{
    if (planOrdnerCache_) {
        ordner = *planOrdnerCache_;
        return DateiErgebnis::erfolg();
    }
    ordner = anwendungsOrdner_ / "plaene";
    std::error_code ec;
    std::filesystem::create_directories(ordner, ec);
    if (ec)
        return DateiErgebnis::fehlschlag("Planordner kann nicht angelegt werden: " + utf8AusPfad(ordner) +
                                         ": " + ec.message());
    planOrdnerCache_ = ordner;
    return DateiErgebnis::erfolg();
}

std::filesystem::path DateiAblage::einstellungsDatei()
{
    std::error_code ec;
    std::filesystem::create_directories(anwendungsOrdner_, ec);
    return anwendungsOrdner_ / "einstellungen.json";
}

std::string DateiAblage::neuePlanId()
{
    const auto jetzt =
        std::chrono::duration_cast<std::chrono::microseconds>(uhr_().time_since_epoch()).count();
    std::uint64_t mikros = jetzt > 0 ? static_cast<std::uint64_t>(jetzt) : 0;
    if (mikros <= letzteIdMikros_) mikros = letzteIdMikros_ + 1;
    letzteIdMikros_ = mikros;
    static constexpr char ziffern[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string id;
    do {
        id.insert(id.begin(), ziffern[mikros % 36]);
        mikros /= 36;
    } while (mikros > 0);
    return id;
}

std::string DateiAblage::dateiNameFuerPlan(std::string_view planId, const std::optional<std::string>& name,
                                           std::size_t hoechstEinheiten)
{
    std::u32string text = fasseLeerraumZusammen(ersetzeVerbotene(dekodiere(name.value_or(""))));
    if (text.size() > hoechsteNamensLaenge) text = trimme(text.substr(0, hoechsteNamensLaenge));

    std::string zusatz;
    if (auto zeit = zeitAusPlanId(planId)) {
        zusatz = " - " + std::to_string(zeit->jahr) + "-" + zweiStellen(zeit->monat) + "-" +
                 zweiStellen(zeit->tag) + "-" + zweiStellen(zeit->stunde) + zweiStellen(zeit->minute);
    } else {
        // Ids of old files are arbitrary text and must not steer the path either.
        zusatz = " - " + dateiTextDerId(planId, hoechsteIdBytes);
    }
    // 80 characters of CJK or emoji exceed the bytes a file name may hold: cut by bytes as well,
    // on a character boundary.
    if (const std::string bytes = kodiere(text); bytes.size() > hoechsteBasisBytes - zusatz.size())
        text = trimme(dekodiere(schneideUtf8(bytes, hoechsteBasisBytes - zusatz.size())));
    // The same in UTF-16 units for the path; one unit is kept for the "_" before a device name.
    const std::size_t zusatzEinheiten = zeichenAnzahl(zusatz) + 1;
    const std::size_t namensEinheiten =
        hoechstEinheiten > zusatzEinheiten ? hoechstEinheiten - zusatzEinheiten : 0;
    if (zeichenAnzahl(kodiere(text)) > namensEinheiten) {
        std::size_t einheiten = 0;
        std::size_t n = 0;
        while (n < text.size() && einheiten + (text[n] > 0xFFFF ? 2 : 1) <= namensEinheiten)
            einheiten += text[n++] > 0xFFFF ? 2 : 1;
        text = trimme(text.substr(0, n));
    }
    while (!text.empty() && (text.back() == U'.' || text.back() == U' '))
        text.pop_back();
    const std::string basis = text.empty() ? std::string("Plan") : kodiere(text);
    return entschaerfeGeraetenamen(basis + zusatz);
}

DateiErgebnis DateiAblage::freierDateiPfad(const std::filesystem::path& ordner, std::string_view planId,
                                           const std::optional<std::string>& name,
                                           std::filesystem::path& pfad) const
{
    std::error_code absolutFehler;
    const std::filesystem::path absolut = std::filesystem::absolute(ordner, absolutFehler);
    const std::size_t ordnerEinheiten =
        zeichenAnzahl(utf8AusPfad(absolutFehler ? ordner : absolut)) + 1 + laengsterAnhang.size();
    const std::string basis = dateiNameFuerPlan(
        planId, name, ordnerEinheiten < hoechstePfadEinheiten ? hoechstePfadEinheiten - ordnerEinheiten : 0);
    for (int n = 1; n <= hoechsterZaehler; ++n) {
        const std::string dateiName = n == 1 ? basis + ".json" : basis + " (" + std::to_string(n) + ").json";
        const std::filesystem::path kandidat = ordner / pfadAusUtf8(dateiName);
        bool vergeben = false;
        bool eigener = false;
        for (const auto& [id, datei] : dateiNachId_) {
            if (datei.native() != kandidat.native()) continue;
            if (id == planId)
                eigener = true;
            else
                vergeben = true;
        }
        if (eigener) {
            pfad = kandidat;
            return DateiErgebnis::erfolg();
        }
        if (vergeben) continue;
        std::error_code ec;
        const bool existiert = std::filesystem::exists(kandidat, ec);
        if (ec) return DateiErgebnis::fehlschlag("Cannot check existence of file " + utf8AusPfad(kandidat));
        // A left-over file of this very plan (an old name whose delete failed) is its own to overwrite;
        // skipping it would pile up " (n)" copies that outsort the newest one.
        if (!existiert || gehoertZuPlan(kandidat, planId)) {
            pfad = kandidat;
            return DateiErgebnis::erfolg();
        }
    }
    return DateiErgebnis::fehlschlag("Kein freier Dateiname für " + basis);
}

std::optional<std::filesystem::path> DateiAblage::dateiVon(std::string_view planId) const
{
    for (const auto& [id, datei] : dateiNachId_)
        if (id == planId) return datei;
    return std::nullopt;
}

JsonTextVorrat& DateiAblage::textVorratVon(const std::string& planId)
{
    for (auto& [id, vorrat] : textVorrat_)
        if (id == planId) return vorrat;
    return textVorrat_.emplace_back(planId, JsonTextVorrat{}).second;
}

void DateiAblage::merkeDatei(const std::string& planId, const std::filesystem::path& pfad)
{
    for (auto& [id, datei] : dateiNachId_) {
        if (id == planId) {
            datei = pfad;
            return;
        }
    }
    dateiNachId_.emplace_back(planId, pfad);
}

DateiErgebnis DateiAblage::speicherePlanDatei(const std::string& planId, const Json& dokument)
{
    if (!dokument.is_object()) return DateiErgebnis::fehlschlag("Plandokument ist kein JSON-Objekt");
    std::filesystem::path ordner;
    if (auto e = planOrdnerBereit(ordner); !e) return e;
    const auto vorher = dateiVon(planId);

    std::optional<std::string> name;
    if (auto it = dokument.find("name"); it != dokument.end() && it->is_string())
        name = it->get<std::string>();
    std::filesystem::path pfad;
    if (auto e = freierDateiPfad(ordner, planId, name, pfad); !e) return e;

    std::string& text = planText_;
    try {
        if (dokument.contains("_id")) {
            Json datei = Json::object();
            datei["_id"] = planId;
            for (const auto& [schluessel, wert] : dokument.items())
                if (schluessel != "_id") // the id of the store wins over a stray copy in the document
                    datei[schluessel] = wert;
            text = datei.dump();
        } else {
            // The same bytes as dumping a copy with `_id` in front, without copying the document.
            textVorratVon(planId).text(dokument, "\"_id\":" + Json(planId).dump(), text);
        }
    } catch (const Json::exception& e) {
        return DateiErgebnis::fehlschlag(std::string("Plan kann nicht als JSON geschrieben werden: ") +
                                         e.what());
    }
    // What the next start would skip is not saved: the plan would vanish from the list.
    if (text.size() > hoechstePlanDateiGroesse)
        return DateiErgebnis::fehlschlag(std::string(planZuGrossFehler) + " (" + std::to_string(text.size()) +
                                         " Byte)");
    // A new name: the old file gets the new text first, so a crash before it is deleted leaves the same
    // document under both names, which the next start folds into one plan. The new file reads as the
    // newer one.
    std::optional<std::filesystem::file_time_type> neuerAls;
    if (vorher && vorher->native() != pfad.native()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(*vorher, ec))
            if (auto e = schreibeAtomar(*vorher, text); !e) return e;
        if (const auto zeit = std::filesystem::last_write_time(*vorher, ec); !ec) neuerAls = zeit;
    }
    if (auto e = schreibeAtomar(pfad, text, neuerAls); !e) return e;
    merkeDatei(planId, pfad);

    if (vorher && vorher->native() != pfad.native()) {
        std::error_code ec;
        std::filesystem::remove(*vorher, ec);
        // The plan itself is saved; the old file holds the same text and the next start folds it.
        if (ec)
            protokolliere("Alte Plandatei konnte nicht gelöscht werden",
                          utf8AusPfad(*vorher) + ": " + ec.message());
    }
    return DateiErgebnis::erfolg();
}

DateiErgebnis DateiAblage::loeschePlanDatei(const std::string& planId)
{
    std::erase_if(textVorrat_, [&](const auto& eintrag) { return eintrag.first == planId; });
    std::filesystem::path datei;
    auto it = std::find_if(dateiNachId_.begin(), dateiNachId_.end(),
                           [&](const auto& eintrag) { return eintrag.first == planId; });
    if (it != dateiNachId_.end()) {
        datei = it->second;
    } else {
        std::filesystem::path ordner;
        if (auto e = planOrdnerBereit(ordner); !e) return e;
        datei = ordner /
                pfadAusUtf8(entschaerfeGeraetenamen(dateiTextDerId(planId, hoechsteBasisBytes) + ".json"));
    }
    std::error_code ec;
    std::filesystem::remove(datei, ec);
    if (ec)
        return DateiErgebnis::fehlschlag("Plandatei kann nicht gelöscht werden: " + utf8AusPfad(datei) +
                                         ": " + ec.message());
    // Forgotten only once the file is gone, so a failed delete can be repeated.
    if (it != dateiNachId_.end()) dateiNachId_.erase(it);
    return DateiErgebnis::erfolg();
}

namespace {

struct GelesenesDokument
{
    Json dokument;
    // Why the file is skipped; empty when `dokument` holds its object.
    std::string fehler;
};

// Subfolder of the plan folder for second files of one plan; the start never reads it.
constexpr std::string_view beiseiteOrdner = "doppelt";

// Moves a second file of one plan into the subfolder, under a free name. A file that cannot be moved
// stays where it is and is folded again at the next start.
void legeBeiseite(const std::filesystem::path& ordner, const std::filesystem::path& datei,
                  const std::string& bleibt)
{
    const std::filesystem::path ziel = ordner / pfadAusUtf8(beiseiteOrdner);
    std::error_code ec;
    std::filesystem::create_directories(ziel, ec);
    const std::string name = utf8AusPfad(datei.filename());
    std::filesystem::path neu = ziel / datei.filename();
    for (int n = 2; !ec && std::filesystem::exists(neu, ec); ++n) {
        if (n > hoechsterZaehler) ec = std::make_error_code(std::errc::file_exists);
        neu = ziel / pfadAusUtf8(name + " (" + std::to_string(n) + ")");
    }
    if (!ec) std::filesystem::rename(datei, neu, ec);
    protokolliere(ec ? "Doppelte Plandatei konnte nicht beiseitegelegt werden"
                     : "Doppelte Plandatei beiseitegelegt",
                  name + ": gleicher Plan wie " + bleibt + (ec ? ": " + ec.message() : std::string()));
}

// Whether the file's name is one a save of this plan id gives: any plan name, then the id's part
// (" - " and its creation time), maybe a counter. Copies that a file manager makes add a suffix; a
// file cut off in the middle of a rename still has such a name, with another plan name.
bool hatEigenenNamen(const std::filesystem::path& datei, const std::string& planId)
{
    const std::string zusatz = DateiAblage::dateiNameFuerPlan(planId, std::string("x")).substr(1);
    std::string stamm = utf8AusPfad(datei.filename());
    if (!stamm.ends_with(".json")) return false;
    stamm.resize(stamm.size() - 5);
    if (stamm.ends_with(')')) {
        const std::size_t auf = stamm.rfind(" (");
        if (auf != std::string::npos && auf + 3 < stamm.size() &&
            std::all_of(stamm.begin() + static_cast<std::ptrdiff_t>(auf) + 2, stamm.end() - 1,
                        [](char c) { return c >= '0' && c <= '9'; }))
            stamm.resize(auf);
    }
    return stamm.ends_with(zusatz);
}

// A plan file's text, or why it is skipped.
std::optional<std::string> lesePlanText(const std::filesystem::path& datei, std::string& fehler)
{
    auto text = leseDateiText(datei, hoechstePlanDateiGroesse, &fehler);
    if (!text && fehler.empty()) fehler = "nicht lesbar";
    return text;
}

// What reading the file will cost; none, with the reason, when it is skipped before parsing.
std::optional<LadeKosten> pruefePlanDatei(const std::filesystem::path& datei, std::string& fehler)
{
    const auto text = lesePlanText(datei, fehler);
    if (!text) return std::nullopt;
    const JsonAufbau aufbau = pruefeJsonAufbau(*text);
    if (aufbau.fehler) {
        fehler = std::string(*aufbau.fehler);
        return std::nullopt;
    }
    return LadeKosten{text->size(), aufbau.speicher, aufbau.spitze};
}

// Reads the file that `pruefePlanDatei` priced at `kosten`. One that another instance saved anew in
// between (its size changed) is checked again and read only within that price.
GelesenesDokument lesePlanDatei(const std::filesystem::path& datei, const LadeKosten& kosten)
{
    GelesenesDokument ergebnis;
    const auto text = lesePlanText(datei, ergebnis.fehler);
    if (!text) return ergebnis;
    if (text->size() != kosten.bytes) {
        const JsonAufbau aufbau = pruefeJsonAufbau(*text);
        if (aufbau.fehler) {
            ergebnis.fehler = std::string(*aufbau.fehler);
            return ergebnis;
        }
        if (aufbau.speicher > kosten.speicher || aufbau.spitze > kosten.spitze ||
            text->size() > kosten.bytes) {
            ergebnis.fehler = "beim Lesen gewachsen";
            return ergebnis;
        }
    }
    ergebnis.dokument = Json::parse(*text, nullptr, false);
    if (ergebnis.dokument.is_discarded())
        ergebnis.fehler = "kein gültiges JSON";
    else if (!ergebnis.dokument.is_object())
        ergebnis.fehler = "kein JSON-Objekt";
    if (!ergebnis.fehler.empty()) ergebnis.dokument = Json();
    return ergebnis;
}

} // namespace

PlanDokumente DateiAblage::ladePlanDateien(std::size_t speicherRahmen)
{
    PlanDokumente plaene;
    std::filesystem::path ordner;
    if (auto e = planOrdnerBereit(ordner); !e) {
        protokolliere("Planordner nicht lesbar", e.fehler);
        return plaene;
    }
    dateiNachId_.clear();

    auto ueberspringe = [](const std::filesystem::path& datei, const std::string& grund) {
        protokolliere("Plandatei übersprungen", utf8AusPfad(datei.filename()) + ": " + grund);
    };
    // Temporary files of saves that were cut off; one younger than this start may belong to a save
    // of another instance that is still under way.
    const auto start = std::filesystem::file_time_type::clock::now();
    std::vector<std::filesystem::path> dateien;
    std::vector<std::pair<std::filesystem::path, std::string>> nichtGelesen;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        const std::string name = utf8AusPfad(it->path().filename());
        std::error_code typFehler;
        const bool datei = it->is_regular_file(typFehler) && !typFehler;
        if (name.ends_with(".json.tmp") && datei) {
            std::error_code tmpFehler;
            if (std::filesystem::last_write_time(it->path(), tmpFehler) < start && !tmpFehler &&
                std::filesystem::remove(it->path(), tmpFehler))
                protokolliere("Temporäre Datei entfernt", name);
            continue;
        }
        if (name == beiseiteOrdner) continue;
        // A link, a FIFO or a folder named like a plan file is never opened (a FIFO would block).
        if (!datei) {
            nichtGelesen.emplace_back(it->path(), "keine reguläre Datei");
            continue;
        }
        if (!name.ends_with(".json")) {
            nichtGelesen.emplace_back(it->path(), "endet nicht auf .json");
            continue;
        }
        dateien.push_back(it->path());
    }
    if (ec) protokolliere("Planordner nicht vollständig lesbar", ec.message());
    // The directory order is arbitrary; a fixed order decides between two files of one id.
    std::sort(dateien.begin(), dateien.end());
    std::sort(nichtGelesen.begin(), nichtGelesen.end());
    for (const auto& [datei, grund] : nichtGelesen)
        ueberspringe(datei, grund);

    struct Gelesen
    {
        std::filesystem::path datei;
        std::filesystem::file_time_type zeit;
        bool neuZuSchreiben = false;
        // A second plan under an id already taken: it gets an id of its own, written into its file.
        bool neueId = false;
    };
    std::vector<Gelesen> herkunft; // parallel to `plaene`
    std::vector<std::string> ersatzIds;
    // Reading and parsing is most of a start with many plans and each file stands alone, so the files
    // are read on several threads; everything that decides between files stays in file order.
    // The files are priced first, so what all documents take together stays bounded: the dearest ones
    // that do not fit are skipped, and the parses that hold much at once run one after the other.
    std::vector<GelesenesDokument> gelesen(dateien.size());
    std::vector<std::optional<LadeKosten>> kosten(dateien.size());
    fuerJedenParallel(dateien.size(), [&](std::size_t i) {
        try {
            kosten[i] = pruefePlanDatei(dateien[i], gelesen[i].fehler);
        } catch (const std::exception& e) {
            gelesen[i].fehler = e.what();
        }
    });
    const std::vector<bool> passt = passtInLadeSpeicher(kosten, speicherRahmen);
    LadeSchranke schranke;
    fuerJedenParallel(dateien.size(), [&](std::size_t i) {
        if (!kosten[i]) return;
        if (!passt[i]) {
            gelesen[i].fehler = "zu viel für den Arbeitsspeicher des Starts (" +
                                std::to_string(kosten[i]->spitze / (1024u * 1024u)) + " MB)";
            return;
        }
        schranke.betrete(kosten[i]->imFlug());
        try {
            gelesen[i] = lesePlanDatei(dateien[i], *kosten[i]);
        } catch (const std::exception& e) {
            gelesen[i] = {Json(), e.what()};
        }
        schranke.verlasse(kosten[i]->imFlug());
    });
    std::unordered_map<std::string, std::size_t> indexNachId;
    for (std::size_t d = 0; d < dateien.size(); ++d) {
        const std::filesystem::path& datei = dateien[d];
        if (!gelesen[d].fehler.empty()) {
            ueberspringe(datei, gelesen[d].fehler);
            continue;
        }
        Json dokument = std::move(gelesen[d].dokument);
        std::string planId;
        bool neuZuSchreiben = false;
        auto idIt = dokument.find("_id");
        if (idIt != dokument.end() && idIt->is_string()) {
            planId = idIt->get<std::string>();
        } else {
            neuZuSchreiben = true;
            const std::string roh = endungEntfernt(utf8AusPfad(datei.filename()));
            if (istGueltigesUtf8(roh)) {
                planId = roh;
            } else {
                // A plan id is text that JSON can hold. Two raw names that clean to the same text are
                // two plans, not one plan twice, so the later one gets a counter.
                planId = gueltigesUtf8(roh);
                for (int n = 2; std::find(ersatzIds.begin(), ersatzIds.end(), planId) != ersatzIds.end(); ++n)
                    planId = gueltigesUtf8(roh) + " (" + std::to_string(n) + ")";
                ersatzIds.push_back(planId);
            }
        }
        if (idIt != dokument.end()) dokument.erase(idIt);
        std::error_code zeitFehler;
        auto zeit = std::filesystem::last_write_time(datei, zeitFehler);
        if (zeitFehler) zeit = std::filesystem::file_time_type::min();

        const auto [eintrag, neu] = indexNachId.try_emplace(planId, plaene.size());
        if (neu) {
            plaene.emplace_back(planId, std::move(dokument));
            herkunft.push_back({datei, zeit, neuZuSchreiben});
            continue;
        }
        const std::size_t index = eintrag->second;
        Gelesen& alt = herkunft[index];
        if (gleichAufsBit(plaene[index].second, dokument)) {
            // The same document under two names is what a crash in the middle of a rename leaves
            // (a rename writes the new text to the old file first). One plan; the other file is kept
            // aside, the newer one (the rename's target) stays.
            const bool neuer = zeit >= alt.zeit;
            const std::filesystem::path verlierer = neuer ? alt.datei : datei;
            if (neuer) alt = {datei, zeit, neuZuSchreiben};
            legeBeiseite(ordner, verlierer, utf8AusPfad(herkunft[index].datei.filename()));
            continue;
        }
        // Another document under a taken id: a copy or a backup put into the folder. Nothing tells
        // which one is current, so neither is dropped: the second becomes a plan of its own, and a
        // file named as this plan's saves are keeps the id, so a copy never takes over the plan.
        const bool tausche = hatEigenenNamen(datei, planId) && !hatEigenenNamen(alt.datei, planId);
        plaene.emplace_back(std::string(), std::move(dokument));
        herkunft.push_back({datei, zeit, false, true});
        if (tausche) {
            std::swap(plaene[index].second, plaene.back().second);
            std::swap(herkunft[index], herkunft.back());
            herkunft[index].neueId = false;
            herkunft[index].neuZuSchreiben = neuZuSchreiben;
            herkunft.back().neueId = true;
            herkunft.back().neuZuSchreiben = false;
        }
    }
    // New ids only once every file's id is known, so none is given twice.
    for (std::size_t i = 0; i < plaene.size(); ++i) {
        if (!herkunft[i].neueId) continue;
        std::string id = neuePlanId();
        while (indexNachId.contains(id))
            id = neuePlanId();
        indexNachId.emplace(id, i);
        plaene[i].first = id;
    }
    // The map was cleared above and the ids are unique by now.
    dateiNachId_.reserve(plaene.size());
    for (std::size_t i = 0; i < plaene.size(); ++i)
        dateiNachId_.emplace_back(plaene[i].first, herkunft[i].datei);

    for (std::size_t i = 0; i < plaene.size(); ++i) {
        if (herkunft[i].neueId) {
            // In place and atomically: the file holds the old id or the new one, never both plans.
            DateiErgebnis e;
            try {
                e = schreibeAtomar(herkunft[i].datei,
                                   textVorratVon(plaene[i].first)
                                       .text(plaene[i].second, "\"_id\":" + Json(plaene[i].first).dump()));
            } catch (const Json::exception& fehler) {
                e = DateiErgebnis::fehlschlag(fehler.what());
            }
            protokolliere(e ? "Plandatei mit vergebener Id erhält eine neue" : "Neue Id nicht gespeichert",
                          utf8AusPfad(herkunft[i].datei.filename()) + ": " + plaene[i].first +
                              (e ? std::string() : ": " + e.fehler));
            continue;
        }
        if (!herkunft[i].neuZuSchreiben) continue;
        if (auto e = speicherePlanDatei(plaene[i].first, plaene[i].second); !e)
            protokolliere("Plandatei konnte nicht neu geschrieben werden", e.fehler);
    }
    return plaene;
}

} // namespace kwx
