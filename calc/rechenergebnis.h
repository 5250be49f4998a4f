#pragma once

#include "calc/ergebnis_reihen.h"
#include "calc/plan_ergebnis.h"
#include "core/geteilte_liste.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kwx {

// One line behind a result series.
struct DetailZeile
{
    std::string name;    // item name or a generated name such as "<provision>"
    std::string bereich; // "wareneinkauf", "fremdleistungen", a cost category key, or empty
    std::string gruppe;  // parent name of a sub-item, or empty
    Reihe werte;         // one value per grid month
};

// Key-ordered map with lookup by key; keeps the order in which entries were added.
template <typename W> class GeordneteZuordnung
{
  public:
    void fuegeHinzu(std::string schluessel, W wert)
    {
        index_.emplace(schluessel, eintraege_.size());
        eintraege_.emplace_back(std::move(schluessel), std::move(wert));
    }
    bool enthaelt(std::string_view schluessel) const { return finde(schluessel) != nullptr; }
    // Null when the key is absent.
    const W* finde(std::string_view schluessel) const
    {
        const auto it = index_.find(schluessel);
        return it == index_.end() ? nullptr : &eintraege_[it->second].second;
    }
    std::size_t size() const { return eintraege_.size(); }
    auto begin() const { return eintraege_.begin(); }
    auto end() const { return eintraege_.end(); }
    std::vector<std::string> schluessel() const
    {
        std::vector<std::string> s;
        s.reserve(eintraege_.size());
        for (const auto& [k, w] : eintraege_)
            s.push_back(k);
        return s;
    }

  private:
    // Looked up by string_view without building a string.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::pair<std::string, W>> eintraege_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

// The result of one calculation: built once and never changed.
struct Rechenergebnis
{
    GeordneteZuordnung<Reihe> reihen;
    GeordneteZuordnung<std::vector<DetailZeile>> details;
};

// The series under `schluessel`. A key outside the result is a defect of the caller: throws
// std::logic_error, never substitutes zeros. Callers unsure about a cost category ask
// `reihen.enthaelt` first.
const Reihe& reihe(const Rechenergebnis& ergebnis, std::string_view schluessel);

} // namespace kwx
