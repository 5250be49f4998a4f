#pragma once

#include "results/diagramm_maler.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The chart views of the result pages. Each is built from its data alone and computes its marks and texts
// on construction; a rebuild of a page makes new views.
namespace kwx {

// A canvas of fixed height that a painter draws on. A new painter repaints only when it says it must.
template <typename Maler> class MalFlaeche : public QWidget
{
  public:
    using Zeichnen = void (Maler::*)(QPainter&, QSizeF) const;
    MalFlaeche(Maler maler, Zeichnen zeichnen, int hoehe, QWidget* eltern = nullptr)
        : QWidget(eltern), maler_(std::move(maler)), zeichnen_(zeichnen)
    {
        setFixedHeight(hoehe);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setzeMaler(Maler maler)
    {
        const bool neu = maler.mussNeuZeichnen(maler_);
        maler_ = std::move(maler);
        if (neu) update();
    }
    const Maler& maler() const { return maler_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Maler maler_;
    Zeichnen zeichnen_;
};

// The 12 px colour square with rounded corners of legends and share tables.
class FarbQuadrat : public QWidget
{
  public:
    explicit FarbQuadrat(QColor farbe, QWidget* eltern = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QColor farbe_;
};

struct LegendenEintrag
{
    QColor farbe;
    std::string text;
};

// Entries flow left to right and wrap: 16 px apart, 4 px between lines.
class DiagrammLegende : public QWidget
{
  public:
    explicit DiagrammLegende(std::vector<LegendenEintrag> eintraege, QWidget* eltern = nullptr);
    const std::vector<LegendenEintrag>& eintraege() const { return eintraege_; }

  private:
    std::vector<LegendenEintrag> eintraege_;
};

// The 16 px strip of year labels under a monthly chart.
class JahresAchse : public MalFlaeche<JahresAchsenMaler>
{
  public:
    explicit JahresAchse(std::vector<JahresendMarke> marken, QWidget* eltern = nullptr);
};

// Revenue against costs per month, with its verdict above and its legend below.
class UmsatzKostenDiagramm : public QWidget
{
  public:
    UmsatzKostenDiagramm(BreakEvenDaten daten, int startJahr, QWidget* eltern = nullptr);
    const std::vector<JahresendMarke>& jahresenden() const { return jahresenden_; }
    const std::vector<double>& quartale() const { return quartale_; }
    const DiagrammLegende* legende() const { return legende_; }

  private:
    std::vector<JahresendMarke> jahresenden_;
    std::vector<double> quartale_;
    DiagrammLegende* legende_ = nullptr;
};

// Revenue, costs and result before taxes per plan year as bars, with year labels and legend.
class JahresvergleichDiagramm : public QWidget
{
  public:
    explicit JahresvergleichDiagramm(std::vector<JahresErgebnis> jahre, QWidget* eltern = nullptr);
    const std::vector<std::string>& jahresLabels() const { return labels_; }

  private:
    std::vector<std::string> labels_;
};

// Month-end balances as a filled line, optionally with further lines; callers add their own legend.
class KontostandDiagramm : public QWidget
{
  public:
    KontostandDiagramm(std::vector<double> salden, int startJahr, std::vector<Zusatzreihe> zusatzreihen = {},
                       const QString& schluessel = {}, QWidget* eltern = nullptr);
    const std::vector<JahresendMarke>& jahresenden() const { return jahresenden_; }

  private:
    std::vector<JahresendMarke> jahresenden_;
};

// The accessible label of a year comparison.
std::string jahresvergleichBeschreibung(const std::vector<JahresErgebnis>& jahre);
// "Kontostand von {0} bis {1}, am Ende {2}".
std::string kontostandBeschreibung(const std::vector<double>& salden, int startJahr);

} // namespace kwx
