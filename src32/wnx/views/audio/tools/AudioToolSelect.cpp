/*
 * Drives the pointer tool as a state machine in m_state. A press picks the starting state from the
 * pane, the keys and the clip under the pointer; moves past a small threshold turn a press into a
 * drag, and the release runs the method that matches the state. In the wave pane that means a band
 * or a move or copy of the selected clips, in the ruler a new Now position or a time range.
 * Feedback is inverted onto the screen, so drawing the same figure twice removes it and the values
 * behind it must not change in between. Releases and cancels both end in OnCancelMode, which
 * returns to Idle.
 */
#include "src32/wnx/views/audio/tools/AudioToolSelect.h"

#include <algorithm>
#include <cstdlib>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdDragDrop.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// The id shares the view window with the scrub tool's pump timer, which is 3, so the two must stay
// different.
const UINT DragDelayTimer = 2;
const UINT DragDelayMs = 300;
// Pixels of travel that make a drag: 2 is still a click, 3 is a drag.
const int DragDistance = 3;

// A cursor name missing from the resources falls back to the system arrow, so the pointer does not
// vanish.
HCURSOR NamedCursor(const char* name)
{
    HCURSOR cursor = ::LoadCursorA(AudioViewResources(), name);
    return cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW);
}

void FreePointer()
{
    ::ClipCursor(nullptr);
}

} // namespace

CAudioToolSelect::CAudioToolSelect() : CAudioTool(::LoadCursorA(nullptr, IDC_ARROW), 5) {}

void CAudioToolSelect::OnMouseDown(HWND window, int, int x, int y, UINT keys)
{
    if ((keys & MK_RBUTTON) || !m_view)
        return;
    if (window == m_view->m_headers)
        PressInHeaders(y);
    else if (window == m_view->m_wave)
        PressInWave(window, x, y, keys);
    else if (window == m_view->m_ruler)
        PressInRuler(window, x, y, keys);
}

void CAudioToolSelect::PressInRuler(HWND ruler, int x, int y, UINT keys)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection || y <= AudioViewLayout.stripHeight)
        return;
    // The capture goes to the wave pane below, so later moves arrive in its coordinates; the press
    // point is converted to match them.
    POINT p = {x, y};
    ::MapWindowPoints(ruler, m_view->m_wave, &p, 1);
    m_alt = IsKeyDown(VK_MENU);
    m_pressPoint = m_last = p;
    m_anchorSample = m_currentSample = m_view->SnapSample(m_view->m_time.PixelToUnit(p.x), 0);
    m_anchorRowUnit = m_currentRowUnit = m_view->m_rows.PixelToUnit(p.y);
    m_state = Idle;
    if (keys & (MK_SHIFT | MK_CONTROL))
    {
        long from = selection->GetFromSample(), thru = selection->GetThruSample();
        // The end nearer the press moves. With a range of 1000 to 3000 the midpoint is 2000, so a
        // press at 1500 moves the start and one at 2500 moves the end.
        if ((from + thru) / 2 >= m_anchorSample)
            from = m_anchorSample;
        else
            thru = m_anchorSample;
        // Invalidating before and after the change repaints both the old area and the new one.
        m_view->InvalidateSelection();
        selection->SetSampleRange(from, thru);
        m_view->InvalidateSelection();
        NotifySelectionChanged(m_view->GetHwnd());
        ::InvalidateRect(ruler, nullptr, TRUE);
        ShowStatusLine(AudioViewString(IDS_GRID_RULER_SELECTS_ALL));
        return;
    }
    RECT confine = {};
    ::GetClientRect(ruler, &confine);
    // The pointer is kept below the strip, while the full screen width stays open so that a drag
    // can run past the ruler's ends and scroll.
    confine.top = AudioViewLayout.stripHeight + 1;
    ::MapWindowPoints(ruler, nullptr, reinterpret_cast<POINT*>(&confine), 2);
    confine.left = 0;
    confine.right = AudioViewLayout.screenWidth;
    ::ClipCursor(&confine);
    m_state = RulerPressed;
    ::SetCapture(m_view->m_wave);
}

// Accepts its ends in either order and clips them to the ruler. Equal ends give an empty rectangle
// and draw nothing; a second call with the same ends erases the first.
void CAudioToolSelect::InvertRulerBand(long a, long b) const
{
    HWND ruler = m_view->m_ruler;
    RECT client = {};
    ::GetClientRect(ruler, &client);
    RECT r = client;
    r.left = std::max<long>(client.left, m_view->m_time.UnitToPixel(std::min(a, b)));
    r.right = std::min<long>(client.right, m_view->m_time.UnitToPixel(std::max(a, b)));
    r.top = AudioViewLayout.stripHeight + 2;
    if (r.right <= r.left)
        return;
    if (HDC dc = ::GetDC(ruler))
    {
        ::InvertRect(dc, &r);
        ::ReleaseDC(ruler, dc);
    }
}

void CAudioToolSelect::ReleaseRuler(int x)
{
    // m_last changes only once a range drag has begun, so equal columns mean a plain click, or a
    // drag that came back to where it started.
    if (m_last.x == m_pressPoint.x)
    {
        m_view->SetNowAtX(x);
    }
    else if (CTrkEvtSelection* selection = GetAppSelection())
    {
        m_view->InvalidateSelection();
        selection->SelectActiveViewTracks();
        selection->SetSampleRange(std::min(m_anchorSample, m_currentSample), std::max(m_anchorSample, m_currentSample));
        m_view->InvalidateSelection();
        NotifySelectionChanged(m_view->GetHwnd());
    }
    ::InvalidateRect(m_view->m_ruler, nullptr, TRUE);
    m_state = Idle;
}

void CAudioToolSelect::OnRightButtonDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    OnMouseDown(window, doubleClick, x, y, keys);
}

void CAudioToolSelect::PressInHeaders(int y)
{
    const long row = m_view->m_rows.PixelToUnit(y) / kRowUnits;
    // y is tested as well as the row because integer division rounds toward zero, and a point just
    // above the first row would otherwise count as row 0.
    if (y >= 0 && row >= 0 && row < static_cast<long>(m_view->m_rowList.size()))
        m_view->ToggleRowTrack(static_cast<int>(row));
}

// Relies on m_view->m_hit already describing the pressed point, as no new hit test is made here.
// Alt or a press off the clips leads to a band, or with Shift to a changed range; a press inside a
// clip prepares a drag of the selection.
void CAudioToolSelect::PressInWave(HWND pane, int x, int y, UINT keys)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    m_alt = IsKeyDown(VK_MENU);
    m_pressPoint = m_last = POINT{x, y};
    m_anchorSample = m_currentSample = m_view->m_time.PixelToUnit(x);
    m_anchorRowUnit = m_currentRowUnit = m_view->m_rows.PixelToUnit(y);
    m_state = Idle;
    const AudioHit hit = m_view->m_hit;
    const bool onClip = hit.hit && hit.inside && hit.clip.stream;
    long from = selection->GetFromSample(), thru = selection->GetThruSample();

    if (m_alt || !onClip)
    {
        if (!shift && !ctrl)
        {
            m_view->ClearSelection();
            m_view->RefreshSelection();
        }
        if (m_alt && onClip)
            m_anchorSample = m_currentSample = m_view->SnapToZeroInClip(hit.clip, m_anchorSample);
        if (shift)
        {
            // As in the ruler, the nearer end moves; a press exactly on the midpoint moves the
            // start. The state stays Idle and no capture is taken, so no drag follows.
            if ((from + thru) / 2 < m_anchorSample)
                thru = m_anchorSample;
            else
                from = m_anchorSample;
            m_view->InvalidateSelection();
            selection->SetSampleRange(from, thru);
            m_view->InvalidateSelection();
            NotifySelectionChanged(m_view->GetHwnd());
            return;
        }
        m_state = Band;
        ::UpdateWindow(pane);
        DrawBand(pane);
        ::SetCapture(pane);
        return;
    }

    // A press inside a clip: select it unless it is part of the selection.
    const int track = m_view->m_rowList[hit.row].number;
    m_pressedInSelection = false;
    if (selection->CheckTrackSelected(track, 0) && selection->IsEventSelected(hit.clip.stream, hit.clip.index, 0, nullptr, nullptr))
    {
        // Only the selected part of the clip counts. For a clip from 1000 to 5000 and a range of
        // 2000 to 3000, a press at 2500 is in the selection, while one at 4000 selects anew.
        const long end = hit.clip.start + hit.clip.clip->GetDuration();
        const long partFrom = std::max(hit.clip.start, from), partThru = std::min(end, thru);
        m_pressedInSelection = partFrom <= m_anchorSample && m_anchorSample < partThru;
    }
    // An unselected clip is selected on the press, so a drag can carry it straight away. A press
    // inside the selection changes nothing yet, since it may start a drag of several clips;
    // ReleaseOnClip deals with it if no drag came.
    if (!m_pressedInSelection)
    {
        if (!shift && !ctrl)
            m_view->ClearSelection();
        if (!selection->CheckTrackSelected(track, 0))
            m_view->MarkTrack(track, true);
        selection->SelectEvent(hit.clip.stream, hit.clip.index);
        // Selecting the clip may have changed the range, and the drag values below are built from
        // it.
        from = selection->GetFromSample();
        thru = selection->GetThruSample();
        m_view->RefreshSelection();
        if (m_view->m_snap.SnapToZero())
            m_view->SetNowAtSample(m_view->SnapToZeroInClip(hit.clip, m_anchorSample));
        else
            m_view->SetNowAtX(x);
    }
    m_block = m_view->GetSelectionRect();
    m_dragStart = from;
    m_dragLength = thru - from;
    // If a start of 1030 snaps to 1000, the offset is 30. BlockStart adds it back after snapping,
    // so the block keeps its distance from the grid while it is dragged.
    m_gridOffset = from - m_view->SnapSample(from, 0);
    ConfineToBlock(pane);
    ::SetTimer(m_view->GetHwnd(), DragDelayTimer, DragDelayMs, nullptr);
    m_state = PressedOnClip;
    ::SetCapture(pane);
}

void CAudioToolSelect::ConfineToBlock(HWND pane)
{
    const int rows = static_cast<int>(m_view->m_rowList.size());
    const int lastRowEnd = m_view->m_rows.UnitToPixel(static_cast<long>(rows) * kRowUnits);
    // Limits the pointer so that the block stays within the rows. For a press at y 70 on a block
    // from 50 to 110, with the rows ending at 300, the pointer may go from 20, where the block's
    // top is at 0, down to 260, where its bottom is at 300.
    POINT top = {0, m_pressPoint.y - m_block.top};
    POINT bottom = {0, m_pressPoint.y - m_block.bottom + lastRowEnd};
    ::ClientToScreen(pane, &top);
    ::ClientToScreen(pane, &bottom);
    // The bottom of a clip rectangle is exclusive, hence the extra pixel; the maximum keeps the
    // rectangle from turning empty when the bottom limit falls above the top.
    const RECT confine = {0, top.y, ::GetSystemMetrics(SM_CXSCREEN), std::max(top.y, bottom.y) + 1};
    ::ClipCursor(&confine);
}

void CAudioToolSelect::OnTimer(HWND, UINT id)
{
    if (id != DragDelayTimer || !m_view)
        return;
    // Holding the button still for the delay starts the drag without a move. In other states the
    // tick only stops the timer.
    if (m_state == PressedOnClip)
    {
        m_state = DraggingClips;
        SetDragCursor(IsKeyDown(VK_CONTROL));
        // The first frame is drawn here, so the next move has one to erase.
        DrawFrame(m_view->m_wave);
    }
    ::KillTimer(m_view->GetHwnd(), DragDelayTimer);
}

void CAudioToolSelect::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    if (!m_view || !::GetCapture() || m_state == Idle)
        return;
    if (m_state == RulerPressed)
    {
        if (std::abs(x - m_pressPoint.x) < DragDistance)
            return;
        if (CTrkEvtSelection* selection = GetAppSelection())
            InvertRulerBand(selection->GetFromSample(), selection->GetThruSample());
        m_state = RulerRange;
        ShowStatusLine(AudioViewString(IDS_GRID_RULER_SELECTS_ALL));
    }
    if (m_state == RulerRange)
    {
        // On the first pass both ends are equal and nothing is drawn; afterwards this erases the
        // previous band before the view can scroll.
        InvertRulerBand(m_anchorSample, m_currentSample);
        // Only x scrolls: a ruler drag never scrolls the rows.
        POINT p = {x, AudioViewLayout.stripHeight};
        const bool scrolled = m_view->AutoScrollPoint(&p);
        m_last = POINT{p.x, y};
        m_currentSample = m_view->SnapSample(std::max(0L, m_view->m_time.PixelToUnit(p.x)), 0);
        InvertRulerBand(m_anchorSample, m_currentSample);
        if (scrolled)
            GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
        return;
    }
    if (m_state == PressedOnClip)
    {
        // Only sideways travel starts a clip drag at once; a purely vertical one waits for the
        // delay timer.
        if (std::abs(x - m_pressPoint.x) < DragDistance)
            return;
        m_state = DraggingClips;
    }
    POINT p = {x, y};
    const bool scrolled = m_view->AutoScrollPoint(&p);
    const long sample = std::max(0L, m_view->m_time.PixelToUnit(p.x));
    const long rowUnit = m_view->m_rows.PixelToUnit(p.y);
    if (m_state == Band)
    {
        // An Alt band is shown snapped to the grid and to whole rows, so small moves often leave
        // it unchanged. The new position is then stored without redrawing, which avoids flicker.
        // After a scroll the band is redrawn in full.
        if (m_alt && !scrolled)
        {
            const RECT before = SnappedBand(m_anchorSample, m_currentSample, m_currentRowUnit);
            const RECT after = SnappedBand(m_anchorSample, sample, rowUnit);
            if (::EqualRect(&before, &after))
            {
                m_last = p;
                m_currentSample = sample;
                m_currentRowUnit = rowUnit;
                return;
            }
        }
        DrawBand(window);
    }
    else
    {
        DrawFrame(window);
        SetDragCursor((keys & MK_CONTROL) != 0);
        ::OffsetRect(&m_block, p.x - m_last.x, p.y - m_last.y);
    }
    m_last = p;
    const long previous = m_currentSample;
    m_currentSample = sample;
    m_currentRowUnit = rowUnit;
    if (m_state == Band)
        DrawBand(window);
    else
    {
        // The start moves by the pointer's change, not to the pointer, so the block keeps its
        // grip. Pressed at 1500 in a block starting at 1000, a pointer at 1800 puts the start at
        // 1300.
        m_dragStart += m_currentSample - previous;
        DrawFrame(window);
    }
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

// Gives the sample where the block would land if dropped now. DrawFrame and ReleaseDrag both use
// it, so the frame shows the real drop position.
long CAudioToolSelect::BlockStart() const
{
    long s = m_view->SnapSample(m_dragStart, 0) + m_gridOffset;
    // When snapping to events, the block may line up by its end instead, and the smaller shift
    // wins. If the start would move by 40 and the end by 10, the whole block moves by 10.
    if (m_view->m_snap.snapOn && m_view->m_snap.grid == AudioSnapEvents)
    {
        const long end = m_dragStart + m_dragLength;
        const long e = m_view->SnapSample(end, 0) + m_gridOffset - end;
        if (std::labs(s - m_dragStart) > std::labs(e))
            s = m_dragStart + e;
    }
    return s < 1 ? 0 : s;
}

// Takes the moving corner as arguments so that OnMouseMove can compare two positions before
// storing one. Rows are widened to whole ones: corners in rows 1 and 3 give a box from the top of
// row 1 to the top of row 4.
RECT CAudioToolSelect::SnappedBand(long anchor, long current, long currentRowUnit) const
{
    long from = anchor, thru = current;
    m_view->SnapRange(&from, &thru);
    const long upper = std::min(m_anchorRowUnit, currentRowUnit) / kRowUnits;
    const long lower = std::max(m_anchorRowUnit, currentRowUnit) / kRowUnits;
    return RECT{m_view->m_time.UnitToPixel(from), m_view->m_rows.UnitToPixel(upper * kRowUnits),
                m_view->m_time.UnitToPixel(thru), m_view->m_rows.UnitToPixel((lower + 1) * kRowUnits)};
}

void CAudioToolSelect::DrawBand(HWND pane) const
{
    // Without Alt the band follows the raw corners; with Alt it shows the snapped range that the
    // release will work from.
    if (!m_alt)
    {
        InvertBand(pane, m_anchorSample, m_currentSample, m_anchorRowUnit, m_currentRowUnit);
        return;
    }
    if (HDC dc = ::GetDC(pane))
    {
        const RECT r = SnappedBand(m_anchorSample, m_currentSample, m_currentRowUnit);
        ::InvertRect(dc, &r);
        ::ReleaseDC(pane, dc);
    }
}

void CAudioToolSelect::DrawFrame(HWND pane) const
{
    const int limit = AudioViewLayout.screenWidth;
    const long start = BlockStart();
    // The sides come from the snapped samples and the top and bottom from the pixel block, so the
    // frame jumps in time but glides over the rows. Clamping keeps far edges near the screen: with
    // a width of 1920, an edge at 50000 is drawn at 1920.
    const int x1 = std::max(-limit, std::min(limit, m_view->m_time.UnitToPixel(start)));
    const int x2 = std::max(-limit, std::min(limit, m_view->m_time.UnitToPixel(start + m_dragLength)));
    InvertOutline(pane, RECT{x1, m_block.top, x2, m_block.bottom}, PS_SOLID, 3);
}

void CAudioToolSelect::SetDragCursor(bool copy)
{
    HCURSOR cursor = NamedCursor(copy ? "DRAGCOPY" : "DRAGMOVE");
    if (cursor == m_hCursor)
        return;
    m_hCursor = cursor;
    SetCursor();
}

void CAudioToolSelect::OnMouseUp(HWND window, int x, int, UINT keys)
{
    if (!m_view || !::GetCapture() || (keys & MK_RBUTTON))
        return;
    FreePointer();
    ::ReleaseCapture();
    switch (m_state)
    {
    case Band:
        DrawBand(window);
        // Idle is set once the band is erased, or OnCancelMode below would invert it a second time
        // and leave it on the screen.
        m_state = Idle;
        ReleaseBand(keys);
        break;
    case RulerPressed:
    case RulerRange: ReleaseRuler(x); break;
    case PressedOnClip: ReleaseOnClip(window, x, keys); break;
    case DraggingClips: ReleaseDrag(keys); break;
    default: break;
    }
    // Shared clean-up for all states. A delay timer still running then finds Idle and just stops
    // itself.
    OnCancelMode(window);
}

void CAudioToolSelect::ReleaseBand(UINT keys)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    if (!m_alt && !shift && !ctrl && std::abs(m_pressPoint.x - m_last.x) < DragDistance &&
        std::abs(m_pressPoint.y - m_last.y) < DragDistance)
    {
        // A click: Now moves there and the selection becomes that point.
        m_view->SetNowAtX(m_last.x);
        selection->SelectNone();
        // Now is read back after SetNowAtX, so the empty range sits exactly where Now ended up
        // rather than at the raw pointer position.
        selection->SetSampleRange(m_view->m_now, m_view->m_now);
        selection->SyncTicksFromSamples();
        UpdateControlBarFromThru();
        return;
    }
    // The band may have been dragged up or to the left; the code below relies on ordered corners.
    if (m_anchorRowUnit > m_currentRowUnit)
        std::swap(m_anchorRowUnit, m_currentRowUnit);
    if (m_anchorSample > m_currentSample)
        std::swap(m_anchorSample, m_currentSample);
    const int rowCount = static_cast<int>(m_view->m_rowList.size());
    if (m_alt)
    {
        // A time range over whole rows.
        if (m_view->HitTest(m_last.x, m_last.y) && m_view->m_hit.inside && m_view->m_snap.SnapToZero())
            m_currentSample = m_view->SnapToZeroInClip(m_view->m_hit.clip, m_currentSample);
        else
            m_view->SnapRange(&m_anchorSample, &m_currentSample);
        m_view->ClearSelection();
        // A range that snaps down to nothing leaves the selection cleared. Here last is inclusive,
        // unlike the stop row used for a plain band.
        if (m_anchorSample != m_currentSample)
        {
            const long first = std::max(0L, m_anchorRowUnit / kRowUnits);
            const long last = std::min(m_currentRowUnit / kRowUnits, static_cast<long>(rowCount - 1));
            LoadSelectedTracksFromView(m_view->GetHwnd());
            for (long r = first; r <= last; ++r)
            {
                selection->SelectTrack(m_view->m_rowList[r].number, 1);
                m_view->MarkTrack(m_view->m_rowList[r].number, true);
            }
            selection->SetSampleRange(m_anchorSample, m_currentSample);
            m_view->InvalidateSelection();
            ::InvalidateRect(m_view->m_ruler, nullptr, TRUE);
        }
        m_view->RefreshSelection();
        ::UpdateWindow(m_view->m_wave);
        return;
    }
    // Clips wholly inside the band.
    const int left = m_view->m_time.UnitToPixel(m_anchorSample), right = m_view->m_time.UnitToPixel(m_currentSample);
    long margin = 0;
    const long long total = static_cast<long long>(m_view->m_rows.Extent()) * m_view->m_rows.Num() / m_view->m_rows.Den();
    // The margin is 4 pixels expressed in row units, used only when the rows' total height exceeds
    // its minimum. At 1 pixel per 5 units it is 20 units.
    if (total > m_view->m_rows.MinTotalPixels())
        margin = 4L * m_view->m_rows.Den() / m_view->m_rows.Num();
    // The margin lets a band that just misses a row's edge still take the row. Supposing 100 units
    // per row and a margin of 20, corners at 310 and 590 give first 3 and stop 6, so rows 3 to 5
    // are taken.
    const long first = std::max(0L, (m_anchorRowUnit - margin + kRowUnits) / kRowUnits);
    const long stop = std::min((m_currentRowUnit + margin) / kRowUnits, static_cast<long>(rowCount));
    bool changed = false;
    for (long r = first; r < stop; ++r)
    {
        const CAudViewTrk& row = m_view->m_rowList[r];
        for (const AudioRowClip& c : row.clips)
        {
            const long end = c.start + c.clip->GetDuration();
            if (end <= m_anchorSample || c.start >= m_currentSample)
                continue;
            RECT box = m_view->GetEventRect(static_cast<int>(r), c.start, end);
            // The box is shrunk by the same 4 pixels, so a clip reaching slightly past the band's
            // side still counts as inside.
            if (margin)
                ::InflateRect(&box, -4, -4);
            if (box.left < left || box.right > right)
                continue;
            const bool selected = selection->IsEventSelected(c.stream, c.index, 0, nullptr, nullptr) != 0;
            // Ctrl flips each clip in the band, while without it clips are only added. The earlier
            // selection was already cleared on the press unless Shift or Ctrl was held.
            if (ctrl && selected)
            {
                m_view->InvalidateSelection();
                selection->DeselectEvent(c.stream, c.index);
                changed = true;
            }
            else if (!selected)
            {
                selection->SelectEvent(c.stream, c.index);
                changed = true;
            }
        }
        m_view->MarkTrack(row.number, selection->CheckTrackSelected(row.number, 0) != 0);
    }
    if (changed)
        m_view->RefreshSelection();
    ::UpdateWindow(m_view->m_wave);
}

void CAudioToolSelect::ReleaseOnClip(HWND, int x, UINT keys)
{
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    CTrkEvtSelection* selection = GetAppSelection();
    const AudioHit hit = m_view->m_hit;
    // Finishes a click that never became a drag. A press outside the selection was settled by
    // PressInWave, and Shift alone leaves the selection as it is, so both return here.
    if (!selection || !(ctrl || !shift) || !m_pressedInSelection || !hit.clip.stream)
        return;
    if (m_view->m_snap.SnapToZero())
        m_view->SetNowAtSample(m_view->SnapToZeroInClip(hit.clip, m_anchorSample));
    else
        m_view->SetNowAtX(x);
    m_view->InvalidateSelection();
    // Ctrl takes the pressed clip out; a plain click narrows the selection to that clip alone.
    if (ctrl)
        selection->DeselectEvent(hit.clip.stream, hit.clip.index);
    else
    {
        m_view->ClearSelection();
        selection->SelectEvent(hit.clip.stream, hit.clip.index);
    }
    const int track = m_view->m_rowList[hit.row].number;
    m_view->MarkTrack(track, selection->CheckTrackSelected(track, 0) != 0);
    m_view->RefreshSelection();
}

void CAudioToolSelect::ReleaseDrag(UINT keys)
{
    // Erases the frame while m_dragStart and m_block still hold the values it was drawn with; Idle
    // below then keeps OnCancelMode from drawing it again.
    DrawFrame(m_view->m_wave);
    const long start = BlockStart();
    m_state = Idle;
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    const long rowCount = static_cast<long>(m_view->m_rowList.size());
    const long fromRow = m_anchorRowUnit / kRowUnits;
    // The limit is the row count itself, so a drop below the last row yields the position just
    // after it.
    const long toRow = std::min(m_currentRowUnit / kRowUnits, rowCount);
    const long timeDelta = start - selection->GetFromSample();
    const int rowDelta = static_cast<int>(toRow - std::max(fromRow, 0L));
    // A drop in place does nothing, even with Ctrl held, so no copy lands on top of its source.
    if (timeDelta == 0 && rowDelta == 0)
        return;
    CIntToTrackPtrDict shown;
    for (const CAudViewTrk& row : m_view->m_rowList)
        if (row.track)
            shown.Add(row.number, row.track);
    // Ctrl at the release decides between copy and move, whatever was held at the press.
    const int flags = DragDropSamples | ((keys & MK_CONTROL) ? DragDropCopy : 0);
    if (DragDropSelection(selection, &shown, timeDelta, rowDelta, 0, flags))
    {
        ::InvalidateRect(m_view->m_wave, nullptr, FALSE);
        ::InvalidateRect(m_view->m_headers, nullptr, FALSE);
        NotifySelectionChanged(m_view->GetHwnd());
    }
}

void CAudioToolSelect::OnCancelMode(HWND window)
{
    FreePointer();
    if (::GetCapture() == window && window)
        ::ReleaseCapture();
    // After a release the band, drag and ruler cases are already Idle, so these branches act on a
    // real cancel, removing the figure still on the screen.
    if (m_state == Band)
        DrawBand(window);
    else if (m_state == DraggingClips)
        DrawFrame(window);
    else if (m_state == RulerRange)
        ::InvalidateRect(m_view->m_ruler, nullptr, TRUE);
    m_state = Idle;
    UpdateCursor();
}

void CAudioToolSelect::OnKey(HWND window, int key, bool down, int, int)
{
    if (!::GetCapture())
        return;
    // Ctrl can change while the mouse rests, so the copy or move cursor is updated from the key
    // itself.
    if (key == VK_CONTROL && m_state == DraggingClips)
    {
        const HCURSOR before = m_hCursor;
        m_hCursor = NamedCursor(down ? "DRAGCOPY" : "DRAGMOVE");
        if (m_hCursor != before)
        {
            SetCursor();
            RefreshCursor();
        }
    }
    else if (key == VK_DELETE && down)
        OnCancelMode(::GetCapture());
}

void CAudioToolSelect::UpdateCursor()
{
    // Alt hides the move cursor because an Alt press starts a band even over a clip.
    const bool onClip = m_view && m_view->m_hit.hit && m_view->m_hit.inside && !IsKeyDown(VK_MENU);
    m_hCursor = onClip ? NamedCursor("MOVECLIP") : ::LoadCursorA(nullptr, IDC_ARROW);
    SetCursor();
}
