#pragma once

#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"
#include "core/plan_modell.h"
#include "reports/pdf_elemente.h"

#include <QColor>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kwx {

// Colours of the report.
namespace berichtFarbe {
inline const QColor dunkelblau{0x17, 0x40, 0x6D};
inline const QColor blau{0x19, 0x7D, 0xD2};
inline const QColor grau{0x5A, 0x6B, 0x78};
inline const QColor orange{0xE0, 0x8A, 0x00};
inline const QColor rot{0xC6, 0x28, 0x28};
inline const QColor kopfZeile{0xDB, 0xEF, 0xF9};
inline const QColor gruppenZeile{0xF4, 0xF8, 0xFB};
inline const QColor summenZeile{0xEE, 0xF6, 0xFC};
inline const QColor linie{0xD5, 0xE3, 0xEE};
} // namespace berichtFarbe

// The report font at a size, regular or bold, black unless a colour is given.
pdf::TextStil berichtStil(double groesse, bool fett = false, QColor farbe = Qt::black);

// Section heading: 13 pt bold dark blue and 6 pt below; kept on the page of what follows.
pdf::ElementPtr abschnittsUeberschrift(const std::string& text);

struct BetragsTabellenOptionen
{
    double schriftGroesse = 8.5;
    double ersteSpalteFlex = 3;
    bool ganzeBetraege = false; // whole amounts whatever the report's cent setting
    bool engeZeilen = false;
};

// Money table: a "Position" column and one column per period label; rows styled by their kind,
// detail rows not shown.
pdf::ElementPtr betragsTabelle(const std::vector<Zeitraum>& spalten, const std::vector<TabellenZeile>& zeilen,
                               const BetragsTabellenOptionen& optionen = {});
// Narrow mode: cents shown, not whole-amount mode and more than 10 period columns.
bool istSchmaleTabelle(std::size_t periodenSpalten, bool ganzeBetraege);
// The font size of a money table: the asked one, at most 6.5 pt in narrow mode.
double betragsTabellenSchrift(std::size_t periodenSpalten, const BetragsTabellenOptionen& optionen);

// Text and style of one amount cell of a row of kind `art`: red below -0.005 except in result rows.
struct BetragsText
{
    std::string text;
    pdf::TextStil stil;
};
BetragsText betragsZelle(double wert, ZeilenArt art, double groesse, bool ganzeBetraege);

// "-" when the amount is 0 in cents, else the report amount without symbol.
std::string betragOderStrich(double betrag);
pdf::TextStil zeilenSchrift(ZeilenArt art, double groesse, bool kopf = false);
pdf::ElementPtr tabellenZelle(const std::string& text, const pdf::TextStil& stil, bool rechtsbuendig,
                              double groesse, bool schmal, bool engeZeilen);

struct ZellAusrichtung
{
    pdf::HAusrichtung h = pdf::HAusrichtung::links;
    pdf::VAusrichtung v = pdf::VAusrichtung::oben;
};
inline constexpr ZellAusrichtung mitteRechts{pdf::HAusrichtung::rechts, pdf::VAusrichtung::mitte};

using EinfacheZelle = std::variant<std::string, pdf::ElementPtr>;
struct EinfacheTabellenOptionen
{
    pdf::BoxOptionen zellAbstand = pdf::innenAbstand(5, 5, 5, 5);
    std::map<int, double> spaltenBreiten; // flex per column; empty: each column as wide as its content
    // Style of one data cell (column, text, row number from 1); none keeps the cell style.
    std::function<std::optional<pdf::TextStil>(int, const std::string&, int)> zellSchriftFuer;
};
// A text table with one repeated header row on #DBEFF9 and the report's row rule.
pdf::ElementPtr einfacheTabelle(const std::map<int, ZellAusrichtung>& spaltenAusrichtung,
                                const pdf::TextStil& zellSchrift,
                                const std::vector<std::vector<EinfacheZelle>>& zeilen,
                                const pdf::TextStil& kopfSchrift, const std::vector<EinfacheZelle>& kopfzeile,
                                const EinfacheTabellenOptionen& optionen = {});
// Title in 10.5 pt bold blue, 4 pt, the table (columns after the first centre-right, 8.5 pt), 12 pt.
pdf::ElementPtr tabellenBlock(const std::string& titel, const std::vector<EinfacheZelle>& kopfzeile,
                              const std::vector<std::vector<EinfacheZelle>>& zeilen);

// Per period, the sum of the monthly value over its months.
std::vector<double> periodenWerte(const std::vector<Zeitraum>& spalten,
                                  const std::function<double(int)>& monatsWert);
// Label of an input line: "group – name" unless the name already starts with its group.
std::string positionsBezeichnung(const std::string& gruppe, const std::string& name);
// One row per quantity-and-price line with a quantity, its yearly sums of quantity x price.
std::vector<TabellenZeile> berichtPositionsZeilen(const GeteilteListe<ErloesPosition>& positionen,
                                                  const std::vector<Zeitraum>& spalten);
// Title, 4 pt, the money table (8.5 pt, 7.5 pt from 10 plan years), 12 pt; nothing without rows.
void betragsTabelleMitTitel(std::vector<pdf::ElementPtr>& inhalt, const std::string& titel,
                            const std::vector<TabellenZeile>& zeilen, const std::vector<Zeitraum>& spalten,
                            int planJahre);

} // namespace kwx
