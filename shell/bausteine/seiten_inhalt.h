#pragma once

#include <QScrollArea>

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

} // namespace kwx
