#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/eingabe_seite.h"
#include "shell/seiten_zustand.h"

#include <QDialog>

namespace kwx {

// The four position pages of the plan view, each an EingabeSeite whose groups for the selected
// year are positions tables; all of them get the stored plan.

// Revenue and other income, with the explanation card.
class ErloeseSeite : public EingabeSeite
{
  public:
    ErloeseSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern = nullptr);
};

// Goods and bought-in services, the broker-commission tile ("provision_kachel") and the
// explanation card.
class WareneinsatzSeite : public EingabeSeite
{
  public:
    WareneinsatzSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand,
                      QWidget* eltern = nullptr);
};

// One table per operating-cost category the plan's `kosten` holds, in the fixed order.
class KostenSeite : public EingabeSeite
{
  public:
    KostenSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern = nullptr);
};

// The staff table.
class PersonalSeite : public EingabeSeite
{
  public:
    PersonalSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern = nullptr);
};

// The tile of the broker commission: its term and its total in plan year `jahr`.
QWidget* provisionsKachel(const Kontext& kontext, const PlanPtr& plan, int jahr);
// Opens the commission settings (VAT rate and payment term of `provision`) in the position editor;
// a term of 0 removes `zahlungsziel`.
QDialog* oeffneProvision(const Kontext& kontext, const PlanPtr& plan);

// The cost categories in their order, with their titles in the current language.
struct KostenKategorie
{
    const char* schluessel;
    std::string (*titel)();
};
const std::vector<KostenKategorie>& kostenKategorien();

// Puts the four pages into the plan view's page switch.
void verdrahteEingabeSeiten();

} // namespace kwx
