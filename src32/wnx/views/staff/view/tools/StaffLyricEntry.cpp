/*
 * Types lyrics under one track's notes in a loop of edit boxes, and lends its box placing and
 * pointing mark to expression entry. EditLyric keeps the working place as stream, time, index and
 * a flag for whether a lyric exists there; each pass shows the box, stores the text, then asks
 * findPlace where to go. findPlace searches a list built afresh by trackItems, since the edit just
 * made can shift indices. The place found may lie in another stream of the track, and later edits
 * then go to that stream.
 */
#include "src32/wnx/views/staff/view/tools/StaffLyricEntry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

namespace
{

// One note or lyric of the track, in time order over all its streams.
struct TrackItem
{
    long time;
    CStream* stream;
    int index;
    bool lyric;
};

// Collects stream by stream and sorts by time alone; the stable sort leaves items at one time in
// stream and index order. The indices hold only until a stream is next edited.
std::vector<TrackItem> trackItems(CTrack* track)
{
    std::vector<TrackItem> items;
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetType() == CEvent::Note || e.GetType() == CEvent::Lyric)
                items.push_back({e.GetTime(), stream, i, e.GetType() == CEvent::Lyric});
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const TrackItem& a, const TrackItem& b) { return a.time < b.time; });
    return items;
}

// Where the entry goes from the working time: the next (or previous) onset
// of the track, a lyric of it when there is one. Null stream: none.
TrackItem findPlace(CTrack* track, long working, int tolerance, bool forward)
{
    // With a working time of 960 and a tolerance of 30, going forward, a note at 970 is passed
    // over as part of the same chord, a note at 1440 becomes the candidate, and a lyric at 1445 is
    // preferred to it. Without that lyric, the first item at 1470 or later ends the search and the
    // note is returned.
    const std::vector<TrackItem> items = trackItems(track);
    const TrackItem none = {0, nullptr, -1, false};
    TrackItem candidate = none;
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k)
    {
        const TrackItem& it = items[forward ? k : n - 1 - k];
        if (!candidate.stream)
        {
            if (forward ? it.time <= working : it.time >= working)
                continue;
            // A lyric needs only to lie beyond the working time; the tolerance holds back notes
            // alone.
            if (it.lyric)
                return it;
            if (forward ? it.time >= working + tolerance : it.time <= working - tolerance)
                candidate = it;
            continue;
        }
        if (forward ? it.time >= candidate.time + tolerance : it.time <= candidate.time - tolerance)
            return candidate;
        if (it.lyric)
            return it;
    }
    return candidate;
}

bool lyricEntryFailed(CStaffView* view)
{
    ErrorBoxId(StaffOutOfMemoryStringId);
    view->CloseView();
    return false;
}

} // namespace

// For x 100, y 50, a head width of 10 and a staff space of 8, the lines run from (96, 49) up to
// (100, 42) and down to (105, 50), so y is the top of the box the mark stands on.
void DrawEntryMark(HWND pane, CStaffView* view, int x, int y)
{
    HDC dc = ::GetDC(pane);
    if (!dc)
        return;
    const int hw = view->Layout().headWidth(), sp = view->Layout().staffSpace();
    const int rop = ::SetROP2(dc, R2_NOT);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, x - hw / 2 + 1, y - 1, nullptr);
    ::LineTo(dc, x, y - sp);
    ::LineTo(dc, x + hw / 2, y);
    ::SelectObject(dc, old);
    ::SetROP2(dc, rop);
    ::ReleaseDC(pane, dc);
}

POINT EntryBoxAt(HWND pane, CStaffView* view, int staff, int x, int width, int height, int spacesBelow)
{
    const StaffLayoutView& layout = view->Layout();
    RECT client = {};
    ::GetClientRect(pane, &client);
    // The inner max keeps the upper limit from falling below 1, which std::clamp requires, so a
    // box wider than the pane starts at 1. In a pane of 400, a box of 80 centred on 390 is moved
    // from 350 to 319.
    const int left = std::clamp(x - width / 2, 1, std::max(1, static_cast<int>(client.right) - width - 1));
    const int top = std::clamp(layout.page.staves[staff].lowerMarkY + spacesBelow * layout.staffSpace() - layout.originY,
                               1, std::max(1, static_cast<int>(client.bottom) - height - 1));
    return {left, top};
}

void EditLyric(HWND pane, CStaffView* view, const StaffHit& start, bool existing)
{
    StaffLayoutView& layout = view->Layout();
    CTrack* track = start.track;
    CStream* stream = start.note.stream;
    if (!track || !stream || !layout.song)
        return;
    // The 8 rounds to the nearest tick: 480 ticks to the quarter give 30, 120 give 8.
    const int tolerance = (layout.ppq + 8) / 16; // a sixty-fourth: closer onsets are one chord
    const int staff = start.staff;
    int pointX = start.pointX;
    long time = start.event.GetTime();
    std::string current; // the working lyric's text
    int index = start.note.index;
    bool exists = existing;
    if (existing)
        current = start.event.GetText();
    else
        index = stream->IndexForTimeGE(time);
    const int sp = layout.staffSpace(), hw = layout.headWidth();
    const int boxWidth = 8 * hw, boxHeight = 3 * sp;
    for (;;)
    {
        ::UpdateWindow(pane);
        const POINT box = EntryBoxAt(pane, view, staff, pointX, boxWidth, boxHeight, 3);
        const int left = box.x, top = box.y;
        char text[LyricTextMax + 1] = "";
        if (exists)
            std::strncpy(text, current.c_str(), LyricTextMax);
        int endKey = 0;
        DrawEntryMark(pane, view, pointX, top);
        const bool accepted = EditValueInPlace(pane, view->Fonts().lyric, left, top, boxWidth, boxHeight,
                                               MultiLineText, text, 0, LyricTextMax + 1,
                                               WS_BORDER | ES_AUTOHSCROLL, 0, &endKey);
        DrawEntryMark(pane, view, pointX, top);
        if (!accepted)
            break;
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        CEvent lyric(CEvent::Lyric, text);
        lyric.SetTime(time);
        bool ok = true;
        if (!*text)
        {
            if (exists)
            {
                ok = CRemoveEvent::DoAndRecord(stream, index, nullptr);
                // The place stays open for a new lyric at the same time, so the index becomes the
                // one for inserting there.
                exists = false;
                index = stream->IndexForTimeGE(time);
            }
        }
        else if (!exists)
        {
            index = stream->IndexForTimeGE(time);
            ok = CInsertEvent::DoAndRecord(stream, index, lyric, nullptr);
            exists = true;
            current = text;
        }
        else if (current.compare(0, LyricTextMax, text) != 0)
        {
            // Reached only when the typed text differs from the first 31 characters shown, so a
            // longer lyric passed through unchanged is not cut.
            CTrkEvtSelection* selection = GetAppSelection();
            const bool wasSelected = selection && selection->IsEventSelected(stream, index, 0, nullptr, nullptr);
            int newIndex = -1;
            ok = CModifyEvent::DoAndRecord(stream, index, stream, lyric, nullptr, 0, &newIndex);
            if (ok && newIndex >= 0)
            {
                if (wasSelected && !selection->IsEventSelected(stream, newIndex, 0, nullptr, nullptr))
                {
                    selection->SelectEvent(stream, newIndex);
                    NotifySelectionChanged(view->GetHwnd());
                }
                index = newIndex;
            }
            current = text;
        }
        if (!ok)
        {
            lyricEntryFailed(view);
            break;
        }
        // Space and hyphen close a syllable and go on; an end key not named here ends the entry
        // after storing.
        bool forward;
        if (endKey == EndTab)
            forward = !shift;
        else if (endKey == EndSpace || endKey == EndMinus || endKey == EndRight)
            forward = true;
        else if (endKey == EndLeft)
            forward = false;
        else
            break;
        const TrackItem place = findPlace(track, time, tolerance, forward);
        if (!place.stream)
        {
            // Nothing further: the box stays on this lyric.
            ::MessageBeep(0);
            if (exists && index >= 0 && index < stream->GetLength())
                current = stream->GetAt(index).GetText();
            continue;
        }
        const CEvent found = place.stream->GetAt(place.index);
        stream = place.stream;
        time = place.time;
        if (place.lyric)
        {
            index = place.index;
            exists = true;
            current = found.GetText();
        }
        else
        {
            // A note without a lyric: the new one will go into the note's own stream, at the index
            // for its time.
            index = stream->IndexForTimeGE(time);
            exists = false;
            current.clear();
        }
        // The box follows the typing onto the page.
        RECT pane_ = {};
        ::GetClientRect(pane, &pane_);
        int x = TimeToStaffX(layout, time, pane_.right);
        if (x == StaffXNotVisible)
        {
            // Starts the page at the first tick of the measure that holds the new time, then asks
            // for the place again.
            layout.firstTime = layout.song->GetMeterMap()->Mbt2Tick(layout.song->GetMeterMap()->Tick2Meas(time), 1, 0);
            layout.lineStart = true;
            view->Relayout();
            x = TimeToStaffX(layout, time, pane_.right);
        }
        if (x != StaffXNotVisible)
            pointX = x - layout.originX;
    }
    ::UpdateWindow(pane);
    // Focus left on the pane goes back to the view's window; focus taken elsewhere in the meantime
    // is left alone.
    if (::GetFocus() == pane)
        ::SetFocus(view->GetHwnd());
}
