#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kwx {

// Listeners by number. Notifying calls those registered when it starts and still registered when
// their turn comes, so a listener may add and remove listeners (itself too) while it runs: one added
// meanwhile waits for the next notice, one removed meanwhile (its screen is gone) is not called.
class ZuhoererListe
{
  public:
    using Zuhoerer = std::function<void()>;

    // The number identifies the listener for entferne.
    int fuegeHinzu(Zuhoerer zuhoerer)
    {
        const int nummer = naechsteNummer_++;
        eintraege_.emplace_back(nummer, std::make_shared<const Zuhoerer>(std::move(zuhoerer)));
        return nummer;
    }
    void entferne(int nummer)
    {
        std::erase_if(eintraege_, [nummer](const auto& e) { return e.first == nummer; });
    }
    std::size_t size() const { return eintraege_.size(); }

    void benachrichtige() const
    {
        // The copy keeps each function alive while it runs, also when it removes itself.
        const auto liste = eintraege_;
        for (const auto& [nummer, zuhoerer] : liste)
            if (enthaelt(nummer) && *zuhoerer) (*zuhoerer)();
    }

  private:
    bool enthaelt(int nummer) const
    {
        for (const auto& e : eintraege_)
            if (e.first == nummer) return true;
        return false;
    }

    std::vector<std::pair<int, std::shared_ptr<const Zuhoerer>>> eintraege_;
    int naechsteNummer_ = 0;
};

} // namespace kwx
