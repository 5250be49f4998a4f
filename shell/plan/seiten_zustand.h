#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace kwx {

// What one page of the plan view keeps across its rebuilds: the plan view rebuilds the page after
// every change of the plan store and hands the same object to every build, and it starts a fresh
// one whenever it switches to another page (so opening a page again starts it from scratch).
// Nothing in it is stored in the plan.
//
// A page keeps its state in plain structs that it fetches by type, e.g.
//     struct GuvAnsicht { int jahr = 0; bool monate = false; };
//     GuvAnsicht& ansicht = zustand->teil<GuvAnsicht>();
// The first call creates a value-initialised T; every later call (also from the next build)
// returns that same object. Two parts of one type on one page are told apart by a name:
// zustand->teil<OffeneZeilen>("guv") and zustand->teil<OffeneZeilen>("liquiditaet").
// Handlers that run later (dialogs, timers) hold the SeitenZustandPtr, never a bare reference.
class SeitenZustand
{
  public:
    template <class T> T& teil(std::string_view name = {})
    {
        auto& eintrag = teile_[{std::type_index(typeid(T)), std::string(name)}];
        if (!eintrag) eintrag = std::make_shared<T>();
        return *static_cast<T*>(eintrag.get());
    }

  private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> teile_;
};

using SeitenZustandPtr = std::shared_ptr<SeitenZustand>;

} // namespace kwx
