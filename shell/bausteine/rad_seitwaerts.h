#pragma once

class QAbstractScrollArea;
class QScrollBar;

namespace kwx {

// For an area that scrolls only sideways inside a page (result tables, the year chips): the
// vertical mouse wheel passes on to the page, which scrolls; the area moves sideways with Shift
// and the wheel or with a horizontal wheel. `leiste` is the scroll bar that moves the area when
// it is not the area's own (the tables keep theirs apart from the area). Call once per area.
void radSeitwaerts(QAbstractScrollArea* flaeche, QScrollBar* leiste = nullptr);

} // namespace kwx
