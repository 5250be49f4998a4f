#pragma once

#include "calc/plan_ergebnis.h"

#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"

#include <string>
#include <string_view>
#include <vector>

namespace kwx {

struct DetailZeile;

// The liquidity plan of the plan against the given columns, rows in their fixed order.
std::vector<TabellenZeile> liquiditaetsTabelle(const Plan& plan, const std::vector<Zeitraum>& zeitraeume);
// The profit-and-loss statement; costs and taxes carry factor -1, so the rows read as additions.
std::vector<TabellenZeile> guvTabelle(const Plan& plan, const std::vector<Zeitraum>& zeitraeume);

// Foldable detail rows of a P&L row from the result's detail group `gruppe`.
std::vector<TabellenZeile> detailZeilen(const Plan& plan, std::string_view gruppe,
                                        const std::vector<Zeitraum>& zeitraeume, double faktor);
// Label of a detail line: fixed labels for the engine's generated lines, the trimmed name otherwise,
// `ersatz` for an empty name or "-".
std::string detailBezeichnung(const DetailZeile& zeile, const std::string& ersatz);

// |x| below 0.005.
bool istNahezuNull(double x);

} // namespace kwx
