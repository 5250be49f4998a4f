#include "shell/rad_nur_mit_fokus.h"

#include <QEvent>
#include <QWidget>

namespace kwx {

namespace {

class RadFilter : public QObject
{
  public:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() != QEvent::Wheel || !objekt->isWidgetType()) return false;
        if (static_cast<QWidget*>(objekt)->hasFocus()) return false;
        // Filtered but not accepted: Qt hands the wheel on to the parent, the scrolling page.
        ereignis->ignore();
        return true;
    }
};

RadFilter& radFilter()
{
    static RadFilter* filter = new RadFilter; // lives for the run; shared by every control
    return *filter;
}

} // namespace

void radNurMitFokus(QWidget* steuerelement)
{
    if (!steuerelement) return;
    steuerelement->setFocusPolicy(Qt::StrongFocus);
    steuerelement->installEventFilter(&radFilter());
}

} // namespace kwx
