/*
 * Spreads indexed calls over the calling thread and its helpers, which all draw from one atomic
 * counter. A failing item does not stop the others, so items must not rely on an earlier one
 * having succeeded.
 */
#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kwx {

void fuerJedenParallel(std::size_t anzahl, const std::function<void(std::size_t)>& aufgabe,
                       std::size_t jeFaden)
{
    std::atomic<std::size_t> naechste{0};
    std::mutex fehlerSperre;
    std::exception_ptr fehler;
    const auto arbeite = [&] {
        for (std::size_t i = naechste++; i < anzahl; i = naechste++) {
            try {
                aufgabe(i);
            } catch (...) {
                const std::lock_guard sperre(fehlerSperre);
                if (!fehler) fehler = std::current_exception();
            }
        }
    };
    // The division rounds down: 40 items at 16 per thread give 2 threads, so one helper; 10 items
    // give 0, so no helper starts and the caller does everything.
    const std::size_t faeden = std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 8, anzahl / std::max<std::size_t>(jeFaden, 1)});
    std::vector<std::thread> helfer;
    try {
        for (std::size_t i = 1; i < faeden; ++i)
            helfer.emplace_back(arbeite);
    } catch (const std::system_error&) {
        // No thread to spare: this one does the rest.
    }
    arbeite();
    for (std::thread& t : helfer)
        t.join();
    // After the joins nobody else can write fehler, so it is read without the lock.
    if (fehler) std::rethrow_exception(fehler);
}

} // namespace kwx
