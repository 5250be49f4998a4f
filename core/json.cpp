#include "core/json.h"

#include "core/utf8.h"

#include <bit>
#include <cmath>
#include <cstdint>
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
        for (const Json& e : a)
            pruefeAlleTexte(e);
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
        bool gleich = a.size() == b.size();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (gleich)
                gleich = vergleiche(a[i], b[i]);
            else
                pruefeAlleTexte(a[i]);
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

Json kopieJson(const Json& wert)
{
    // Json values own their children, so the copy constructor copies deeply and keeps key order.
    return wert;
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
    void nimm(std::string_view text)
    {
        nimm(text.size());
        std::uint64_t wort = 0;
        std::size_t n = 0;
        for (const char c : text) {
            wort = (wort << 8) | static_cast<unsigned char>(c);
            if (++n == 8) {
                nimm(wort);
                wort = 0;
                n = 0;
            }
        }
        nimm(wort);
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
        case TextArt::liste:
            nimm(w.size());
            for (const Json& e : w)
                nimm(e);
            break;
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

std::string JsonTextVorrat::text(const Json& dokument)
{
    if (!dokument.is_object()) {
        glieder_.clear();
        return dokument.dump();
    }
    std::vector<Glied> neu;
    neu.reserve(dokument.size());
    std::size_t i = 0;
    for (auto it = dokument.begin(); it != dokument.end(); ++it, ++i) {
        const Glied* alt = i < glieder_.size() && glieder_[i].schluessel == it.key() ? &glieder_[i] : nullptr;
        Glied g;
        g.schluessel = it.key();
        const Json& wert = it.value();
        g.klammer = wert.is_array() ? '[' : wert.is_object() ? '{' : 0;
        if (alt && alt->klammer != g.klammer) alt = nullptr;
        const auto wiederverwende = [&](std::size_t j, const Fingerabdruck& abdruck) -> const std::string* {
            if (!alt || j >= alt->eintraege.size() || alt->eintraege[j].abdruck != abdruck) return nullptr;
            return &alt->eintraege[j].text;
        };
        if (!g.klammer) {
            const Fingerabdruck abdruck = abdruckVon(wert);
            const std::string* t = wiederverwende(0, abdruck);
            g.eintraege.push_back({abdruck, t ? *t : wert.dump()});
        } else if (wert.is_array()) {
            g.eintraege.reserve(wert.size());
            for (std::size_t j = 0; j < wert.size(); ++j) {
                const Fingerabdruck abdruck = abdruckVon(wert[j]);
                const std::string* t = wiederverwende(j, abdruck);
                g.eintraege.push_back({abdruck, t ? *t : wert[j].dump()});
            }
        } else {
            g.eintraege.reserve(wert.size());
            std::size_t j = 0;
            for (auto e = wert.begin(); e != wert.end(); ++e, ++j) {
                const Fingerabdruck abdruck = abdruckVon(e.key(), e.value());
                const std::string* t = wiederverwende(j, abdruck);
                g.eintraege.push_back({abdruck, t ? *t : schluesselText(e.key()) + ":" + e.value().dump()});
            }
        }
        neu.push_back(std::move(g));
    }

    std::size_t laenge = 2;
    for (const Glied& g : neu) {
        laenge += g.schluessel.size() + 4;
        for (const Eintrag& e : g.eintraege)
            laenge += e.text.size() + 1;
    }
    std::string text;
    text.reserve(laenge);
    text += '{';
    bool erstes = true;
    for (const Glied& g : neu) {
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
    glieder_ = std::move(neu);
    return text;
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

std::size_t jsonTextZeichen(const Json& wert)
{
    auto zaehler = std::make_shared<ZeichenZaehler>();
    nlohmann::detail::serializer<Json> encoder(zaehler, ' ');
    encoder.dump(wert, false, false, 0);
    return zaehler->anzahl;
}

} // namespace kwx
