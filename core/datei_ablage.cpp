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
    if (!text || jsonZuTief(*text)) return false;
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

    std::string text;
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
            text = textVorratVon(planId).text(dokument, "\"_id\":" + Json(planId).dump());
        }
    } catch (const Json::exception& e) {
        return DateiErgebnis::fehlschlag(std::string("Plan kann nicht als JSON geschrieben werden: ") +
                                         e.what());
    }
    // A new name: the new file must read as newer than the old one, so that a crash before the old one
    // is deleted still lets the next start pick the new one.
    std::optional<std::filesystem::file_time_type> neuerAls;
    if (vorher && vorher->native() != pfad.native()) {
        std::error_code ec;
        if (const auto zeit = std::filesystem::last_write_time(*vorher, ec); !ec) neuerAls = zeit;
    }
    if (auto e = schreibeAtomar(pfad, text, neuerAls); !e) return e;
    merkeDatei(planId, pfad);

    if (vorher && vorher->native() != pfad.native()) {
        std::error_code ec;
        std::filesystem::remove(*vorher, ec);
        // The plan itself is saved; a left-over old file only costs a duplicate that the next start folds.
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

GelesenesDokument lesePlanDatei(const std::filesystem::path& datei)
{
    GelesenesDokument ergebnis;
    std::string fehler;
    auto text = leseDateiText(datei, hoechstePlanDateiGroesse, &fehler);
    if (!text) {
        ergebnis.fehler = fehler.empty() ? "nicht lesbar" : fehler;
        return ergebnis;
    }
    if (jsonZuTief(*text)) {
        ergebnis.fehler = "zu tief verschachtelt";
        return ergebnis;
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

PlanDokumente DateiAblage::ladePlanDateien()
{
    PlanDokumente plaene;
    std::filesystem::path ordner;
    if (auto e = planOrdnerBereit(ordner); !e) {
        protokolliere("Planordner nicht lesbar", e.fehler);
        return plaene;
    }
    dateiNachId_.clear();

    std::vector<std::filesystem::path> dateien;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        std::error_code typFehler;
        if (!it->is_regular_file(typFehler) || typFehler) continue;
        if (!utf8AusPfad(it->path().filename()).ends_with(".json")) continue;
        dateien.push_back(it->path());
    }
    if (ec) protokolliere("Planordner nicht vollständig lesbar", ec.message());
    // The directory order is arbitrary; a fixed order decides between two files of one id and one time.
    std::sort(dateien.begin(), dateien.end());

    auto ueberspringe = [](const std::filesystem::path& datei, const std::string& grund) {
        protokolliere("Plandatei übersprungen", utf8AusPfad(datei.filename()) + ": " + grund);
    };
    struct Gelesen
    {
        std::filesystem::path datei;
        std::filesystem::file_time_type zeit;
        bool neuZuSchreiben = false;
    };
    std::vector<Gelesen> herkunft; // parallel to `plaene`
    std::vector<std::string> ersatzIds;
    // Reading and parsing is most of a start with many plans and each file stands alone, so the files
    // are read on several threads; everything that decides between files stays in file order.
    std::vector<GelesenesDokument> gelesen(dateien.size());
    fuerJedenParallel(dateien.size(), [&](std::size_t i) {
        try {
            gelesen[i] = lesePlanDatei(dateien[i]);
        } catch (const std::exception& e) {
            gelesen[i] = {Json(), e.what()};
        }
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
        const auto vorhanden = plaene.begin() + static_cast<std::ptrdiff_t>(eintrag->second);
        // Two files of one plan are what a crash between writing a renamed plan's new file and deleting
        // its old one leaves behind. The newer file holds the last save (a rename makes its new file
        // newer); the older one goes, so the next rename cannot trip over it.
        Gelesen& alt = herkunft[static_cast<std::size_t>(vorhanden - plaene.begin())];
        const bool neuer = zeit >= alt.zeit;
        const std::filesystem::path verlierer = neuer ? alt.datei : datei;
        const std::filesystem::path gewinner = neuer ? datei : alt.datei;
        if (neuer) {
            vorhanden->second = std::move(dokument);
            alt = {datei, zeit, neuZuSchreiben};
        }
        std::error_code loeschFehler;
        std::filesystem::remove(verlierer, loeschFehler);
        protokolliere(
            loeschFehler ? "Ältere Plandatei konnte nicht gelöscht werden" : "Ältere Plandatei gelöscht",
            utf8AusPfad(verlierer.filename()) + ": gleicher Plan wie " + utf8AusPfad(gewinner.filename()));
    }
    // The map was cleared above and the ids are unique by now.
    dateiNachId_.reserve(plaene.size());
    for (std::size_t i = 0; i < plaene.size(); ++i)
        dateiNachId_.emplace_back(plaene[i].first, herkunft[i].datei);

    for (std::size_t i = 0; i < plaene.size(); ++i) {
        if (!herkunft[i].neuZuSchreiben) continue;
        if (auto e = speicherePlanDatei(plaene[i].first, plaene[i].second); !e)
            protokolliere("Plandatei konnte nicht neu geschrieben werden", e.fehler);
    }
    return plaene;
}

} // namespace kwx
