// Which mouse tool the staff view uses: the tool buttons 6 Select, 7 Draw,
// 8 Erase and 9 Scrub end here.
#include "src32/wnx/views/staff/view/StaffView.h"

void CStaffView::SelectStaffTool(int commandId)
{
    if (commandId < StaffToolSelectId || commandId > StaffToolScrubId)
        return;
    m_toolId = commandId;
    if (m_paneWnd)
        ::InvalidateRect(m_paneWnd, nullptr, FALSE);
}
