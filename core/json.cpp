#include "core/json.h"

#include "core/utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kwx {

namespace {

void pruefeText(const std::string& text)
{
    if (!istGueltigesUtf8(text)) throw std::invalid_argument("Text ist kein gültiges UTF-8");
}

// The kinds of value as the encoder writes them: both integer kinds print alike, and a float that
// is not finite prints as null.
enum class TextArt { null, wahrheit, ganzzahl, kommazahl, text, liste, objekt, anderes };

TextArt textArt(const Json& w)
{
    switch (w.type()) {
    case Json::value_t::null:
        return TextArt::null;
    case Json::value_t::boolean:
        return TextArt::wahrheit;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return TextArt::ganzzahl;
    case Json::value_t::number_float:
        return std::isfinite(w.get<double>()) ? TextArt::kommazahl : TextArt::null;
    case Json::value_t::string:
        return TextArt::text;
    case Json::value_t::array:
        return TextArt::liste;
    case Json::value_t::object:
        return TextArt::objekt;
    default:
        return TextArt::anderes;
    }
}

bool gleicheGanzzahl(const Json& a, const Json& b)
{
    if (a.is_number_unsigned() == b.is_number_unsigned())
        return a.is_number_unsigned() ? a.get<std::uint64_t>() == b.get<std::uint64_t>()
                                      : a.get<std::int64_t>() == b.get<std::int64_t>();
    const Json& ohne = a.is_number_unsigned() ? a : b;
    const Json& mit = a.is_number_unsigned() ? b : a;
    const std::int64_t v = mit.get<std::int64_t>();
    return v >= 0 && static_cast<std::uint64_t>(v) == ohne.get<std::uint64_t>();
}

// Every text and key of `a` is checked, also past the first difference, so an edit that leaves
// unencodable text fails as the encoder would fail.
void pruefeAlleTexte(const Json& a)
{
    if (a.is_string()) {
        pruefeText(a.get_ref<const std::string&>());
    } else if (a.is_array()) {
        for (const Json& e : a.get_ref<const Json::array_t&>())
            if (!e.is_number()) pruefeAlleTexte(e); // the commonest entry holds no text
    } else if (a.is_object()) {
        for (const auto& [schluessel, wert] : a.items()) {
            pruefeText(schluessel);
            pruefeAlleTexte(wert);
        }
    }
}

bool vergleiche(const Json& a, const Json& b)
{
    const TextArt art = textArt(a);
    if (art != textArt(b)) {
        pruefeAlleTexte(a);
        return false;
    }
    switch (art) {
    case TextArt::null:
        return true;
    case TextArt::wahrheit:
        return a.get<bool>() == b.get<bool>();
    case TextArt::ganzzahl:
        return gleicheGanzzahl(a, b);
    case TextArt::kommazahl:
        // The encoder writes the shortest text that reads back to the same double, so texts are
        // equal exactly when the bits are (0.0 and -0.0 print differently too).
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    case TextArt::text:
        pruefeText(a.get_ref<const std::string&>());
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case TextArt::liste: {
        const Json::array_t& la = a.get_ref<const Json::array_t&>();
        const Json::array_t& lb = b.get_ref<const Json::array_t&>();
        bool gleich = la.size() == lb.size();
        for (std::size_t i = 0; i < la.size(); ++i) {
            if (!gleich) {
                pruefeAlleTexte(la[i]);
                continue;
            }
            // Most entries are amounts: two floats are alike by their bits unless one prints as null.
            const double* za = la[i].get_ptr<const double*>();
            const double* zb = lb[i].get_ptr<const double*>();
            if (za && zb) {
                if (std::bit_cast<std::uint64_t>(*za) == std::bit_cast<std::uint64_t>(*zb)) continue;
                if (std::isfinite(*za) && std::isfinite(*zb)) {
                    gleich = false;
                    continue;
                }
            }
            gleich = vergleiche(la[i], lb[i]);
        }
        return gleich;
    }
    case TextArt::objekt: {
        bool gleich = a.size() == b.size();
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia) {
            pruefeText(ia.key());
            if (gleich && ia.key() == ib.key()) {
                // vergleiche checks the texts of the whole value, also when it finds a difference.
                gleich = vergleiche(ia.value(), ib.value());
                ++ib;
                continue;
            }
            gleich = false;
            pruefeAlleTexte(ia.value());
        }
        return gleich;
    }
    case TextArt::anderes:
        return a.dump() == b.dump();
    }
    return false;
}

} // namespace

bool gleicherJsonText(const Json& a, const Json& b)
{
    return vergleiche(a, b);
}

namespace {

bool gleicheSchluessel(const Json& a, const Json& b)
{
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia.key() != ib.key()) return false;
    return true;
}

} // namespace

bool gleichAufsBit(const Json& a, const Json& b)
{
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::value_t::number_float:
        return std::bit_cast<std::uint64_t>(*a.get_ptr<const double*>()) ==
               std::bit_cast<std::uint64_t>(*b.get_ptr<const double*>());
    case Json::value_t::array: {
        const Json::array_t& la = a.get_ref<const Json::array_t&>();
        const Json::array_t& lb = b.get_ref<const Json::array_t&>();
        if (la.size() != lb.size()) return false;
        for (std::size_t i = 0; i < la.size(); ++i) {
            const double* za = la[i].get_ptr<const double*>();
            const double* zb = lb[i].get_ptr<const double*>();
            if (za && zb ? std::bit_cast<std::uint64_t>(*za) != std::bit_cast<std::uint64_t>(*zb)
                         : !gleichAufsBit(la[i], lb[i]))
                return false;
        }
        return true;
    }
    case Json::value_t::object: {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !gleichAufsBit(ia.value(), ib.value())) return false;
        return true;
    }
    default:
        return a == b; // null, booleans, integers of one kind, texts, binary
    }
}

JsonAenderung::JsonAenderung(const Json& neu, const Json& alt)
{
    vergleichbar_ = neu.is_object() && alt.is_object() && gleicheSchluessel(neu, alt);
    if (!vergleichbar_) {
        gleicherText_ = gleicherJsonText(neu, alt);
        return;
    }
    gleicherText_ = true;
    const auto textGleich = [this](const Json& n, const Json& a) {
        // Checks the texts of what changed, also once a difference is known.
        if (!gleicherJsonText(n, a)) gleicherText_ = false;
    };
    for (auto in = neu.begin(), ia = alt.begin(); in != neu.end(); ++in, ++ia) {
        const Json& n = in.value();
        const Json& a = ia.value();
        Glied g{in.key(), false, {}};
        if (n.is_array() && a.is_array() && n.size() == a.size()) {
            for (std::size_t i = 0; i < n.size(); ++i)
                if (!gleichAufsBit(n[i], a[i])) g.eintraege.push_back(i);
        } else if (n.is_object() && a.is_object() && gleicheSchluessel(n, a)) {
            std::size_t i = 0;
            for (auto en = n.begin(), ea = a.begin(); en != n.end(); ++en, ++ea, ++i)
                if (!gleichAufsBit(en.value(), ea.value())) g.eintraege.push_back(i);
        } else {
            g.ganz = !gleichAufsBit(n, a);
        }
        if (!g.ganz && g.eintraege.empty()) continue;
        if (g.ganz || n.is_object()) {
            textGleich(n, a);
        } else {
            for (const std::size_t i : g.eintraege)
                textGleich(n[i], a[i]);
        }
        glieder_.push_back(std::move(g));
    }
}

const JsonAenderung::Glied* JsonAenderung::glied(std::string_view schluessel) const
{
    for (const Glied& g : glieder_)
        if (g.schluessel == schluessel) return &g;
    return nullptr;
}

bool JsonAenderung::gliedGleich(std::string_view schluessel) const
{
    return vergleichbar_ && !glied(schluessel);
}

bool JsonAenderung::eintragGleich(std::string_view schluessel, std::size_t i) const
{
    if (!vergleichbar_) return false;
    const Glied* g = glied(schluessel);
    return !g || (!g->ganz && !std::binary_search(g->eintraege.begin(), g->eintraege.end(), i));
}

void JsonAenderung::markiereGlied(std::string_view schluessel)
{
    for (Glied& g : glieder_) {
        if (g.schluessel != schluessel) continue;
        g.ganz = true;
        g.eintraege.clear();
        return;
    }
    glieder_.push_back({std::string(schluessel), true, {}});
}

void JsonAenderung::markiereAlles()
{
    vergleichbar_ = false;
    glieder_.clear();
}

Json kopieJson(const Json& wert)
{
    // Json values own their children, so the copy constructor copies deeply and keeps key order.
    return wert;
}

void kopiereInPlatz(Json& ziel, const Json& quelle)
{
    if (ziel.is_array() && quelle.is_array()) {
        Json::array_t& lz = ziel.get_ref<Json::array_t&>();
        const Json::array_t& lq = quelle.get_ref<const Json::array_t&>();
        if (lz.size() > lq.size()) lz.resize(lq.size());
        for (std::size_t i = 0; i < lz.size(); ++i) {
            const double* z = lq[i].get_ptr<const double*>();
            if (double* d = lz[i].get_ptr<double*>(); z && d)
                *d = *z;
            else
                kopiereInPlatz(lz[i], lq[i]);
        }
        for (std::size_t i = lz.size(); i < lq.size(); ++i)
            lz.push_back(lq[i]);
    } else if (ziel.is_object() && quelle.is_object() && gleicheSchluessel(ziel, quelle)) {
        auto iq = quelle.begin();
        for (auto iz = ziel.begin(); iz != ziel.end(); ++iz, ++iq)
            kopiereInPlatz(iz.value(), iq.value());
    } else if (ziel.is_string() && quelle.is_string()) {
        ziel.get_ref<std::string&>() = quelle.get_ref<const std::string&>();
    } else {
        ziel = quelle;
    }
}

namespace {

// Two lanes of 64 bits. Each step is a bijection of the lane for a fixed word and of the word for a
// fixed lane, so values that differ in one word always differ; other differences collide only by
// chance (about 2^-64 per lane). Values whose texts are equal give equal prints.
struct Abdruck
{
    std::uint64_t a = 0x9e3779b97f4a7c15ull, b = 0xc2b2ae3d27d4eb4full;

    void nimm(std::uint64_t x)
    {
        a = std::rotl(a ^ x, 29) * 0xbf58476d1ce4e5b9ull;
        b = std::rotl(b + x, 17) * 0x94d049bb133111ebull ^ 0x632be59bd9b4e019ull;
    }
    // A finite float inside a list, the commonest value: one step with its own constants instead of
    // one for its kind and one for its bits.
    static void nimmKommazahl(std::uint64_t& a, std::uint64_t& b, std::uint64_t x)
    {
        a = std::rotl(a ^ x, 29) * 0xbf58476d1ce4e5b9ull + 0x2545f4914f6cdd1dull;
        b = std::rotl(b + x, 17) * 0x94d049bb133111ebull ^ 0x9fb21c651e98df25ull;
    }
    void nimm(std::string_view text)
    {
        nimm(text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t wort;
            std::memcpy(&wort, text.data() + i, 8);
            nimm(wort);
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, text.data() + i, text.size() - i);
        nimm(rest);
    }
    void nimm(const Json& w)
    {
        const TextArt art = textArt(w);
        nimm(static_cast<std::uint64_t>(art));
        switch (art) {
        case TextArt::wahrheit:
            nimm(w.get<bool>() ? 1u : 0u);
            break;
        case TextArt::ganzzahl:
            // Both integer kinds print alike: a value that fits a signed integer is taken as one.
            if (w.is_number_unsigned() && w.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                nimm(1u);
                nimm(w.get<std::uint64_t>());
            } else {
                nimm(0u);
                nimm(static_cast<std::uint64_t>(w.get<std::int64_t>()));
            }
            break;
        case TextArt::kommazahl:
            nimm(std::bit_cast<std::uint64_t>(*w.get_ptr<const double*>()));
            break;
        case TextArt::text:
            nimm(std::string_view(w.get_ref<const std::string&>()));
            break;
        case TextArt::liste: {
            nimm(w.size());
            // Floats at odd places go through a second pair of lanes, so two chains of multiplications
            // run side by side; that pair is folded in at the end. The lanes are kept in locals and
            // the list taken two at a time, so the chains stay in registers.
            const Abdruck anfang;
            std::uint64_t ga = a, gb = b, ua = anfang.a, ub = anfang.b;
            const Json::array_t& liste = w.get_ref<const Json::array_t&>();
            const auto einzeln = [&](std::size_t i) {
                const Json& e = liste[i];
                if (const double* z = e.get_ptr<const double*>(); z && std::isfinite(*z)) {
                    if (i % 2)
                        nimmKommazahl(ua, ub, std::bit_cast<std::uint64_t>(*z));
                    else
                        nimmKommazahl(ga, gb, std::bit_cast<std::uint64_t>(*z));
                    return;
                }
                a = ga;
                b = gb;
                nimm(e);
                ga = a;
                gb = b;
            };
            std::size_t i = 0;
            for (; i + 1 < liste.size(); i += 2) {
                const double* z0 = liste[i].get_ptr<const double*>();
                const double* z1 = liste[i + 1].get_ptr<const double*>();
                if (z0 && z1 && std::isfinite(*z0) && std::isfinite(*z1)) {
                    nimmKommazahl(ga, gb, std::bit_cast<std::uint64_t>(*z0));
                    nimmKommazahl(ua, ub, std::bit_cast<std::uint64_t>(*z1));
                } else {
                    einzeln(i);
                    einzeln(i + 1);
                }
            }
            if (i < liste.size()) einzeln(i);
            a = ga;
            b = gb;
            nimm(ua);
            nimm(ub);
            break;
        }
        case TextArt::objekt:
            nimm(w.size());
            for (auto it = w.begin(); it != w.end(); ++it) {
                nimm(std::string_view(it.key()));
                nimm(it.value());
            }
            break;
        default:
            break;
        }
    }
};

std::array<std::uint64_t, 2> abdruckVon(const Json& w)
{
    Abdruck a;
    a.nimm(w);
    return {a.a, a.b};
}

std::array<std::uint64_t, 2> abdruckVon(const std::string& schluessel, const Json& w)
{
    Abdruck a;
    a.nimm(std::string_view(schluessel));
    a.nimm(w);
    return {a.a, a.b};
}

std::string schluesselText(const std::string& schluessel)
{
    return Json(schluessel).dump();
}

} // namespace

std::string JsonTextVorrat::text(const Json& dokument, std::string_view vorspann)
{
    std::string text;
    this->text(dokument, vorspann, text);
    return text;
}

void JsonTextVorrat::text(const Json& dokument, std::string_view vorspann, std::string& text)
{
    if (!dokument.is_object()) {
        glieder_.clear();
        if (!vorspann.empty()) throw std::invalid_argument("Vorspann nur vor einem JSON-Objekt");
        text = dokument.dump();
        return;
    }
    std::vector<Glied> neu;
    neu.reserve(dokument.size());
    try {
        std::size_t i = 0;
        for (auto it = dokument.begin(); it != dokument.end(); ++it, ++i) {
            Glied* alt = i < glieder_.size() && glieder_[i].schluessel == it.key() ? &glieder_[i] : nullptr;
            Glied g;
            g.schluessel = it.key();
            const Json& wert = it.value();
            g.klammer = wert.is_array() ? '[' : wert.is_object() ? '{' : 0;
            if (alt && alt->klammer != g.klammer) alt = nullptr;
            // The old entry's text moves over: each is taken at most once, and glieder_ is replaced.
            const auto eintrag = [&](std::size_t j, const Fingerabdruck& abdruck, const auto& kodiere) {
                if (alt && j < alt->eintraege.size() && alt->eintraege[j].abdruck == abdruck)
                    g.eintraege.push_back({abdruck, std::move(alt->eintraege[j].text)});
                else
                    g.eintraege.push_back({abdruck, kodiere()});
            };
            if (!g.klammer) {
                eintrag(0, abdruckVon(wert), [&] { return wert.dump(); });
            } else if (wert.is_array()) {
                const Json::array_t& liste = wert.get_ref<const Json::array_t&>();
                g.eintraege.reserve(liste.size());
                for (std::size_t j = 0; j < liste.size(); ++j)
                    eintrag(j, abdruckVon(liste[j]), [&] { return liste[j].dump(); });
            } else {
                g.eintraege.reserve(wert.size());
                std::size_t j = 0;
                for (auto e = wert.begin(); e != wert.end(); ++e, ++j)
                    eintrag(j, abdruckVon(e.key(), e.value()),
                            [&] { return schluesselText(e.key()) + ":" + e.value().dump(); });
            }
            neu.push_back(std::move(g));
        }
    } catch (...) {
        glieder_.clear(); // some texts may have moved out already
        throw;
    }
    // In place before the text is put together: a member name the encoder refuses throws there, and
    // the texts already moved over must stay with their prints.
    glieder_ = std::move(neu);

    std::size_t laenge = 2 + vorspann.size() + 1;
    for (const Glied& g : glieder_) {
        laenge += g.schluessel.size() * 2 + 8;
        for (const Eintrag& e : g.eintraege)
            laenge += e.text.size() + 1;
    }
    text.clear();
    text.reserve(laenge);
    text += '{';
    text += vorspann;
    bool erstes = vorspann.empty();
    for (const Glied& g : glieder_) {
        if (!erstes) text += ',';
        erstes = false;
        text += schluesselText(g.schluessel);
        text += ':';
        if (g.klammer) text += g.klammer;
        for (std::size_t j = 0; j < g.eintraege.size(); ++j) {
            if (j) text += ',';
            text += g.eintraege[j].text;
        }
        if (g.klammer) text += g.klammer == '[' ? ']' : '}';
    }
    text += '}';
}

namespace {

// Counts UTF-16 units of what the encoder writes: every byte that is no continuation byte, a
// four-byte sequence twice.
class ZeichenZaehler : public nlohmann::detail::output_adapter_protocol<char>
{
  public:
    std::size_t anzahl = 0;

    void write_character(char c) override { zaehle(c); }
    void write_characters(const char* s, std::size_t laenge) override
    {
        for (std::size_t i = 0; i < laenge; ++i)
            zaehle(s[i]);
    }

  private:
    void zaehle(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0u) != 0x80u) anzahl += b >= 0xF0u ? 2 : 1;
    }
};

} // namespace

namespace {

// What the allocator hands out for a request of `n` bytes: a header, rounded up to 16, at least 32.
constexpr std::size_t speicherBlock(std::size_t n)
{
    return std::max<std::size_t>(32, (n + 8 + 15) & ~std::size_t{15});
}

// Texts up to this length live inside the string object itself.
constexpr std::size_t kurzerText = 15;

// Characters of numbers and of true, false and null.
constexpr bool istSkalarZeichen(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.' || c == '-' || c == '+' || c == 'E';
}

} // namespace

JsonAufbau pruefeJsonAufbau(std::string_view text)
{
    // Per open bracket: whether it is an object, the commas seen directly inside it, whether it holds
    // anything, and whether the next text inside it is a key.
    struct Ebene
    {
        std::size_t kommas = 0;
        bool objekt = false;
        bool leer = true;
        bool schluessel = false;
        std::size_t speicherVorher = 0; // `aufbau.speicher` when it opened
    };
    std::array<Ebene, hoechsteJsonTiefe + 1> ebenen{};
    JsonAufbau aufbau;
    int tiefe = 0;
    bool zuTief = false;
    bool inText = false;
    std::size_t textBeginn = 0;
    const auto ebene = [&]() -> Ebene* {
        return tiefe <= hoechsteJsonTiefe ? &ebenen[static_cast<std::size_t>(tiefe)] : nullptr;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inText) {
            // Inside a text only its end and escapes matter.
            i = text.find_first_of("\"\\", i);
            if (i == std::string_view::npos) break;
            if (text[i] == '\\') {
                ++i;
            } else {
                inText = false;
                // Escapes count as their text; a little more than the decoded length does no harm.
                const std::size_t laenge = i - textBeginn - 1;
                const std::size_t zeichen = laenge > kurzerText ? speicherBlock(laenge + 1) : 0;
                const Ebene* e = ebene();
                aufbau.speicher += e != nullptr && e->objekt && e->schluessel
                                       ? zeichen
                                       : speicherBlock(sizeof(Json::string_t)) + zeichen;
            }
            continue;
        }
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == ']' || c == '}') {
            if (const Ebene* e = ebene(); e != nullptr && tiefe > 0) {
                // Lists and objects grow by doubling as the parser appends to them.
                const std::size_t anzahl = e->leer ? 0 : e->kommas + 1;
                const std::size_t glied = e->objekt ? sizeof(Json::object_t::value_type) : sizeof(Json);
                aufbau.speicher += speicherBlock(sizeof(Json::array_t)) +
                                   (anzahl == 0 ? 0 : speicherBlock(std::bit_ceil(anzahl) * glied));
            }
            if (tiefe > 0) --tiefe;
            continue;
        }
        if (Ebene* e = ebene()) {
            e->leer = false;
            // A number or a literal: its other characters change nothing.
            if (istSkalarZeichen(c)) {
                while (i + 1 < text.size() && istSkalarZeichen(text[i + 1]))
                    ++i;
                continue;
            }
            if (c == ',') {
                if (tiefe > 0 && ++e->kommas >= hoechsteJsonSchluessel && e->objekt) {
                    aufbau.fehler = jsonZuBreitGrund;
                    return aufbau;
                }
                e->schluessel = e->objekt;
                // An object's members are pairs with a constant key, which its vector copies instead
                // of moving when it grows: for a moment every member so far is there twice.
                if (e->objekt && std::has_single_bit(e->kommas)) {
                    const std::size_t glied = sizeof(Json::object_t::value_type);
                    aufbau.spitze = std::max(aufbau.spitze, 2 * aufbau.speicher - e->speicherVorher +
                                                                speicherBlock(3 * e->kommas * glied));
                }
                continue;
            }
            if (c == ':') {
                e->schluessel = false;
                continue;
            }
        }
        if (c == '"') {
            inText = true;
            textBeginn = i;
        } else if (c == '[' || c == '{') {
            if (++tiefe > hoechsteJsonTiefe) {
                zuTief = true;
                continue;
            }
            ebenen[static_cast<std::size_t>(tiefe)] = {0, c == '{', true, c == '{', aufbau.speicher};
        }
    }
    aufbau.spitze = std::max(aufbau.spitze, aufbau.speicher);
    if (zuTief) aufbau.fehler = jsonZuTiefGrund;
    return aufbau;
}

std::size_t jsonTextZeichen(const Json& wert)
{
    auto zaehler = std::make_shared<ZeichenZaehler>();
    nlohmann::detail::serializer<Json> encoder(zaehler, ' ');
    encoder.dump(wert, false, false, 0);
    return zaehler->anzahl;
}

} // namespace kwx
