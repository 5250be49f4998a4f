#pragma once

#include "core/datum.h"
#include "core/geteilte_liste.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwx {

// Kind of a personal item.
enum class PrivatArt { einnahme, kosten };

// Kind of line a positions table edits; not stored in the document.
enum class PositionsArt { mengePreis, betrag, personal };

struct Zahlung
{
    Datum datum;
    double betrag = 0;
};

struct Foerderung
{
    std::string name;
    GeteilteListe<Zahlung> zahlungen;
};

struct Tilgungsdarlehen
{
    std::optional<Datum> auszahlung;
    double betrag = 0;
    double zins = 0;
    std::optional<Datum> tilgungsbeginn;
    bool monatlich = false;
    int laufzeitMonate = 0;
    bool jaehrlich = false;
};

struct Annuitaetenkredit
{
    std::optional<Datum> auszahlung;
    double betrag = 0;
    double zins = 0;
    std::optional<Datum> beginn;
    bool monatlich = false;
    double tilgungssatz = 0;
    bool jaehrlich = false;
    double rate = 0;
    int laufzeitMonate = 0;
};

// One line of revenue, other income, goods or bought-in services.
struct ErloesPosition
{
    std::string name;
    double ustSatz = 0;
    Reihe menge;
    Reihe preis;
    int zahlungsziel = 0;
    bool hatZahlungsziel = false; // the line's own term replaces the plan's receivables distribution
    std::string gruppe;           // trimmed name of the parent line of a sub-item, else empty
    Reihe provision;
};

struct KostenPosition
{
    std::string name;
    double ustSatz = 0;
    Reihe betrag;
    int zahlungsziel = 0;
    std::string gruppe;
};

struct PersonalPosition
{
    std::string name;
    double sozialSatz = 0;
    Reihe anzahl;
    Reihe gehalt;
};

struct Investition
{
    std::string name;
    std::optional<Datum> datum;
    double nettopreis = 0;
    double afaJahre = 0;
    double ustSatz = 0;
    bool gwg = false;
    int zahlungsziel = 0;
};

struct ProvisionsEinstellung
{
    Reihe satz;
    double ustSatz = 0;
    int zahlungsziel = 0;
};

struct PrivatPosition
{
    std::string name;
    double monatlich = 0;
    double inflation = 0;
    PrivatArt art = PrivatArt::kosten;
    bool ohneInflation = false; // row 48 of the personal-costs list does not grow
};

// Key-ordered map as the document holds it (cost categories, tax assessments).
template <typename W> using GeordneteListe = GeteilteListe<std::pair<std::string, W>>;

using KostenKategorien = GeordneteListe<GeteilteListe<KostenPosition>>;

// The typed, read-only plan. Copies share their lists; nothing in it is ever changed.
struct PlanModell
{
    std::string name;
    Datum startDate;
    int years = 0;
    bool ustPflicht = false;
    bool istVersteuerung = false;
    bool kapitalgesellschaft = false;
    double kstSatz = 0;
    bool kstAbsenkung = false;
    GeteilteListe<int> kstMonate;
    bool gewstPflicht = false;
    GeteilteListe<int> gewstMonate;
    double gewstMesszahl = 0;
    double gewstHebesatz = 0;
    double gewstFreibetrag = 0;
    double habenzins = 0;
    double sollzins = 0;
    Reihe forderungsverteilung;
    std::string provisionsKennung = "/P";
    GeteilteListe<Zahlung> eigenmittel;
    GeteilteListe<Zahlung> gruenderzuschuss;
    GeteilteListe<Foerderung> foerdermittel;
    GeteilteListe<Zahlung> sonstigeEinzahlungen;
    GeteilteListe<Zahlung> sonstigeAuszahlungen;
    GeteilteListe<Tilgungsdarlehen> ratendarlehen;
    GeteilteListe<Annuitaetenkredit> annuitaetendarlehen;
    GeteilteListe<ErloesPosition> erloese;
    GeteilteListe<ErloesPosition> sonstigeErtraege;
    GeteilteListe<ErloesPosition> wareneinkauf;
    GeteilteListe<ErloesPosition> fremdleistungen;
    ProvisionsEinstellung provision;
    KostenKategorien kosten;
    GeteilteListe<PersonalPosition> personal;
    GeteilteListe<Investition> investitionen;
    int inflationAbJahr = 0;
    GeteilteListe<PrivatPosition> privatPositionen;
    double sonstigeEntnahmen = 0;
    double soliSatz = 0.055;
    bool ustQuartal = false;
    GeordneteListe<double> steuerbescheide;
    double estSatz = 0;
    bool privatUebernehmen = false;
    bool gzUeberschussEinlage = false;
};

// The operating-cost categories of the template and the costs page, in their fixed order.
inline constexpr const char* kostenKategorienReihenfolge[] = {
    "raumkosten", "fahrzeugkosten", "kommunikation", "versicherungen",
    "reparatur",  "warenabgabe",    "sonstigeKosten"};

} // namespace kwx
