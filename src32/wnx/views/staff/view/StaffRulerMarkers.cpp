#include "src32/wnx/views/staff/view/StaffRulerMarkers.h"

#include <algorithm>
#include <cstring>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"

namespace {

CMarkerMap* markersOf(CStaffView* view)
{
    CSeq* song = view ? view->Layout().song : nullptr;
    return song ? song->GetMarkerMap() : nullptr;
}

int staffRulerPaneWidth(CStaffView* view)
{
    RECT client = {};
    if (view->Pane())
        ::GetClientRect(view->Pane(), &client);
    return client.right;
}

// Visits the markers whose flags stand on the page, in time order from the
// last one at or before the first shown time, with their ruler x; stops at
// the first marker past the page or when visit returns false. The hit test
// and the drawing walk the same markers, so a flag is found where it is drawn.
template <typename Visit>
void forEachRulerMarker(CStaffView* view, CMarkerMap* markers, Visit visit)
{
    const StaffLayoutView& layout = view->Layout();
    const int width = staffRulerPaneWidth(view);
    for (int i = std::max(markers->IndexForTime(layout.firstTime), 0); i < markers->GetLength(); ++i)
    {
        const CMarker& marker = markers->GetAt(i);
        const long tick = markers->GetTickTime(marker);
        const int pageX = TimeToStaffX(layout, tick, width);
        if (pageX == StaffXNotVisible)
        {
            if (tick >= layout.firstTime)
                return;
            continue;
        }
        if (!visit(i, marker, pageX - layout.originX))
            return;
    }
}

} // namespace

int FindRulerMarker(CStaffView* view, int x, int y, int* index)
{
    CMarkerMap* markers = markersOf(view);
    if (!markers || y > StaffSizes.rulerMarkerHeight)
        return 0;
    int found = -1;
    forEachRulerMarker(view, markers, [&](int i, const CMarker&, int markerX) {
        if (markerX > x)
            return false;
        if (x <= markerX + 2 * AveCharWidth)
            found = i;
        return found < 0;
    });
    if (found < 0)
        return 0;
    if (index)
        *index = found;
    return 1;
}

void DrawRulerMarkers(CStaffView* view, HDC dc, const RECT& paint)
{
    CMarkerMap* markers = markersOf(view);
    if (!markers || markers->GetLength() == 0 || !view->Ruler())
        return;
    const int cw = AveCharWidth;
    const int ch = std::max(LineHeight, 8);
    RECT strip = {}, meet = {};
    ::GetClientRect(view->Ruler(), &strip);
    strip.top += ch / 3;
    if (!::IntersectRect(&meet, &strip, &paint))
        return;
    const COLORREF colour = GetElementColor(RulerMarkerColourElement);
    const COLORREF oldText = ::SetTextColor(dc, colour);
    const COLORREF oldBack = ::SetBkColor(dc, colour);
    const int oldMode = ::SetBkMode(dc, OPAQUE);
    forEachRulerMarker(view, markers, [&](int, const CMarker& marker, int x) {
        // The flag and the pole are filled through the background colour.
        ::SetBkColor(dc, colour);
        const RECT flag = {x, strip.top, x + cw, strip.top + ch / 2};
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &flag, nullptr, 0, nullptr);
        const RECT pole = {x, strip.top, x + 1, strip.bottom};
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &pole, nullptr, 0, nullptr);
        const char* name = marker.GetName() ? marker.GetName() : "";
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::TextOutA(dc, x + cw * 5 / 4, strip.top - cw / 5, name, static_cast<int>(std::strlen(name)));
        return true;
    });
    ::SetBkMode(dc, oldMode);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
}

int RulerDragLineX(CStaffView* view, int x)
{
    if (!view->SnapOn())
        return x;
    const StaffLayoutView& layout = view->Layout();
    const long time = StaffTimeAtX(layout, view->HitQuery(x, 0, false, false, true));
    return StaffXOfTime(layout, time, staffRulerPaneWidth(view)) - layout.originX;
}

// The edits go through the marker strips' shared helpers, on the song the
// view shows (the current one).
int AddStaffMarkerAtTime(CStaffView* view, long time, int from)
{
    return markersOf(view) ? AddMarkerLike(time, from) : 0;
}

int MoveStaffMarkerToTime(CStaffView* view, long time, int index)
{
    return markersOf(view) ? MoveMarkerAt(index, time) : 0;
}

int RemoveStaffMarkerAt(CStaffView* view, int index)
{
    return markersOf(view) ? RemoveMarkerAt(index) : 0;
}
