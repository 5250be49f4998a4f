#pragma once

#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"
#include "shell/bausteine/karte.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QScrollBar;

// A table of result rows against period columns whose rows with detail rows open and close. One
// column gives a list of labelled amounts, more columns a grid with a fixed first column.
namespace kwx {

// Open rows by path and the sideways scroll position; kept by the page so both survive rebuilds.
struct KlappTabelleZustand
{
    std::set<std::string> offenePfade;
    int scrollPosition = 0;
};

struct SichtbareZeile
{
    std::string pfad;
    int tiefe = 0;
    const TabellenZeile* eintrag = nullptr;
};

// Depth first in list order; the detail rows of a row follow it only while its path is open.
std::vector<SichtbareZeile> sichtbareZeilen(const std::vector<TabellenZeile>& zeilen,
                                            const std::set<std::string>& offenePfade);

struct ZeilenStil
{
    QColor hintergrund;
    QColor text;
    double pixel = 13.5;
    bool fett = false;
};
// The look of a top-level row of the given kind.
ZeilenStil tabellenZeilenStil(ZeilenArt art);

// Widths of the grid for an available width: first column 0.38 W within 130..260, value columns
// sharing the rest but at least 108.
struct GitterMasse
{
    double erste = 0;
    double spalte = 0;
    bool rollt = false;
};
GitterMasse gitterMasse(double breite, int spalten);

class KlappTabelle : public Karte
{
  public:
    KlappTabelle(std::vector<Zeitraum> spalten, std::vector<TabellenZeile> zeilen,
                 std::shared_ptr<KlappTabelleZustand> zustand, const QString& schluessel = {},
                 QWidget* eltern = nullptr);
    ~KlappTabelle() override;

    bool istListe() const { return spalten_.size() == 1; }
    const std::vector<Zeitraum>& spalten() const { return spalten_; }
    const std::vector<TabellenZeile>& zeilen() const { return zeilen_; }
    const KlappTabelleZustand& zustand() const { return *zustand_; }
    // Opens or closes a path and rebuilds (deferred, so a tapped cell may finish its handler).
    void schalte(const std::string& pfad);
    // Current widths of the grid; zero in the list form.
    GitterMasse masse() const;

  private:
    void baue();

    std::vector<Zeitraum> spalten_;
    std::vector<TabellenZeile> zeilen_;
    std::shared_ptr<KlappTabelleZustand> zustand_;
    QWidget* inhalt_ = nullptr;
    class Gitter;
    Gitter* gitter_ = nullptr;
};

} // namespace kwx
