#pragma once

#include <QScrollArea>

class QLayout;

#include <vector>

namespace kwx {

// The scrolling body of a page: 20 around, one column at most 960 wide and centred, its children
// stretched to the column's width with 14 between them.
class SeitenInhalt : public QScrollArea
{
  public:
    explicit SeitenInhalt(const std::vector<QWidget*>& kinder, QWidget* eltern = nullptr);

    static constexpr int hoechstBreite = 960;
    static constexpr int rand = 20;
    static constexpr int abstand = 14;

    // The column holding the children.
    QWidget* spalte() const { return spalte_; }

  private:
    QWidget* spalte_ = nullptr;
};

// Puts `neu` in the place of `alt` in `layout` (or appends it when `alt` is null) and deletes
// `alt` later: the replaced content may hold the button whose handler runs this. A control of
// `alt` that had the focus hands it to its counterpart in `neu`.
void tauscheInhalt(QLayout* layout, QWidget*& alt, QWidget* neu);

// The same for the body of a page that is built anew: the new body keeps the old one's scroll
// position, set once its layout has given it a range (in the next event round).
void tauscheSeitenInhalt(QLayout* layout, SeitenInhalt*& alt, SeitenInhalt* neu);

// A plain column of `kinder` (null ones left out), `abstand` apart, without margins.
QWidget* spalteAus(const std::vector<QWidget*>& kinder, int abstand);

} // namespace kwx
