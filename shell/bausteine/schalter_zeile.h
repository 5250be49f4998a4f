#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <string>

namespace kwx {

// An on/off switch drawn as a sliding knob (blue when on).
class Schalter : public QAbstractButton
{
  public:
    explicit Schalter(QWidget* eltern = nullptr);
    QSize sizeHint() const override { return {44, 26}; }

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A row with a title, an optional line under it and a switch at the end. A tap on the switch or
// the row's text toggles it and calls `beiAenderung` with the new state.
class SchalterZeile : public QWidget
{
  public:
    SchalterZeile(const std::string& titel, const std::string& untertitel, bool an,
                  std::function<void(bool)> beiAenderung, QWidget* eltern = nullptr);
    Schalter* schalter() const { return schalter_; }
    bool istAn() const;

  protected:
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    Schalter* schalter_ = nullptr;
};

} // namespace kwx
