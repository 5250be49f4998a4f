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

} // namespace kwx
