#pragma once

#include "core/qt/kontext.h"
#include "shell/plan/plan_seite.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace kwx {

class BildschirmElement;
class DateiAblage;

// The mark of the plan that was open when the program last ended.
struct ZuletztGeoeffnet
{
    std::string planId;
    // None when the mark names no page of the plan view.
    std::optional<PlanSeite> seite;
};

// Reads the setting "zuletzt_geoeffnet" ("<plan id>|<page>"); none when absent, empty or unreadable.
std::optional<ZuletztGeoeffnet> leseZuletztGeoeffnet(DateiAblage& ablage);

// How long the restore waits for the plan store to finish loading.
inline constexpr std::chrono::milliseconds wiederherstellungsWartezeit{15000};

// Runs `aufgabe` once, right after the first frame that draws `element` (not at all when the element
// goes first).
void nachErstemBild(QWidget* element, std::function<void()> aufgabe);

// Whether the restore of this run was scheduled already (it runs at most once per run).
bool startAufgabenGelaufen();
// A new run (start-up and tests): the restore may run again.
void setzeStartAufgabenZurueck();

// Called each time a home page is created: after its first frame runs, in this order, the restore of
// the last plan (once per run), the crash notice (check mode after an unexpected end) and the consent
// request (until the terms are accepted).
void planeStartAufgaben(BildschirmElement* startSeite);

// The restore: reads the mark, waits (at most `wartezeit`) for the store to finish loading when it
// has not yet, logs what it found, and opens the plan view when the store holds the plan and the home
// page still exists.
void stelleLetztenPlanWiederHer(BildschirmElement* startSeite,
                                std::chrono::milliseconds wartezeit = wiederherstellungsWartezeit);

} // namespace kwx
