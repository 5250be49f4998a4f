#pragma once

#include "calc/szenarien.h"
#include "calc/tabellen_zeile.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/seiten_zustand.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace kwx {

class SeitenInhalt;

struct SzenarioSeiteZustand
{
    int gewaehltesJahr = 0;
};

// One row per compared line, one value per variant of `szenarioVarianten`, for plan year `jahr`.
std::vector<TabellenZeile> szenarioVergleichsTabelle(const Plan& plan, int jahr);
// "−4.250 € (Mär 2027)": the lowest month-end balance and its month.
std::string tiefststandText(const Plan& plan);
// `zahlAlsEingabetext` of the percent, "0" for 0.
std::string prozentEingabeText(double anteil);
// The hint of the edit sheet: none unless a value is −100 % or lower.
std::optional<std::string> pruefeAbweichungen(const std::string& worst, const std::string& best);
// Puts a fraction under a category key into a written deviation set ("kosten.x" into its `kosten`).
void setzeKategorieAbweichung(Json& satz, const std::string& kategorie, double anteil);
// Whether both sets in effect equal the built-in defaults in their written form.
bool szenarienSindVorgabe(const Szenarien& szenarien);
// Variant colours by position: worst, base, best, what-if.
QColor variantenFarbe(std::size_t position);

// The page `szenarien`: worst, base and best case (and the what-if variant while active) of the
// stored plan, the assumptions to edit, the scenario report and the what-if sliders.
class SzenarioSeite : public QWidget
{
  public:
    SzenarioSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern = nullptr);
    SzenarioSeiteZustand& zustand() { return zustand_->teil<SzenarioSeiteZustand>(); }

  private:
    void baueSzenarioSeite();
    void bearbeiteSzenarioKategorie(const std::string& schluessel, const std::string& bezeichnung);

    Kontext kontext_;
    PlanPtr plan_;
    SeitenZustandPtr zustand_;
    SeitenInhalt* inhalt_ = nullptr;
};

} // namespace kwx
