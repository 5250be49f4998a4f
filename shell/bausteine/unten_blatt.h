#pragma once

#include <QDialog>

#include <optional>
#include <utility>

class QScrollArea;
class QVBoxLayout;

namespace kwx {

// A modal sheet that rises from the bottom of the window over a dimmed page, with a drag handle.
// A click outside the sheet, dragging the handle down or Escape closes it without a result
// (rejected). The sheet opens as tall as its content, at most `hoechstAnteil` of the window
// height, and scrolls beyond that; once shown its top edge stays put while the content changes
// (only a new window size places it anew). It deletes itself when closed.
class UntenBlatt : public QDialog
{
  public:
    UntenBlatt(QWidget* fenster, double hoechstAnteil, int untenAbstand);

    // The column of the sheet's content: padding 20 left and right, none at the top.
    QVBoxLayout* spalte() const { return spalte_; }
    // The sheet's own area (inside the dimmed cover), in the dialog's coordinates.
    QRect blattFlaeche() const { return blatt_; }

    void done(int ergebnis) override;

    // Names the control that takes the keys when the sheet opens, in place of its first control.
    static void nimmtErstenFokus(QWidget* steuerelement);

    static constexpr int griffHoehe = 36;
    static constexpr int hoechstBreite = 640;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    void ordneAn();

    QWidget* fenster_;
    double hoechstAnteil_;
    QScrollArea* rolle_ = nullptr;
    QWidget* inhalt_ = nullptr;
    QVBoxLayout* spalte_ = nullptr;
    QRect blatt_;
    bool gezeigt_ = false;
    // The top edge fixed once shown, with the height it was fixed at (a new height places anew).
    std::optional<std::pair<int, int>> oben_;
    int zugStart_ = -1;
};

} // namespace kwx
