#pragma once

#include <QLayout>

#include <vector>

namespace kwx {

// Items side by side, wrapping to further rows when the width runs out (the figures of a plan card,
// the buttons of the fill-in card and of the diagnosis page). With `dehnen` the items of a row share its
// whole width.
class UmbruchLayout : public QLayout
{
  public:
    UmbruchLayout(QWidget* eltern, int abstandWaagrecht, int abstandSenkrecht, bool dehnen);
    ~UmbruchLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& flaeche) override;

  private:
    int ordneAn(const QRect& flaeche, bool setzen) const;

    std::vector<QLayoutItem*> items_;
    int waagrecht_;
    int senkrecht_;
    bool dehnen_;
};

} // namespace kwx
