#pragma once

#include "calc/rechenergebnis.h"
#include "checkbook/pruef_blatt.h"
#include "checkbook/pruef_paket.h"
#include "core/plan_modell.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwx::pruef {

// One entry of the reconciliation list; without `appWerte` a group heading.
struct AbgleichZeile
{
    std::string bezeichnung;
    std::optional<std::string> blattName;
    std::optional<int> blattZeile;
    std::optional<std::vector<double>> appWerte;
};

// The state of one build, shared by all sheet and row builders.
struct PruefmappenBau
{
    PruefmappenBau(const PlanModell& m, const Rechenergebnis& e);

    const PlanModell& modell;
    const Rechenergebnis& ergebnis;
    int monate = 0;
    int januarStartjahr = 0;
    int letzteSpalte = 0;
    DefinierteNamen definierteNamen;
    std::vector<std::unique_ptr<PruefBlatt>> blaetter;
    std::vector<std::string> pruefHinweise;
    std::map<std::string, int> guvSchluesselZeilen;
    std::map<std::string, int> liquiditaetsSchluesselZeilen;
    std::map<std::string, int> kostenSummenZeilen;

    // Eingaben
    PruefBlatt* eingabenBlatt = nullptr;
    std::vector<double> forderungsAnteile;
    int forderungsZeile = 0;
    // Umsatz
    PruefBlatt* umsatzBlatt = nullptr;
    int umsatzSummeErloese = 0, umsatzSummeSonstige = 0, umsatzSummeEinzN = 0, umsatzSummeEinzU = 0,
        umsatzSummeUStS = 0;
    std::vector<int> provisionsZeilen;
    // Wareneinsatz, Kosten, Personal
    PruefBlatt* wareneinsatzBlatt = nullptr;
    int weProvisionGuV = 0, weSummeWEK = 0, weSummeFL = 0, weZahlungenWEK = 0, weZahlungenFL = 0,
        weVorsteuerAnspruch = 0, weVorsteuerGezahlt = 0;
    int kostenSumme = 0, kostenZahlungen = 0, kostenVorsteuerAnspruch = 0, kostenVorsteuerGezahlt = 0;
    int personalSumme = 0;
    // AfA
    PruefBlatt* afaBlatt = nullptr;
    int afaSumme = 0, afaAuszahlungen = 0, afaVorsteuerAnspruch = 0, afaVorsteuerGezahlt = 0;
    // Darlehen
    PruefBlatt* darlehenBlatt = nullptr;
    int darlehenZaehler = 0;
    int dzGuV = 0, dzLiquiditaet = 0, dTilgung = 0, dAuszahlung = 0;
    // USt
    int ustZahlung = 0, ustErstattung = 0;
    // Jahreswerte
    PruefBlatt* jahreswerteBlatt = nullptr;
    int jahresAnzahl = 0;
    std::map<std::string, int>
        jahreswertZeilen; // PE, PS, AM, EBK, SZ, HZ, BM, GW, KS, SO, ES, BG, BK, BE, GG, ...
    // Steuern, Privat, Liquidität, GuV
    PruefBlatt* steuernBlatt = nullptr;
    std::map<std::string, int> steuerZeilen; // gewst, kst, soli, est, aG, aKS, aE
    PruefBlatt* privatBlatt = nullptr;
    std::map<std::string, int> privatZeilen; // by label
    PruefBlatt* liquiditaetBlatt = nullptr;
    PruefBlatt* guvBlatt = nullptr;
    PruefBlatt* appErgebnisBlatt = nullptr;
    std::vector<AbgleichZeile> abgleichListe;
};

// Builds the whole check workbook and returns the .xlsx bytes. An empty title falls back to the
// model's name.
std::string erstellePruefmappe(const PlanModell& modell, const Rechenergebnis& ergebnis,
                               const std::string& titel, const std::string& waehrungsSymbol);

// Steps of the build before the package: all seventeen sheets in file order, names resolved.
void baueBlaetter(PruefmappenBau& bau, const std::string& titel);

// The German label of a cost category; any other key unchanged.
std::string kostenKategorieText(const std::string& schluessel);

// --- Frame and row builders of the calculation sheets ---

using MonatsFormel = std::function<std::string(int monat, const std::string& spalte)>;

PruefBlatt& neuesRechenblatt(PruefmappenBau& bau, const std::string& name, const std::string& titel,
                             const std::string& regel);
void festwertZeile(PruefmappenBau& bau, PruefBlatt& blatt, int zeile, const std::string& bezeichnung,
                   const std::vector<double>& werte, const std::string& schluessel = "",
                   PruefStil stil = PruefStil::eingabe);
void formelZeile(PruefmappenBau& bau, PruefBlatt& blatt, int zeile, const std::string& bezeichnung,
                 const MonatsFormel& formel, const std::string& schluessel = "",
                 PruefStil stil = PruefStil::betrag);
std::string summeNachSchluessel(const std::string& schluessel, const std::string& spalte);
// Takes the next row of the sheet and writes a sum row over `schluessel`; returns the row.
int summenZeile(PruefmappenBau& bau, PruefBlatt& blatt, const std::string& bezeichnung,
                const std::string& schluessel, PruefStil stil = PruefStil::summe);
// Takes the next row and writes a parameter row: the label in A, in C the formula when given, else the
// value; returns the row.
int parameterZeile(PruefBlatt& blatt, const std::string& bezeichnung, double wert,
                   PruefStil stil = PruefStil::eingabeZahl, const std::string& formel = "");
// The cell of a row in a column, as "D17".
inline std::string zelle(const std::string& spalte, int zeile)
{
    return spalte + std::to_string(zeile);
}
std::string monatsBereich(const PruefmappenBau& bau, int zeile);
std::string verzoegerterWert(const PruefmappenBau& bau, int zeile, int monat,
                             const std::string& verzoegerung);
void zahlungMitVorsteuer(PruefmappenBau& bau, PruefBlatt& blatt, const std::string& bezeichnung, int guvZeile,
                         int zahlungsziel, const std::string& schluessel);
std::string aktivVerweis(int monat);
std::string monatNrVerweis(int monat);
std::string monatsSpalte(int monat);
// Jahreswert(X): the value of Jahreswerte row `zeile` for the plan year of the month.
std::string jahreswertVerweis(const PruefmappenBau& bau, int monat, int zeile);
int monatNr(const PruefmappenBau& bau, const Datum& datum);
std::vector<double> terminMarken(const GeteilteListe<int>& monate);
void eingabeWert(PruefmappenBau& bau, const std::string& name, const std::string& bezeichnung, double wert,
                 const std::string& erklaerung, PruefStil stil = PruefStil::eingabeZahl);
int eingabeListe(PruefmappenBau& bau, const std::string& name, const std::string& bezeichnung,
                 const std::vector<double>& werte, const std::string& erklaerung,
                 PruefStil stil = PruefStil::eingabeZahl);
std::string maskiereSuchkriterium(const std::string& schluessel);

std::vector<double> appReihe(const PruefmappenBau& bau, const std::string& schluessel);
std::vector<double> appDetailReihe(const PruefmappenBau& bau, const std::string& gruppe,
                                   const std::string& zeile);
void ersetzePlatzhalter(PruefBlatt& blatt, const std::string& platzhalter, const std::string& ersatz);
void ersetzeJahreswertPlatzhalter(const PruefmappenBau& bau, PruefBlatt& blatt);

// --- Sheets, in build order ---
void baueEingabenBlatt(PruefmappenBau& bau, const std::string& titel);
void baueAchsenBlatt(PruefmappenBau& bau);
void baueUmsatzBlatt(PruefmappenBau& bau);
void baueWareneinsatzBlatt(PruefmappenBau& bau);
void baueKostenBlatt(PruefmappenBau& bau);
void bauePersonalBlatt(PruefmappenBau& bau);
void baueAfaBlatt(PruefmappenBau& bau);
void baueDarlehenBlatt(PruefmappenBau& bau);
void baueUstBlatt(PruefmappenBau& bau);
void baueJahreswerteBlatt(PruefmappenBau& bau);
void baueSteuernBlatt(PruefmappenBau& bau);
void bauePrivatBlatt(PruefmappenBau& bau);
void baueLiquiditaetBlatt(PruefmappenBau& bau);
void ergaenzeLiquiditaetZinsen(PruefmappenBau& bau);
void baueGuvBlatt(PruefmappenBau& bau);
void baueAppErgebnisUndListe(PruefmappenBau& bau);
void baueAbgleichBlatt(PruefmappenBau& bau);
void baueUebersichtBlatt(PruefmappenBau& bau, const std::string& titel);

// "dd.mm.yyyy · App KWX Zentavo <version>" of today's local date.
std::string erstelltText();

} // namespace kwx::pruef
