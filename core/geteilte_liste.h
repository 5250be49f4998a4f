#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kwx {

// Immutable list whose copies share one buffer. Plan models are never changed, so a scenario copy
// may keep every list it does not alter without copying it.
template <typename T> class GeteilteListe
{
public:
    GeteilteListe() = default;
    GeteilteListe(std::vector<T> werte) // NOLINT: implicit on purpose, lists are built as vectors
        : daten_(werte.empty() ? nullptr : std::make_shared<const std::vector<T>>(std::move(werte)))
    {
    }
    GeteilteListe(std::initializer_list<T> werte) : GeteilteListe(std::vector<T>(werte)) {}

    std::size_t size() const { return daten_ ? daten_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return (*daten_)[i]; }
    const T& at(std::size_t i) const { return alle().at(i); }
    auto begin() const { return alle().begin(); }
    auto end() const { return alle().end(); }
    const T& front() const { return alle().front(); }
    const T& back() const { return alle().back(); }
    const std::vector<T>& alle() const { return daten_ ? *daten_ : leer(); }
    std::vector<T> kopie() const { return alle(); }

    // True when both share one buffer (or are both empty).
    bool teiltMit(const GeteilteListe& andere) const { return daten_ == andere.daten_; }

    friend bool operator==(const GeteilteListe& a, const GeteilteListe& b) { return a.alle() == b.alle(); }

private:
    static const std::vector<T>& leer()
    {
        static const std::vector<T> l;
        return l;
    }
    std::shared_ptr<const std::vector<T>> daten_;
};

// A monthly series: one value per plan month.
using Reihe = GeteilteListe<double>;

} // namespace kwx
