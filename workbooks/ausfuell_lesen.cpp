/*
 * Turns the bytes of a filled-in workbook into rows keyed by the text in column A, and reads
 * single cells out of them by key and column. The bytes pass through the zip archive, the XML
 * parts, the shared strings and the rows of the sheets; at the end a marker among the keys decides
 * whether the file is accepted. Lenient parsers turn a cell value into a number, rate, yes/no or
 * text and give none when they cannot; the value readers built on them add the cell's place and
 * throw.
 */
#include "workbooks/ausfuell_lesen.h"

#include "core/import_grenze.h"
#include "core/plan_migration.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "workbooks/arbeitsmappe.h"
#include "workbooks/ausfuell_hilfe.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace kwx {

namespace {

// Drops a namespace prefix, so x:row and row compare equal. The searches below go by this name and
// do not look at the namespace itself.
std::string_view lokalName(const char* name)
{
    std::string_view n(name);
    const auto p = n.rfind(':');
    return p == std::string_view::npos ? n : n.substr(p + 1);
}

// Visits the descendants of `wurzel` in document order without recursion (deep files must not
// exhaust the stack).
template <class F> void jedesNachfahren(const pugi::xml_node& wurzel, std::string_view name, F&& f)
{
    pugi::xml_node n = wurzel.first_child();
    while (n) {
        if (n.type() == pugi::node_element && lokalName(n.name()) == name) f(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until an ancestor has a next sibling. The comparison with wurzel ends the climb
        // there; without it the walk would go on into the siblings of the subtree.
        while (n && n != wurzel && !n.next_sibling())
            n = n.parent();
        if (!n || n == wurzel) break;
        n = n.next_sibling();
    }
}

pugi::xml_node kind(const pugi::xml_node& e, std::string_view name)
{
    for (pugi::xml_node k = e.first_child(); k; k = k.next_sibling())
        if (k.type() == pugi::node_element && lokalName(k.name()) == name) return k;
    return {};
}

// Compares local names, so id finds r:id on a sheet element but not sheetId. An attribute that is
// present but empty gives an empty string, not none.
std::optional<std::string> attribut(const pugi::xml_node& e, std::string_view name)
{
    std::optional<std::string> wert;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
        if (lokalName(a.name()) == name) wert = a.value(); // the last of several wins
    return wert;
}

// Joins the pieces directly under e, because a CDATA section splits one text into several nodes.
// Text inside child elements is left out.
std::string textVon(const pugi::xml_node& e)
{
    std::string t;
    for (pugi::xml_node k = e.first_child(); k; k = k.next_sibling())
        if (k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata) t += k.value();
    return t;
}

// The texts of all `t` below `e`, without phonetic runs.
std::string laufTexte(const pugi::xml_node& e)
{
    std::string t;
    jedesNachfahren(e, "t", [&](const pugi::xml_node& n) {
        if (lokalName(n.parent().name()) != "rPh") t += textVon(n);
    });
    return t;
}

bool istLeer(std::string_view t)
{
    return trimmeLeerraum(std::string(t)).empty();
}

// Takes the whole text or nothing: 12a, a leading space, a plus sign and a number beyond long long
// all give none.
std::optional<long long> ganzzahlAus(std::string_view t)
{
    long long n = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
    return n;
}

// Optional sign, digits, optional fraction, optional exponent; none for anything else or a
// result that is not finite.
std::optional<double> dezimalAus(std::string_view t)
{
    // The form is checked by hand first because from_chars also accepts inf and nan. Digits before
    // and after the point are counted together, so 5. and .5 pass but a lone point does not.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t ziffern = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++ziffern;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++ziffern;
    }
    if (ziffern == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++exp;
        if (exp == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    // Steps over a plus sign, which from_chars rejects; a minus sign is left for it to read. A
    // value out of range, such as 1e999, fails here and gives none.
    const std::size_t anfang = (!t.empty() && t[0] == '+') ? 1 : 0;
    double x = 0.0;
    const auto [p, ec] = std::from_chars(t.data() + anfang, t.data() + t.size(), x);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// Whole numbers come out without a fraction, 12.0 as 12; the bound of 1e15 keeps the cast within
// long long. Other numbers get the shortest digits that read back to the same value.
std::string zahlText(double x)
{
    if (std::isfinite(x) && std::fabs(x) < 1e15 && x == std::floor(x))
        return std::to_string(static_cast<long long>(x));
    char puffer[64];
    const auto [p, ec] = std::to_chars(puffer, puffer + sizeof puffer, x);
    return ec == std::errc() ? std::string(puffer, p) : std::string();
}

std::string textForm(const AusfuellWert& w)
{
    if (const auto* d = std::get_if<double>(&w)) return zahlText(*d);
    if (const auto* s = std::get_if<std::string>(&w)) return *s;
    if (const auto* b = std::get_if<bool>(&w)) return *b ? "true" : "false";
    return std::get<UnbrauchbarerWert>(w).inhalt;
}

// Lower case for the yes/no words of the UI languages (Latin, Latin-1 and Cyrillic letters).
std::string kleinGeschrieben(const std::string& t)
{
    std::u32string u = dekodiereUtf8(t);
    for (auto& c : u) {
        // 0xD7, the multiplication sign, lies among the Latin-1 capitals but has no lower case.
        // The Cyrillic capitals from 0x400 on are 0x50 away from their small letters, not 0x20:
        // 0x401 becomes 0x451.
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c += 0x20;
        else if (c >= 0x410 && c <= 0x42F)
            c += 0x20;
        else if (c >= 0x400 && c <= 0x40F)
            c += 0x50;
        else if (c == 0x490)
            c = 0x491;
    }
    return kodiereUtf8(u);
}

ImportFehler zuGrossEntpackt()
{
    return ImportFehler(uebersetze(
        "Ein Teil der Datei ist entpackt unverhältnismäßig groß. Die Datei wird nicht eingelesen."));
}

// Owns one libzip handle. A failed open does not throw but leaves archiv_ null, so offen() has to
// be asked before the other methods, which pass archiv_ on unchecked.
class ZipArchiv
{
  public:
    explicit ZipArchiv(std::string_view bytes)
    {
        zip_error_t fehler;
        zip_error_init(&fehler);
        // The 0 tells libzip not to free the buffer. It makes no copy either, so the bytes must
        // outlive this object.
        zip_source_t* quelle = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &fehler);
        if (quelle != nullptr) {
            // On success the archive takes over the source; on failure it still belongs to this
            // code and would leak if it were not freed.
            archiv_ = zip_open_from_source(quelle, ZIP_RDONLY, &fehler);
            if (archiv_ == nullptr) zip_source_free(quelle);
        }
        zip_error_fini(&fehler);
    }
    ~ZipArchiv()
    {
        if (archiv_ != nullptr) zip_discard(archiv_);
    }
    ZipArchiv(const ZipArchiv&) = delete;
    ZipArchiv& operator=(const ZipArchiv&) = delete;

    bool offen() const { return archiv_ != nullptr; }
    zip_int64_t eintraege() const { return zip_get_num_entries(archiv_, 0); }

    // The size the part's header claims (0 when unknown); the inflating below does not trust it.
    std::uint64_t angegebeneGroesse(const std::string& name) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archiv_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
        return st.size;
    }

    // The part's bytes; none when it is missing or cannot be read. Stops inflating as soon as the
    // part grows beyond the limits, whatever its header claims.
    std::optional<std::string> teil(const std::string& name) const
    {
        const zip_int64_t index = zip_name_locate(archiv_, name.c_str(), 0);
        if (index < 0) return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archiv_, static_cast<zip_uint64_t>(index), 0, &st) != 0) return std::nullopt;
        // An unknown packed size counts as 0 and leaves the floor of 1 MB. For 2 KB packed, 200
        // times is 400 KB and the floor applies; 10 KB allow about 2 MB; 1 MB would allow 200 MB,
        // so the cap of 100 MB applies.
        const std::uint64_t gepackt = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // Small parts compress far beyond the ratio without being a bomb; the ratio counts from 1 MB on.
        const std::uint64_t grenze = std::min<std::uint64_t>(
            hoechsteTeilGroesse, std::max<std::uint64_t>(1024u * 1024u, gepackt * hoechstesPackVerhaeltnis));
        zip_file_t* datei = zip_fopen_index(archiv_, static_cast<zip_uint64_t>(index), 0);
        if (datei == nullptr) return std::nullopt;
        std::string inhalt;
        char puffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(datei, puffer, sizeof puffer);
            if (n < 0) {
                zip_fclose(datei);
                return std::nullopt;
            }
            if (n == 0) break;
            inhalt.append(puffer, static_cast<std::size_t>(n));
            entpackt_ += static_cast<std::uint64_t>(n);
            // Checked after each block, so at most one buffer is held beyond the limit. entpackt_
            // runs on across calls: a part read for two sheets counts twice. The handle is closed
            // before the throw because nothing else would release it.
            if (inhalt.size() > grenze || entpackt_ > hoechsteMappenGroesse) {
                zip_fclose(datei);
                throw zuGrossEntpackt();
            }
        }
        zip_fclose(datei);
        return inhalt;
    }

  private:
    zip_t* archiv_ = nullptr;
    mutable std::uint64_t entpackt_ = 0; // bytes inflated from every part so far
};

// Null stands for a part that is missing, unreadable or not well formed, and the caller decides
// whether that matters. A broken limit or a DOCTYPE throws instead.
std::unique_ptr<pugi::xml_document> leseXmlTeil(const ZipArchiv& archiv, const std::string& name)
{
    const auto bytes = archiv.teil(name);
    if (!bytes) return nullptr;
    // Counts on the raw bytes, closing tags included, so that an oversized tree is refused before
    // the parser allocates it.
    if (static_cast<std::size_t>(std::count(bytes->begin(), bytes->end(), '<')) > hoechsteTagsJeTeil)
        throw zuGrossEntpackt();
    const std::string text = gueltigesUtf8(*bytes);
    if (text.find("<!DOCTYPE") != std::string::npos)
        throw ImportFehler(
            uebersetze("Die Datei enthält eine DOCTYPE-Angabe und wird aus Sicherheitsgründen nicht "
                       "eingelesen."));
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses its own copy, so text may go away on return. parse_default drops text
    // nodes that are only white space, so such a cell text reads as empty.
    if (!doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return nullptr;
    return doc;
}

[[noreturn]] void zuGrossesBlatt()
{
    throw ImportFehler(
        uebersetze("Ein Blatt der Datei hat mehr als 100.000 Zeilen oder 16.384 Spalten. Die Datei "
                   "wird nicht eingelesen."));
}

// None means an empty cell, while UnbrauchbarerWert means content that cannot be used. The t
// attribute picks the branch; without it, or with a type not named here, the cell is read as a
// number.
std::optional<AusfuellWert> leseZellwert(const pugi::xml_node& c, const std::vector<std::string>& geteilt)
{
    const std::string t = attribut(c, "t").value_or("");
    const pugi::xml_node vKnoten = kind(c, "v");
    const std::optional<std::string> v =
        vKnoten ? std::optional<std::string>(textVon(vKnoten)) : std::nullopt;
    // A formula without a stored result must not pass for an empty cell. Type str with an empty v
    // is different: the formula did produce a result, an empty text, and the cell reads as empty
    // further down.
    if (kind(c, "f") && t != "inlineStr") {
        if (!v || (istLeer(*v) && t != "str")) return UnbrauchbarerWert{"?"};
    }
    if (t == "s") {
        if (!v) return std::nullopt;
        // The v holds a 0-based index into the shared strings; one that is no integer or lies
        // outside the table makes the cell empty.
        const auto i = ganzzahlAus(trimmeLeerraum(*v));
        if (!i || *i < 0 || static_cast<unsigned long long>(*i) >= geteilt.size()) return std::nullopt;
        return geteilt[static_cast<std::size_t>(*i)];
    }
    if (t == "inlineStr") {
        std::string text = laufTexte(c);
        if (text.empty()) return std::nullopt;
        return text;
    }
    if (t == "str") {
        if (!v || v->empty()) return std::nullopt;
        return *v;
    }
    // Only the exact text 1 is true; a missing v gives false, not none.
    if (t == "b") return v && *v == "1";
    if (t == "e") return UnbrauchbarerWert{v ? *v : "#?"};
    if (!v || istLeer(*v)) return std::nullopt;
    const std::string getrimmt = trimmeLeerraum(*v);
    if (const auto x = dezimalAus(getrimmt)) return *x;
    return UnbrauchbarerWert{getrimmt};
}

// Stores each row that has text in column A under that text, trimmed. All sheets share one set of
// keys: a later row with the same key replaces the values and the place of the earlier one
// entirely.
void leseBlatt(const pugi::xml_document& doc, const std::string& blattName,
               const std::vector<std::string>& geteilt, AusfuellMappe& mappe)
{
    long zeilenNummer = 0;
    long zeilen = 0;
    jedesNachfahren(doc, "row", [&](const pugi::xml_node& row) {
        // Rows are counted apart from their numbers, since a file can repeat the same r without
        // the number ever growing.
        if (++zeilen > hoechsteZeilen) zuGrossesBlatt();
        const auto r = attribut(row, "r");
        const auto n = r ? ganzzahlAus(*r) : std::nullopt;
        if (n && (*n < 1 || *n > hoechsteZeilen)) zuGrossesBlatt();
        // A row without a usable number follows the one before it, so row 7 is followed by 8. This
        // step can pass the limit too, hence the check after it.
        zeilenNummer = n ? static_cast<long>(*n) : zeilenNummer + 1;
        if (zeilenNummer > hoechsteZeilen) zuGrossesBlatt();
        std::map<int, AusfuellWert> zellen;
        int spalte = -1;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || lokalName(c.name()) != "c") continue;
            const auto bezug = attribut(c, "r");
            // A cell without a reference stands to the right of the one before it. A reference
            // without letters gives -1, and that cell is not stored.
            spalte = bezug ? spaltenIndex(*bezug) : spalte + 1;
            if (spalte >= hoechsteSpalten) zuGrossesBlatt();
            auto wert = leseZellwert(c, geteilt);
            if (wert && spalte >= 0) zellen[spalte] = std::move(*wert);
        }
        const auto a = zellen.find(0);
        if (a == zellen.end()) return;
        const auto* text = std::get_if<std::string>(&a->second);
        if (text == nullptr) return;
        const std::string schluessel = trimmeLeerraum(*text);
        if (schluessel.empty()) return;
        // Has to come before the assignment below, which creates the key. A repeated key keeps its
        // first place in the order.
        if (!mappe.werte.contains(schluessel)) mappe.reihenfolge.push_back(schluessel);
        mappe.werte[schluessel] = std::move(zellen);
        mappe.orte[schluessel] = {blattName, static_cast<int>(zeilenNummer)};
    });
}

// Puts the marker ? into words, since a formula without a result has nothing to quote. Being
// noreturn, it may stand at the end of the value readers without a return after it.
[[noreturn]] void wirfUngueltigenWert(const AusfuellMappe& mappe, const std::string& schluessel, int spalte,
                                      const AusfuellWert& wert)
{
    std::string inhalt;
    if (const auto* u = std::get_if<UnbrauchbarerWert>(&wert))
        inhalt = u->inhalt == "?" ? uebersetze("Formel ohne Ergebnis") : u->inhalt;
    else
        inhalt = textForm(wert);
    throw ImportFehler(
        uebersetze("Ungültiger Wert „{0}“ ({1}). Bitte korrigiere die Zelle und lies die Datei erneut ein.",
                   {inhalt, zellOrt(mappe, schluessel, spalte)}));
}

bool istUnbrauchbar(const std::optional<AusfuellWert>& w)
{
    return w && std::holds_alternative<UnbrauchbarerWert>(*w);
}

} // namespace

ImportFehler keineAusfuellhilfeFehler()
{
    return ImportFehler(uebersetze("Diese Datei ist keine Excel-Ausfüll-Hilfe aus KWX Zentavo."));
}

ImportFehler zuGrosseDateiFehler()
{
    return ImportFehler(uebersetze("Die Datei ist größer als 20 MB und wird nicht eingelesen."));
}

AusfuellMappe leseAusfuellhilfe(std::string_view bytes)
{
    if (bytes.size() > hoechsteImportGroesse) throw zuGrosseDateiFehler();
    const ZipArchiv archiv(bytes);
    if (!archiv.offen()) throw keineAusfuellhilfeFehler();
    if (archiv.eintraege() < 0 || static_cast<std::size_t>(archiv.eintraege()) > hoechsteArchivEintraege)
        throw ImportFehler(uebersetze("Die Datei enthält mehr als 1.000 Teile und wird nicht eingelesen."));

    const auto mappenTeil = leseXmlTeil(archiv, "xl/workbook.xml");
    if (!mappenTeil) throw keineAusfuellhilfeFehler();

    // Without relationships no sheet is found, and the file is then rejected at the end for lack
    // of a marker.
    std::map<std::string, std::string> ziele;
    if (const auto rels = leseXmlTeil(archiv, "xl/_rels/workbook.xml.rels"))
        jedesNachfahren(*rels, "Relationship", [&](const pugi::xml_node& r) {
            ziele[attribut(r, "Id").value_or("")] = attribut(r, "Target").value_or("");
        });

    // Must be complete before the sheets are read, as cells refer to it by index. An si with no
    // text still adds an entry, or the later indexes would shift.
    std::vector<std::string> geteilt;
    if (const auto sst = leseXmlTeil(archiv, "xl/sharedStrings.xml"))
        jedesNachfahren(*sst, "si", [&](const pugi::xml_node& si) { geteilt.push_back(laufTexte(si)); });

    AusfuellMappe mappe;
    std::vector<std::pair<std::string, std::string>> blaetter;
    jedesNachfahren(*mappenTeil, "sheet", [&](const pugi::xml_node& s) {
        blaetter.emplace_back(attribut(s, "name").value_or(""), attribut(s, "id").value_or(""));
    });
    std::vector<std::pair<std::string, std::string>> pfade; // sheet name, part
    std::uint64_t angegeben = 0;
    for (const auto& [name, id] : blaetter) {
        const auto ziel = ziele.find(id);
        if (ziel == ziele.end() || ziel->second.empty()) continue;
        // A target with a leading slash counts from the package root, others from xl:
        // /xl/worksheets/sheet1.xml and worksheets/sheet1.xml both give xl/worksheets/sheet1.xml.
        pfade.emplace_back(name, ziel->second[0] == '/' ? ziel->second.substr(1) : "xl/" + ziel->second);
        angegeben += archiv.angegebeneGroesse(pfade.back().second);
    }
    // Refused before anything is inflated when the headers already tell; inflating counts anyway.
    if (angegeben > hoechsteMappenGroesse) throw zuGrossEntpackt();
    for (const auto& [name, pfad] : pfade) {
        const auto blatt = leseXmlTeil(archiv, pfad);
        if (!blatt) continue;
        leseBlatt(*blatt, name, geteilt, mappe);
    }

    for (const auto& schluessel : mappe.reihenfolge) {
        if (!schluessel.starts_with(ausfuellMarke)) continue;
        std::vector<std::string> teile;
        std::size_t anfang = 0;
        // KWX-AUSFUELLHILFE|1|abc splits into three pieces, the last being the plan id. Anything
        // after a further bar is ignored.
        for (;;) {
            const auto p = schluessel.find('|', anfang);
            teile.push_back(
                schluessel.substr(anfang, p == std::string::npos ? std::string::npos : p - anfang));
            if (p == std::string::npos) break;
            anfang = p + 1;
        }
        // A version that is no integer counts as 0 and passes; only one higher than this reader
        // knows is refused.
        const long long version = teile.size() > 1 ? ganzzahlAus(teile[1]).value_or(0) : 0;
        if (version > ausfuellFormatVersion)
            throw ImportFehler(uebersetze(
                "Diese Datei stammt aus einer neueren Version der App. Bitte aktualisiere die App."));
        mappe.planId = teile.size() > 2 ? teile[2] : std::string();
        return mappe;
    }
    throw keineAusfuellhilfeFehler();
}

// Reads letters as digits from 1 to 26 in base 26 and takes off 1: C12 gives 2, AA1 gives 27 - 1 =
// 26, XFD1 gives 16383, the last column allowed. Lower case counts the same.
int spaltenIndex(std::string_view bezug)
{
    long wert = 0;
    for (char c : bezug) {
        int z = 0;
        if (c >= 'A' && c <= 'Z')
            z = c - 'A' + 1;
        else if (c >= 'a' && c <= 'z')
            z = c - 'a' + 1;
        else
            break;
        // Far beyond the last column; kept from growing so it cannot overflow.
        wert = std::min<long>(wert * 26 + z, 1'000'000'000L);
    }
    return static_cast<int>(wert - 1);
}

std::optional<AusfuellWert> zellwert(const AusfuellMappe& mappe, const std::string& schluessel, int spalte)
{
    const auto zeile = mappe.werte.find(schluessel);
    if (zeile == mappe.werte.end()) return std::nullopt;
    const auto z = zeile->second.find(spalte);
    if (z == zeile->second.end()) return std::nullopt;
    return z->second;
}

std::string zellOrt(const AusfuellMappe& mappe, const std::string& schluessel, int spalte)
{
    const auto ort = mappe.orte.find(schluessel);
    if (ort == mappe.orte.end()) return spaltenBuchstabe(spalte);
    return uebersetze("Blatt „{0}“, Zelle {1}",
                      {ort->second.first, spaltenBuchstabe(spalte) + std::to_string(ort->second.second)});
}

std::optional<double> parseZahlTolerant(const std::optional<AusfuellWert>& wert)
{
    if (!wert || std::holds_alternative<UnbrauchbarerWert>(*wert)) return std::nullopt;
    if (const auto* d = std::get_if<double>(&*wert)) return *d;
    if (const auto* b = std::get_if<bool>(&*wert)) return *b ? 1.0 : 0.0;
    const std::string& roh = std::get<std::string>(*wert);
    std::string t;
    // Works on UTF-8 bytes, so the euro sign takes 3 and the pound sign 2. Spaces and currency
    // signs are dropped wherever they stand.
    for (std::size_t i = 0; i < roh.size();) {
        if (const std::size_t n = leerzeichenBei(roh, i)) {
            i += n;
        } else if (roh.compare(i, 3, "€") == 0) {
            i += 3;
        } else if (roh.compare(i, 2, "£") == 0) {
            i += 2;
        } else if (roh[i] == '$') {
            ++i;
        } else {
            t += roh[i++];
        }
    }
    if (t.empty()) return std::nullopt;
    bool prozent = false;
    if (t.back() == '%') {
        prozent = true;
        t.pop_back();
    }
    // The separator furthest right is the decimal one and the other kind is dropped: 1.234,56 and
    // 1,234.56 both give 1234.56. A lone separator is taken as decimal, so 1,234 gives 1.234. A
    // repeated one, as in 1,234,567, fails in dezimalAus and gives none.
    const auto punkt = t.rfind('.');
    const auto komma = t.rfind(',');
    std::string z;
    if (komma != std::string::npos && (punkt == std::string::npos || punkt < komma)) {
        for (char c : t)
            if (c != '.') z += c == ',' ? '.' : c;
    } else {
        for (char c : t)
            if (c != ',') z += c;
    }
    const auto x = dezimalAus(z);
    if (!x) return std::nullopt;
    return prozent ? *x / 100.0 : *x;
}

// The comparison is strict: with the default of 1.0, a 1 stays 1, meaning 100 percent. The text
// 19% arrives already divided, as 0.19, and is not divided again.
std::optional<double> alsSatz(const std::optional<AusfuellWert>& wert, double schwelle)
{
    const auto x = parseZahlTolerant(wert);
    if (!x) return std::nullopt;
    return *x > schwelle ? *x / 100.0 : *x;
}

// An unusable cell does not count as empty, so that the readers go on to report it.
bool istLeererWert(const std::optional<AusfuellWert>& wert)
{
    if (!wert) return true;
    if (std::holds_alternative<UnbrauchbarerWert>(*wert)) return false;
    return istLeer(textForm(*wert));
}

// None covers both an empty value and an unknown word; leseJaNein tells them apart by testing for
// empty first. Numbers other than 1 and 0 give none as well.
std::optional<bool> parseJaNein(const std::optional<AusfuellWert>& wert)
{
    if (!wert) return std::nullopt;
    if (const auto* b = std::get_if<bool>(&*wert)) return *b;
    if (const auto* d = std::get_if<double>(&*wert)) {
        if (*d == 1.0) return true;
        if (*d == 0.0) return false;
        return std::nullopt;
    }
    const std::string t = kleinGeschrieben(trimmeLeerraum(textForm(*wert)));
    if (t.empty()) return std::nullopt;
    static const std::set<std::string> ja = {"ja", "yes", "x", "1", "true", "wahr"};
    static const std::set<std::string> nein = {"nein", "no", "0", "false", "falsch", "-"};
    const auto inVarianten = [&](const char* deutsch) {
        for (const auto& v : sprachVarianten(deutsch, deutsch, std::nullopt))
            if (kleinGeschrieben(v) == t) return true;
        return false;
    };
    if (ja.contains(t) || inVarianten("Ja")) return true;
    if (nein.contains(t) || inVarianten("Nein")) return false;
    return std::nullopt;
}

std::string zellText(const std::optional<AusfuellWert>& wert)
{
    if (!wert || std::holds_alternative<UnbrauchbarerWert>(*wert)) return {};
    if (const auto* d = std::get_if<double>(&*wert)) return zahlText(*d);
    return trimmeLeerraum(textForm(*wert));
}

// Empty and blank cells count as 0. A lone euro sign is neither a number nor blank and throws, as
// does a number beyond hoechsterZellBetrag in either direction.
double leseZahl(const AusfuellMappe& mappe, const std::string& schluessel, int spalte)
{
    const auto v = zellwert(mappe, schluessel, spalte);
    if (!v) return 0.0;
    if (istUnbrauchbar(v)) wirfUngueltigenWert(mappe, schluessel, spalte, *v);
    if (const auto x = parseZahlTolerant(v); x && std::fabs(*x) <= hoechsterZellBetrag) return *x;
    if (istLeer(textForm(*v))) return 0.0;
    wirfUngueltigenWert(mappe, schluessel, spalte, *v);
}

// Unlike leseZahl, an empty cell gives none, so the caller can tell no entry from a rate of 0. The
// bound is applied after the division by 100.
std::optional<double> leseSatz(const AusfuellMappe& mappe, const std::string& schluessel, int spalte,
                               double schwelle)
{
    const auto v = zellwert(mappe, schluessel, spalte);
    if (istLeererWert(v)) return std::nullopt;
    if (istUnbrauchbar(v)) wirfUngueltigenWert(mappe, schluessel, spalte, *v);
    if (const auto x = alsSatz(v, schwelle); x && std::fabs(*x) <= hoechsterZellBetrag) return *x;
    wirfUngueltigenWert(mappe, schluessel, spalte, *v);
}

std::optional<bool> leseJaNein(const AusfuellMappe& mappe, const std::string& schluessel, int spalte)
{
    const auto v = zellwert(mappe, schluessel, spalte);
    if (istLeererWert(v)) return std::nullopt;
    if (istUnbrauchbar(v)) wirfUngueltigenWert(mappe, schluessel, spalte, *v);
    if (const auto b = parseJaNein(v)) return *b;
    wirfUngueltigenWert(mappe, schluessel, spalte, *v);
}

std::string leseText(const AusfuellMappe& mappe, const std::string& schluessel, int spalte)
{
    const auto v = zellwert(mappe, schluessel, spalte);
    if (istUnbrauchbar(v)) wirfUngueltigenWert(mappe, schluessel, spalte, *v);
    return zellText(v);
}

// Unusable cells and texts that are no number give none, like an empty cell. A number throws when
// it has a fraction, such as 2.5, or when it reaches 1e15.
std::optional<long long> leseGanzzahl(const AusfuellMappe& mappe, const std::string& schluessel, int spalte)
{
    const auto v = zellwert(mappe, schluessel, spalte);
    if (istUnbrauchbar(v)) return std::nullopt;
    const auto x = parseZahlTolerant(v);
    if (!x) return std::nullopt;
    if (std::fabs(*x) < 1e15 && *x == std::round(*x)) return static_cast<long long>(std::round(*x));
    wirfUngueltigenWert(mappe, schluessel, spalte, *v);
}

} // namespace kwx
