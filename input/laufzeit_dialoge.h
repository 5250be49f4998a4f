#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <map>
#include <string>

class QDialog;
class QWidget;

namespace kwx {

// Shortest and longest plan the period dialogs offer.
inline constexpr int kuerzesteLaufzeit = 4;
inline constexpr int laengsteLaufzeit = 14;

// The sheet "Start des Unternehmens": another start month with the same duration; every value
// moves with the start in one plan update. The present start writes nothing.
QDialog* oeffneStartDesUnternehmens(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

// The row "Planungszeitraum": a choice between extending and shortening when both are possible,
// else straight to the one that is.
void oeffneLaufzeitMenue(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

// Shortening: a backup copy "<name> (vor Kürzung)" first, then one plan update. When the copy
// cannot be saved the plan stays as it is and a message says so.
QDialog* kuerzeLaufzeit(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

// Extending with optional yearly increases per area; one plan update, no copy.
QDialog* verlaengereLaufzeit(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

// The warning of the shortening sheet for the document and a new duration.
std::string kuerzungsWarnung(const Json& dokument, int startJahr, int jahre);

// The areas of the yearly increase with their labels (translated), in the sheet's order.
std::vector<std::pair<std::string, std::string>> steigerungsBereiche();

} // namespace kwx
