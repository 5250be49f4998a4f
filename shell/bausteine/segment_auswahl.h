#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPushButton;

namespace kwx {

// A single choice of a few segments side by side; exactly one is selected at any time. Choosing a
// segment selects it and calls `beiAuswahl` with its index (not for the one already selected).
class SegmentAuswahl : public QWidget
{
  public:
    SegmentAuswahl(const std::vector<std::string>& beschriftungen, int gewaehlt,
                   std::function<void(int)> beiAuswahl, QWidget* eltern = nullptr);
    int gewaehlt() const { return gewaehlt_; }
    // Segment i (key "segment_<i>"), or null.
    QPushButton* segment(int i) const;

  private:
    std::vector<QPushButton*> segmente_;
    int gewaehlt_ = 0;
};

} // namespace kwx
