// Which mouse tool the staff view uses: the tool buttons 6 Select, 7 Draw,
// 8 Erase and 9 Scrub end here and make that tool the pane's.
#include "src32/wnx/views/staff/view/StaffView.h"

void CStaffView::SelectStaffTool(int commandId)
{
    if (commandId < StaffToolSelectId || commandId > StaffToolScrubId)
        return;
    SetTool(static_cast<StaffToolKind>(commandId));
    if (m_paneWnd)
        ::InvalidateRect(m_paneWnd, nullptr, FALSE);
}
