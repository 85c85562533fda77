#include "src32/wnx/views/staff/view/StaffRulerMarkers.h"

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"

namespace {

CMarkerMap* markersOf(CStaffView* view)
{
    CSeq* song = view ? view->Layout().song : nullptr;
    return song ? song->GetMarkerMap() : nullptr;
}

int paneWidth(CStaffView* view)
{
    RECT client = {};
    if (view->Pane())
        ::GetClientRect(view->Pane(), &client);
    return client.right;
}

} // namespace

int FindRulerMarker(CStaffView* view, int x, int y, int* index)
{
    CMarkerMap* markers = markersOf(view);
    if (!markers || y > StaffSizes.rulerMarkerHeight)
        return 0;
    const StaffLayoutView& layout = view->Layout();
    const int width = paneWidth(view);
    int i = markers->IndexForTime(layout.firstTime);
    if (i < 0)
        i = 0;
    for (; i < markers->GetLength(); ++i)
    {
        const long tick = markers->GetTickTime(markers->GetAt(i));
        const int pageX = TimeToStaffX(layout, tick, width);
        if (pageX == StaffXNotVisible)
        {
            if (tick >= layout.firstTime)
                break;
            continue;
        }
        const int markerX = pageX - layout.originX;
        if (markerX > x)
            break;
        if (x <= markerX + 2 * AveCharWidth)
        {
            if (index)
                *index = i;
            return 1;
        }
    }
    return 0;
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
