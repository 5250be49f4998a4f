// Plan documents the benchmarks share.
#pragma once

#include "core/json.h"

#include <cstdio>
#include <string>

namespace kwx::bench {

// Sets the plan's "years", the length of every monthly series (14 * 12 = 168 values) and the
// number of years with tax assessments, so these stay in step.
constexpr int jahre = 14;

inline Json reihe(double basis, double schritt)
{
    Json r = Json::array();
    for (int i = 0; i < jahre * 12; ++i)
        r.push_back(basis + schritt * (i % 12) + 0.01 * (i % 7));
    return r;
}

// Monthly payments on the first of the month from January of `startJahr`, each 1 higher than the
// one before: zahlungen(8, 2027) runs from 2027-01-01 with 1500 to 2027-08-01 with 1507.
inline Json zahlungen(int anzahl, int startJahr)
{
    // Starts as an array, so an `anzahl` of 0 gives an empty list and not null.
    Json liste = Json::array();
    for (int i = 0; i < anzahl; ++i) {
        char datum[16];
        // The year moves on after twelve entries: index 13 from 2026 gives 2027-02-01. A date
        // takes 10 characters and the terminator, which fits the buffer.
        std::snprintf(datum, sizeof datum, "%04d-%02d-01", startJahr + i / 12, i % 12 + 1);
        liste.push_back({{"datum", datum}, {"betrag", 1500.0 + i}});
    }
    return liste;
}

// `mengenFaktor` scales the base and the step of the quantities, but neither the cents nor the
// prices: with 5, the first line's quantities start at 500 and rise by 15 a month within a year
// instead of 100 and 3.
inline Json mengePreisZeilen(const char* name, int anzahl, int unter, double mengenFaktor = 1)
{
    Json zeilen = Json::array();
    for (int i = 0; i < anzahl; ++i) {
        Json z = {{"name", std::string(name) + " " + std::to_string(i + 1)},
                  {"ustSatz", 0.19},
                  {"menge", reihe((100 + i) * mengenFaktor, 3 * mengenFaktor)},
                  {"preis", reihe(12.5 + i, 0.25)},
                  {"zahlungsziel", 1},
                  {"steigerung", {{"preis", 0.02}, {"menge", 0.05}}}};
        if (i % 4 == 1) z["saison"] = 2;
        // The key "unterpositionen" comes into being with the first push, so with `unter` 0 the
        // line has no such key at all.
        for (int u = 0; u < unter; ++u)
            z["unterpositionen"].push_back({{"name", "Teil " + std::to_string(u + 1)},
                                            {"ustSatz", 0.07},
                                            {"menge", reihe((10 + u) * mengenFaktor, mengenFaktor)},
                                            {"preis", reihe(4.2 + u, 0.1)}});
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// A plan laid out like the template (its number of lines per section), over 14 years, with every
// list in use and every series filled with amounts that have cents. The variant with every quantity
// times 5 and 5 % credit interest is profitable with a growing balance and needs 11 interest passes.
struct PlanVariante
{
    double mengenFaktor = 1;
    double habenzins = 0.01;
    // Changes the revenue lines only; the other sections have fixed counts.
    int erloesZeilen = 10;
};
inline Json grosserPlan(const PlanVariante& v = {})
{
    // A braced list whose entries are all pairs led by a string becomes an object; plain numbers,
    // as in "kstMonate", become an array.
    Json p = {{"name", "Café Lindner"},
              {"startDate", "2026-03-01"},
              {"years", jahre},
              {"ustPflicht", true},
              {"istVersteuerung", false},
              {"kapitalgesellschaft", true},
              {"kstSatz", 0.15},
              {"kstMonate", {3, 6, 9, 12}},
              {"gewstPflicht", true},
              {"gewstMonate", {2, 5, 8, 11}},
              {"gewstMesszahl", 0.035},
              {"gewstHebesatz", 4.1},
              {"habenzins", v.habenzins},
              {"sollzins", 0.09},
              {"forderungsverteilung", {0.6, 0.3, 0.1}},
              {"waehrung", "EUR"},
              {"liquiditaetsreserve", 5000}};
    p["eigenmittel"] = zahlungen(6, 2026);
    p["gruenderzuschuss"] = zahlungen(6, 2026);
    p["foerdermittel"] = Json::array();
    // The grants start a year apart: the third, "Förderung 3", pays from January to April 2028.
    for (int f = 0; f < 3; ++f)
        p["foerdermittel"].push_back(
            {{"name", "Förderung " + std::to_string(f + 1)}, {"zahlungen", zahlungen(4, 2026 + f)}});
    p["sonstigeEinzahlungen"] = zahlungen(8, 2027);
    p["sonstigeAuszahlungen"] = zahlungen(8, 2027);
    // Both loan lists are created by their first push, which turns the missing entry into an
    // array.
    for (int k = 0; k < 3; ++k) {
        p["ratendarlehen"].push_back({{"name", "Darlehen " + std::to_string(k + 1)},
                                      {"auszahlung", "2026-04-01"},
                                      {"betrag", 40000},
                                      {"zins", 0.045},
                                      {"tilgungsbeginn", "2027-01-01"},
                                      {"monatlich", true},
                                      {"laufzeitMonate", 96}});
        p["annuitaetendarlehen"].push_back({{"name", "Kredit " + std::to_string(k + 1)},
                                            {"auszahlung", "2026-05-01"},
                                            {"betrag", 60000},
                                            {"zins", 0.05},
                                            {"beginn", "2026-06-01"},
                                            {"monatlich", true},
                                            {"tilgungssatz", 0.03},
                                            {"rate", 0},
                                            {"laufzeitMonate", 120}});
    }
    p["erloese"] = mengePreisZeilen("Erlös", v.erloesZeilen, 0, v.mengenFaktor);
    // Goes by reference so that the commission series lands in the plan's own lines; its rates run
    // from 0.05 to 0.11.
    for (Json& z : p["erloese"])
        z["provision"] = reihe(0.05, 0);
    p["sonstigeErtraege"] = mengePreisZeilen("Ertrag", 5, 0, v.mengenFaktor);
    // The only quantity-and-price section with sub-positions, one per line.
    p["wareneinkauf"] = mengePreisZeilen("Ware", 8, 1, v.mengenFaktor);
    p["fremdleistungen"] = mengePreisZeilen("Leistung", 5, 0, v.mengenFaktor);
    p["provision"] = {{"satz", reihe(0.05, 0)}, {"ustSatz", 0.19}, {"zahlungsziel", 0}};
    // Seven categories of three lines each. The names serve both as keys under "kosten" and as the
    // start of the line names.
    for (const char* kategorie : {"raumkosten", "fahrzeugkosten", "kommunikation", "versicherungen",
                                  "reparatur", "warenabgabe", "sonstigeKosten"}) {
        Json zeilen = Json::array();
        for (int i = 0; i < 3; ++i) {
            Json z = {{"name", std::string(kategorie) + " " + std::to_string(i + 1)},
                      {"ustSatz", 0.19},
                      {"betrag", reihe(250 + 10 * i, 1.5)},
                      {"steigerung", {{"betrag", 0.02}}}};
            // Only the first line of a category gets sub-positions; unlike those of the quantity
            // lines, they have no tax rate of their own.
            if (i == 0)
                for (int u = 0; u < 2; ++u)
                    z["unterpositionen"].push_back(
                        {{"name", "Teil " + std::to_string(u + 1)}, {"betrag", reihe(80, 0.5)}});
            zeilen.push_back(std::move(z));
        }
        p["kosten"][kategorie] = std::move(zeilen);
    }
    for (int i = 0; i < 8; ++i)
        p["personal"].push_back({{"name", "Stelle " + std::to_string(i + 1)},
                                 {"sozialSatz", 0.21},
                                 {"anzahl", reihe(1, 0)},
                                 {"gehalt", reihe(3200 + 100 * i, 0)},
                                 {"steigerung", {{"gehalt", 0.03}}}});
    // The remainder keeps the month to one digit, as the fixed "0" before it requires: the ninth
    // asset is dated 2026-09-01 and the tenth is back at 2026-01-01.
    for (int i = 0; i < 10; ++i)
        p["investitionen"].push_back({{"name", "Anlage " + std::to_string(i + 1)},
                                      {"datum", "2026-0" + std::to_string(i % 9 + 1) + "-01"},
                                      {"nettopreis", 2500.0 * (i + 1)},
                                      {"afaJahre", 5},
                                      {"ustSatz", 0.19}});
    p["privat"] = {{"inflationAbJahr", 2027}, {"sonstigeEntnahmen", 200}, {"positionen", Json::array()}};
    for (int i = 0; i < 20; ++i)
        p["privat"]["positionen"].push_back({{"name", "Privat " + std::to_string(i + 1)},
                                             {"monatlich", 50.0 + i},
                                             {"inflation", 0.02},
                                             {"zeile", i}});
    // Covers 2026 to 2039 with two entries a year: for 2026, "kst:2026" is 3026 and
    // "gewst:vz:2026-05" is 300.
    for (int j = 2026; j < 2026 + jahre; ++j) {
        p["steuerbescheide"]["kst:" + std::to_string(j)] = 1000.0 + j;
        p["steuerbescheide"]["gewst:vz:" + std::to_string(j) + "-05"] = 300.0;
    }
    // The inner double braces are needed: they make an object with the key "erloese", where single
    // ones would make an array of a text and a number.
    p["szenarien"] = {{"worst", {{"erloese", -0.1}}}, {"best", {{"erloese", 0.1}}}};
    p["szenarioRechner"] = {{"aktiv", false}, {"umsatz", 0}, {"material", 0},
                            {"personal", 0},  {"kosten", 0}, {"verzug", 0}};
    return p;
}

} // namespace kwx::bench
