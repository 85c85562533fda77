// The audio view's side of its mouse tools: making the current tool, and
// the selection, snap, Now and scrolling steps the tools share.
#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/tools/AudioToolLine.h"
#include "src32/wnx/views/audio/tools/AudioToolScissors.h"
#include "src32/wnx/views/audio/tools/AudioToolScrub.h"
#include "src32/wnx/views/audio/tools/AudioToolSelect.h"

bool CAudioView::SelectTool(int id)
{
    // The tool object at work is kept when its own id comes again, so it is not attached a second
    // time.
    if (m_currentTool && m_currentTool->GetId() == id)
        return true;
    std::unique_ptr<CAudioTool> tool;
    switch (id)
    {
    case AvToolSelect: tool.reset(new CAudioToolSelect); break;
    case AvToolScissors:
    {
        HCURSOR cursor = ::LoadCursorA(AudioViewResources(), "SCISSORS");
        // The system arrow stands in when the resource has no such cursor, so the tool is still
        // made.
        tool.reset(new CAudioToolScissors(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW)));
        break;
    }
    case AvToolLine:
    {
        HCURSOR cursor = ::LoadCursorA(AudioViewResources(), "PENCIL");
        tool.reset(new CAudioToolLine(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW)));
        break;
    }
    case AvToolScrub:
    {
        HCURSOR cursor = ::LoadCursorA(AudioViewResources(), "SCRUB");
        tool.reset(new CAudioToolScrub(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW)));
        break;
    }
    default: break;
    }
    if (!tool)
    {
        // Tools without their own object yet leave the select tool at work.
        m_tool = id;
        ::CheckRadioButton(m_hWnd, AvToolSelect, AvToolScrub, id);
        return true;
    }
    return SetTool(std::move(tool));
}

// Takes ownership of the tool, but only once it has attached: on a null tool or a refused attach
// the new object is destroyed and the previous tool, its id and its button stay as they were.
bool CAudioView::SetTool(std::unique_ptr<CAudioTool> tool)
{
    if (!tool || !tool->Attach(this))
        return false;
    CTool::RefreshCursor();
    m_currentTool = std::move(tool);
    // The id is read from the member because the parameter is empty after the move.
    m_tool = m_currentTool->GetId();
    ::CheckRadioButton(m_hWnd, AvToolSelect, AvToolScrub, m_tool);
    return true;
}

// Spans from the first to the last selected row, so unselected rows between them lie inside the
// rectangle too. A row counts when its track is in m_ownTracks or in the program's selection.
// Without a selection object or a selected row the result is all zeros.
RECT CAudioView::GetSelectionRect() const
{
    RECT r = {0, 0, 0, 0};
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return r;
    int first = -1, last = -1;
    for (size_t i = 0; i < m_rowList.size(); ++i)
        if (m_ownTracks.count(m_rowList[i].number) || selection->CheckTrackSelected(m_rowList[i].number, 0))
        {
            if (first < 0)
                first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    if (first < 0)
        return r;
    r.left = m_time.UnitToPixel(selection->GetFromSample());
    r.right = m_time.UnitToPixel(selection->GetThruSample());
    r.top = m_rows.UnitToPixel(static_cast<long>(first) * kRowUnits);
    // The bottom is the start of the row after the last one: rows 2 to 4 give units 65536 to
    // 163840.
    r.bottom = m_rows.UnitToPixel(static_cast<long>(last + 1) * kRowUnits);
    return r;
}

void CAudioView::InvalidateSelection()
{
    // The pane repaints whole rows' clips, so the selection's rows are
    // repainted in full; the ruler shows its range, the headers its tracks.
    ::InvalidateRect(m_wave, nullptr, FALSE);
    ::InvalidateRect(m_ruler, nullptr, FALSE);
    ::InvalidateRect(m_headers, nullptr, FALSE);
}

void CAudioView::ClearSelection()
{
    InvalidateSelection();
    if (CTrkEvtSelection* selection = GetAppSelection())
        selection->SelectNone();
    SelectNoTracks();
}

// Tracks are loaded before the repaint and the notification, so whoever is notified finds them up
// to date.
void CAudioView::RefreshSelection()
{
    LoadSelectedTracksFromView(m_hWnd);
    InvalidateSelection();
    ::InvalidateRect(m_headers, nullptr, FALSE);
    ::InvalidateRect(m_ruler, nullptr, FALSE);
    NotifySelectionChanged(m_hWnd);
}

// Changes this view's own set and the headers only; ToggleRowTrack passes the change on to the
// program's selection.
void CAudioView::MarkTrack(int track, bool on)
{
    if (on)
        m_ownTracks.insert(track);
    else
        m_ownTracks.erase(track);
    ::InvalidateRect(m_headers, nullptr, FALSE);
}

void CAudioView::ToggleRowTrack(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowList.size()))
        return;
    const int number = m_rowList[row].number;
    CTrkEvtSelection* selection = GetAppSelection();
    // The view's own set decides the direction, so a track selected only in the program's
    // selection is switched on here, not off.
    const bool on = !m_ownTracks.count(number);
    MarkTrack(number, on);
    if (selection)
        selection->SelectTrack(number, on ? 1 : 0);
    RefreshSelection();
}

// A negative left edge means there is no preview. Both edges are included here, and 0x4000 is the
// gain given outside them.
long CAudioView::PreviewGain(int row, long sample) const
{
    const AudioLinePreview& p = m_linePreview;
    if (p.left < 0 || row != p.row || sample < p.left || sample > p.right)
        return 0x4000;
    // A range without width has no slope, and the division below would be by zero.
    if (p.right <= p.left)
        return p.gainLeft;
    // Linear between the edges: from 1000 to 3000 with gainLeft 16384 and gainDelta -8192, sample
    // 1500 gives 16384 - 2048 = 14336. The product is formed in 64 bits because long has 32 on
    // Windows.
    return p.gainLeft + static_cast<long>(static_cast<long long>(p.gainDelta) * (sample - p.left) / (p.right - p.left));
}

// The right edge is excluded here, unlike in PreviewGain, so a range without width contains no
// sample.
bool CAudioView::InPreview(int row, long sample) const
{
    const AudioLinePreview& p = m_linePreview;
    return p.left >= 0 && row == p.row && p.left <= sample && sample < p.right;
}

long CAudioView::SnapSample(long sample, int mode) const
{
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return ::SnapSample(SnapContext(), sample, mode);
}

void CAudioView::SnapRange(long* from, long* thru) const
{
    ::SnapRange(SnapContext(), from, thru);
}

long CAudioView::SnapSampleToTick(long sample, int mode) const
{
    return ::SnapSampleToTick(SnapContext(), sample, mode);
}

long CAudioView::SnapToZeroInClip(const AudioRowClip& clip, long sample) const
{
    if (!clip.clip || !m_snap.SnapToZero())
        return sample;
    const long s = SnapSample(sample, 0);
    // The crossing is looked up relative to the clip's start: with a start of 10000, a snapped
    // position of 10500 is passed as 500, and the start is added back to the answer.
    return clip.start + m_snap.SnapToZeroCrossing(clip.clip, s - clip.start);
}

// The line is placed at the exact sample, while the song gets a snapped tick that may lie
// elsewhere. m_skipNextNow is clear while the line is placed and set before the song is told, so
// keep this order.
void CAudioView::SetNowAtSample(long sample)
{
    m_skipNextNow = false;
    SetNowLine(sample, true);
    m_skipNextNow = true;
    if (CurrentSeq)
        CurrentSeq->SetNow(SnapSampleToTick(sample, 0));
}

void CAudioView::SetNowAtX(int x)
{
    const long sample = SnapSample(m_time.PixelToUnit(std::max(0, x)), 0);
    if (!CurrentSeq)
    {
        SetNowAtSample(sample);
        return;
    }
    // The pauser lives to the end of the function and so covers the whole move of Now.
    CPauser pause(CurrentSeq);
    SetNowAtSample(sample);
}

// Scrolls at most one line per axis and pulls the point back inside the pane. The result tells
// whether an origin really moved, so at the end of the scroll range it is false though the point
// was still changed.
bool CAudioView::AutoScrollPoint(POINT* point)
{
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    bool scrolled = false;
    if (point->x < client.left || point->x >= client.right)
    {
        const long before = m_time.Origin();
        m_time.OnScroll(point->x < client.left ? SB_LINELEFT : SB_LINERIGHT, 0);
        scrolled = m_time.Origin() != before;
        // The right edge is outside the client area: with a width of 800, an x of 850 becomes 799.
        point->x = std::max<int>(client.left, std::min<int>(point->x, client.right - 1));
    }
    if (point->y < client.top || point->y >= client.bottom)
    {
        const long before = m_rows.Origin();
        m_rows.OnScroll(point->y < client.top ? SB_LINEUP : SB_LINEDOWN, 0);
        scrolled = scrolled || m_rows.Origin() != before;
        point->y = std::max<int>(client.top, std::min<int>(point->y, client.bottom - 1));
    }
    return scrolled;
}
