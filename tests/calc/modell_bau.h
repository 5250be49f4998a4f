#pragma once

// Small builders for hand-made plan models in the calculation tests.

#include "core/plan_modell.h"

#include <vector>

namespace kwx::test {

inline PlanModell grundModell(int jahr = 2026, int monat = 1, int jahre = 3)
{
    PlanModell m;
    m.name = "Test";
    m.startDate = Datum{jahr, monat, 1};
    m.years = jahre;
    m.soliSatz = 0.055;
    return m;
}

inline Reihe konstant(const PlanModell& m, double wert)
{
    return std::vector<double>(m.years * 12u, wert);
}

inline Reihe einmal(const PlanModell& m, int monat, double wert)
{
    std::vector<double> r(m.years * 12u, 0.0);
    r.at(static_cast<std::size_t>(monat)) = wert;
    return r;
}

// A revenue-type line of one unit at `betrag` in every month of `werte` (grid month -> price).
inline ErloesPosition zeile(const PlanModell& m, const char* name, Reihe preis, double ustSatz = 0)
{
    ErloesPosition p;
    p.name = name;
    p.ustSatz = ustSatz;
    p.menge = konstant(m, 1);
    p.preis = std::move(preis);
    return p;
}

inline KostenPosition kosten(const char* name, Reihe betrag, double ustSatz = 0, int ziel = 0)
{
    KostenPosition k;
    k.name = name;
    k.betrag = std::move(betrag);
    k.ustSatz = ustSatz;
    k.zahlungsziel = ziel;
    return k;
}

inline Zahlung zahlung(int jahr, int monat, double betrag)
{
    return Zahlung{Datum{jahr, monat, 1}, betrag};
}

} // namespace kwx::test
