/*
 * Runs a loop of in-place edit boxes over one track's expressions. EditExpressionText opens a box
 * for the working expression, store writes the typed text into the song, neighbour finds the
 * expression to go to next, and paneXOf brings it onto the page and gives the new box position.
 * The working expression is one struct that store and the loop both update, so each search starts
 * from the place the last edit left behind. Storing has to come before searching, because an edit
 * can change event indices.
 */
#include "src32/wnx/views/staff/view/tools/StaffExpressionEntry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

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
#include "src32/wnx/views/staff/view/tools/StaffLyricEntry.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

namespace
{

// The expression being typed: its place in the song when it exists, else
// where a new one goes.
struct WorkingExpression
{
    CStream* stream = nullptr;
    // Counts within stream and means nothing while exists is false.
    int index = -1;
    bool exists = false;
    long time = 0;
    std::string text;
};

struct FoundExpression
{
    CStream* stream = nullptr;
    int index = -1;
    long time = 0;
};

// The track's expression nearest before (or after) the working one, over
// all its streams in time order; among expressions at one time the stream
// order and then the index decide, so that Tab and Shift+Tab walk every one.
FoundExpression neighbour(CTrack* track, const WorkingExpression& w, bool forward)
{
    FoundExpression best;
    CStreamPtrArray* streams = track->GetStreams();
    // Orders by time, then by the stream's place in the track, then by index. An unwritten
    // expression gets stream place -1 going forward and 1 << 30 going back, so one already
    // standing at the same time is reached in both directions.
    auto order = [streams](CStream* stream, int index, long time) {
        int s = 0;
        while (s < streams->GetCount() && streams->GetAt(s) != stream)
            ++s;
        return std::make_tuple(time, s, index);
    };
    // A new expression sorts after every existing one at its time.
    const auto here = w.exists ? order(w.stream, w.index, w.time) : std::make_tuple(w.time, forward ? -1 : 1 << 30, 0);
    bool found = false;
    std::tuple<long, int, int> bestKey;
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time = 0;
            const CEvent& e = stream->GetRefAt(i, &time);
            if (e.GetType() != CEvent::Expression)
                continue;
            const auto key = order(stream, i, time);
            // The strict comparison also drops the working expression itself, whose key equals
            // here.
            if (forward ? !(here < key) : !(key < here))
                continue;
            // From (480, 0, 3) forward, with (480, 1, 0) and (960, 0, 5) ahead, the smaller key
            // (480, 1, 0) wins; going back the largest key wins.
            if (!found || (forward ? key < bestKey : bestKey < key))
            {
                found = true;
                bestKey = key;
                best = {stream, i, time};
            }
        }
    }
    return best;
}

bool failed(CStaffView* view)
{
    ErrorBoxId(StaffOutOfMemoryStringId);
    view->CloseView();
    return false;
}

// Stores the typed text: inserts a new expression, changes an existing
// one, or removes an emptied one. False when the song could not take it.
bool store(CStaffView* view, CTrack* track, WorkingExpression& w, const char* text)
{
    if (!*text)
    {
        if (!w.exists)
            return true;
        if (!CRemoveEvent::DoAndRecord(w.stream, w.index, nullptr))
            return false;
        // w keeps its time, so the entry goes on from here as for an expression not yet written.
        w.exists = false;
        w.text.clear();
        return true;
    }
    CEvent expression(CEvent::Expression, text);
    expression.SetTime(w.time);
    if (!w.exists)
    {
        CStream* stream = track->FindStreamNearTime(w.time);
        if (!stream)
            stream = CStream::Create(track, 1, CStream::RecordInTrack);
        if (!stream)
            return false;
        const int index = stream->IndexForTimeGE(w.time);
        if (!CInsertEvent::DoAndRecord(stream, index, expression, nullptr))
            return false;
        // From now on w names a stored event, so typing again changes it and does not insert a
        // second.
        w = {stream, index, true, w.time, text};
        return true;
    }
    // Only the first 31 characters count, since the box shows no more. A stored text of 40
    // characters that is left alone compares equal here and keeps its tail.
    if (w.text.compare(0, ExpressionTextMax, std::string(text).substr(0, ExpressionTextMax)) == 0)
        return true;
    // Asked before the change, while w.index still names the event.
    CTrkEvtSelection* selection = GetAppSelection();
    const bool wasSelected = selection && selection->IsEventSelected(w.stream, w.index, 0, nullptr, nullptr);
    int newIndex = -1;
    if (!CModifyEvent::DoAndRecord(w.stream, w.index, w.stream, expression, nullptr, 0, &newIndex))
        return false;
    if (newIndex >= 0)
    {
        if (wasSelected && !selection->IsEventSelected(w.stream, newIndex, 0, nullptr, nullptr))
        {
            selection->SelectEvent(w.stream, newIndex);
            NotifySelectionChanged(view->GetHwnd());
        }
        w.index = newIndex;
    }
    w.text = text;
    return true;
}

// The pane x of a time, with the page laid out anew from its measure when
// it is not shown.
int paneXOf(HWND pane, CStaffView* view, long time, int fallback)
{
    StaffLayoutView& layout = view->Layout();
    RECT client = {};
    ::GetClientRect(pane, &client);
    int x = TimeToStaffX(layout, time, client.right);
    if (x == StaffXNotVisible && layout.song)
    {
        const CMeterMap* meters = layout.song->GetMeterMap();
        layout.firstTime = meters->Mbt2Tick(meters->Tick2Meas(time), 1, 0);
        layout.lineStart = true;
        view->Relayout();
        x = TimeToStaffX(layout, time, client.right);
    }
    // TimeToStaffX counts from the page and the box from the pane, hence the origin taken off; a
    // time still off the page leaves the box at the fallback.
    return x == StaffXNotVisible ? fallback : x - layout.originX;
}

} // namespace

void EditExpressionText(HWND pane, CStaffView* view, const StaffHit& hit, bool existing)
{
    StaffLayoutView& layout = view->Layout();
    CTrack* track = hit.track;
    if (!track || !layout.song)
        return;
    WorkingExpression w;
    w.time = hit.event.GetTime();
    // An index outside its stream is not followed: the entry then starts a new expression at the
    // hit's time.
    if (existing && hit.note.stream && hit.note.index >= 0 && hit.note.index < hit.note.stream->GetLength())
    {
        w.stream = hit.note.stream;
        w.index = hit.note.index;
        w.exists = true;
        w.text = hit.event.GetText() ? hit.event.GetText() : "";
    }
    const int staff = hit.staff;
    int pointX = hit.pointX;
    const int sp = layout.staffSpace(), hw = layout.headWidth();
    const int boxWidth = 10 * hw, boxHeight = 3 * sp;
    for (;;)
    {
        ::UpdateWindow(pane);
        // Below the expression lane, kept inside the pane.
        const POINT box = EntryBoxAt(pane, view, staff, pointX, boxWidth, boxHeight, 5);
        const int left = box.x, top = box.y;
        // One byte more than strncpy may fill, and all zero, so a text cut at 31 characters still
        // ends in a null.
        char text[ExpressionTextMax + 1] = "";
        std::strncpy(text, w.text.c_str(), ExpressionTextMax);
        int endKey = 0;
        // The mark inverts pixels, so the second call after the box closes must get the same
        // pointX and top to take it away.
        DrawEntryMark(pane, view, pointX, top);
        const bool accepted = EditValueInPlace(pane, view->Fonts().expression, left, top, boxWidth, boxHeight, Text,
                                               text, 0, ExpressionTextMax + 1, WS_BORDER | ES_AUTOHSCROLL, 0, &endKey);
        DrawEntryMark(pane, view, pointX, top);
        if (!accepted)
            break;
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        if (!store(view, track, w, text))
        {
            failed(view);
            break;
        }
        // Shift only matters with Tab; an end key not named here ends the entry with the text
        // already stored.
        bool forward;
        if (endKey == EndTab)
            forward = !shift;
        else if (endKey == EndRight)
            forward = true;
        else if (endKey == EndLeft)
            forward = false;
        else
            break;
        const FoundExpression next = neighbour(track, w, forward);
        if (!next.stream)
        {
            // Nothing further: the box stays on this expression.
            ::MessageBeep(0);
            // Reads the text back from the stream, so the box reopens with what the song holds.
            if (w.exists && w.index < w.stream->GetLength())
                w.text = w.stream->GetAt(w.index).GetText() ? w.stream->GetAt(w.index).GetText() : "";
            continue;
        }
        const CEvent found = next.stream->GetAt(next.index);
        w = {next.stream, next.index, true, next.time, found.GetText() ? found.GetText() : ""};
        // May lay the page out anew; pointX stays where it was if the time still has no place.
        pointX = paneXOf(pane, view, w.time, pointX);
    }
    ::UpdateWindow(pane);
    if (::GetFocus() == pane)
        ::SetFocus(view->GetHwnd());
}
