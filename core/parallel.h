#pragma once

#include <cstddef>
#include <functional>

namespace kwx {

// Runs `aufgabe(i)` for every i below `anzahl`, on this thread and up to seven more, each taking the
// next index in turn; returns when all are done. For work that runs many times over independent
// items (the plan files of a start); at least `jeFaden` items per thread, so a few stay on this one.
// The first exception of an item is rethrown here after every thread has finished.
void fuerJedenParallel(std::size_t anzahl, const std::function<void(std::size_t)>& aufgabe,
                       std::size_t jeFaden = 16);

} // namespace kwx
