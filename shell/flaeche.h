#pragma once

#include <QColor>
#include <QWidget>

namespace kwx {

// A rounded, anti-aliased surface: the background of cards, note boxes and bands. Children paint
// on top of it; `randUeberlagerung` draws the border over them, so a child that fills the surface
// is clipped to the rounded corners.
class Flaeche : public QWidget
{
  public:
    Flaeche(QColor fuellung, QColor rand, double radius, QWidget* eltern = nullptr);

    void setzeRand(const QColor& rand, double breite = 1.0);
    // A darker veil over the surface, for touch feedback (0 = none).
    void setzeSchleier(int alpha);

    const QColor& fuellung() const { return fuellung_; }
    const QColor& rand() const { return rand_; }
    double radius() const { return radius_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void childEvent(QChildEvent*) override;

  private:
    friend class FlaechenRand;
    QColor fuellung_;
    QColor rand_;
    double randBreite_ = 1.0;
    double radius_;
    int schleier_ = 0;
    QWidget* ueberlagerung_ = nullptr;
};

} // namespace kwx
