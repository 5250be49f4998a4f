#pragma once

#include "core/plan.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollBar;

namespace kwx {

// The plan cards of the home page, one below the other in the given order. A card is built only when
// it comes into view or within a screen's height of it: a thousand stored plans cost a thousand small
// entries, not a thousand widget trees and calculations. An entry not built yet takes the height that
// the first card built has at the same width.
class PlanKartenListe : public QWidget
{
  public:
    using KartenBauer = std::function<QWidget*(const PlanPtr& plan, QWidget* eltern)>;

    PlanKartenListe(std::vector<PlanPtr> plaene, KartenBauer bauer, int abstand, QWidget* eltern = nullptr);

    std::size_t anzahl() const { return eintraege_.size(); }
    std::size_t gebauteKarten() const { return gebaut_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    struct Eintrag
    {
        PlanPtr plan;
        QWidget* karte = nullptr;
    };

    int hoeheVon(const Eintrag& eintrag, int breite) const;
    int geschaetzteHoehe(int breite) const;
    // Places the built cards at the current width; returns the tops of all entries and the end.
    const std::vector<int>& ordneAn();
    void baueSichtbare();
    void baueSpaeter();
    QWidget* baue(Eintrag& eintrag);

    std::vector<Eintrag> eintraege_;
    KartenBauer bauer_;
    int abstand_;
    std::size_t gebaut_ = 0;
    QWidget* anker_ = nullptr;
    QScrollBar* verfolgt_ = nullptr;
    bool bauGeplant_ = false;
    bool baut_ = false;
    std::vector<int> oben_;
    mutable int hoeheFuerBreite_ = -1;
    mutable int hoeheBreite_ = -1;
};

} // namespace kwx
