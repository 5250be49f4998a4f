#pragma once

#include <QScrollArea>

#include <functional>

class QPushButton;

namespace kwx {

// The plan-year selector: one chip per plan year, labelled with the calendar year, in a row that
// scrolls sideways when it does not fit. A tap calls `beiAuswahl` with the year index, also for
// the chosen one; the caller rebuilds the selector with its new choice.
class JahresAuswahl : public QScrollArea
{
  public:
    JahresAuswahl(int startJahr, int anzahlJahre, int gewaehlt, std::function<void(int)> beiAuswahl,
                  QWidget* eltern = nullptr);

    // Chip of year index i (key "jahr_<i>"), or null.
    QPushButton* chip(int i) const;

  protected:
    // A narrower window must not push the chosen year out of view.
    void resizeEvent(QResizeEvent* ereignis) override;

  private:
    std::function<void(int)> beiAuswahl_;
    int gewaehlt_;
};

} // namespace kwx
