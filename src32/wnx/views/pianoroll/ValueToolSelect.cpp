// The controller pane's select tool: a click on a value's bar picks it, a
// rubber band over empty space picks the values inside it; the band
// scrolls the view in time and the pane in values at the pane's edges.
#include <algorithm>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "util/window/MouseMoveGenerator.h"

// Turns a row back into a value, the reverse of ValueToY, and clamps it to the controller's range.
// With top 127 and scale 1, row 30 gives 97, while row 200 gives -73 and so 0.
int ValueAtRow(const CNoteView* view, int y)
{
    const int value = view->m_nCtrlTopValue - y * std::max(view->m_nCtrlScale, 1);
    return std::min(std::max(value, 0), view->GetControllerMax());
}

CValueToolSelect::CValueToolSelect(HCURSOR arrow, HCURSOR moveCursor, HCURSOR copyCursor)
    : CValueTool(arrow), m_moveCursor(moveCursor), m_copyCursor(copyCursor)
{
}

void CValueToolSelect::drawBand(HWND window) const
{
    DrawRubberBand(window, m_band);
}

// A press on a bar finishes its selection work here and leaves the tool idle; a press on empty
// space starts a band and takes the capture, and OnMouseMove, OnMouseUp or OnCancelMode carries on
// from there.
void CValueToolSelect::OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    CTrkEvtSelection* selection = GetAppSelection();
    if (doubleClick || !view || !selection || m_state != Idle)
        return;
    CStream* stream = nullptr;
    int index = -1;
    if (view->HitTestValueBar(window, x, y, &stream, &index, nullptr))
    {
        // With Ctrl or Shift the bar is toggled and the rest of the selection stays; without them
        // it becomes the whole selection.
        if (keys & (MK_CONTROL | MK_SHIFT))
        {
            if (IsSelectedEvent(selection, stream, index))
                selection->DeselectEvent(stream, index);
            else
                selection->SelectEvent(stream, index);
        }
        else
        {
            // The selected notes are redrawn before SelectNone empties the selection that names
            // them.
            view->RedrawSelectedNotes();
            selection->SelectNone();
            ::InvalidateRect(window, nullptr, TRUE);
            selection->SelectEvent(stream, index);
        }
        view->InvalidateValueBar(stream, index, true);
        NotifySelectionChanged(window);
        return;
    }
    m_state = Banding;
    ::SetCapture(window);
    m_band = {x, y, x, y};
}

void CValueToolSelect::OnMouseMove(HWND window, int x, int y, UINT)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    // Without a band of its own and the capture, a move only sets the cursor and shows the time
    // and value under the mouse.
    if (m_state != Banding || ::GetCapture() != window)
    {
        SetCursor();
        view->ShowValueReadout(view->XToTick(x), ValueAtRow(view, y));
        return;
    }
    // The band is erased by drawing the same rectangle again, so this must come before m_band
    // changes or the view scrolls.
    drawBand(window);
    RECT client;
    ::GetClientRect(window, &client);
    bool scrolled = false;
    // The width of a quarter note, the distance by which the band's anchor is shifted for each
    // horizontal line scroll so that it stays on the same time.
    const int quarter = view->LengthToWidth(view->m_nPPQ);
    if (x < 0)
    {
        x = 0;
        if (view->OnHScroll(SB_LINELEFT, 0))
        {
            m_band.left += quarter;
            scrolled = true;
        }
    }
    else if (x >= client.right)
    {
        x = client.right - 1;
        if (view->OnHScroll(SB_LINERIGHT, 0))
        {
            m_band.left -= quarter;
            scrolled = true;
        }
    }
    if (scrolled && view->m_hwndRuler)
        ::UpdateWindow(view->m_hwndRuler);
    if (y < 0)
    {
        y = 0;
        if (view->ScrollValues(SB_LINEUP, 0))
        {
            // A line scroll moves the contents by one row, so the anchor moves one row too and
            // stays on its value.
            m_band.top += 1;
            scrolled = true;
        }
    }
    else if (y >= client.bottom)
    {
        y = client.bottom - 1;
        if (view->ScrollValues(SB_LINEDOWN, 0))
        {
            m_band.top -= 1;
            scrolled = true;
        }
    }
    // The ruler, and further down the pane, are painted at once after scrolling, so that the new
    // band is drawn over finished pixels and can be erased cleanly on the next move.
    m_band.right = x;
    m_band.bottom = y;
    ::UpdateWindow(window);
    drawBand(window);
    // A mouse held still beyond the edge sends no moves, so they are generated to keep the
    // scrolling going while the button is down.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, view->GetHwnd(), 100);
}

void CValueToolSelect::end(HWND window)
{
    // The state is reset before the capture is released, so that an OnCancelMode call arising from
    // the release finds no band to erase a second time.
    m_state = Idle;
    if (::GetCapture() == window)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CValueToolSelect::OnMouseUp(HWND window, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (m_state != Banding || ::GetCapture() != window || !view)
        return;
    drawBand(window);
    // A cancelled gesture drops the band before the selection is touched.
    if (keys == kNoteGestureCancel || keys == kNoteGestureDelete)
    {
        end(window);
        return;
    }
    CTrkEvtSelection* selection = GetAppSelection();
    const bool ctrl = (keys & MK_CONTROL) != 0;
    if (selection && !(keys & (MK_CONTROL | MK_SHIFT)))
    {
        view->RedrawSelectedNotes();
        selection->SelectNone();
    }
    // Under capture the release point can lie left of or above the pane, so negative coordinates
    // are brought to 0.
    m_band.right = std::max(x, 0);
    m_band.bottom = std::max(y, 0);
    const RECT band = {std::min(m_band.left, m_band.right), std::min(m_band.top, m_band.bottom),
                       std::max(m_band.left, m_band.right), std::max(m_band.top, m_band.bottom)};
    const long first = view->XToTick(band.left), last = view->XToTick(band.right);
    const int scale = std::max(view->m_nCtrlScale, 1);
    // The lower edge of the band gives the lower value. With top 16383 and scale 128, a band over
    // rows 10 to 20 takes the values 13823 to 15103, both ends included.
    const int lowValue = std::max(0, view->m_nCtrlTopValue - static_cast<int>(band.bottom) * scale);
    const int highValue = std::max(0, view->m_nCtrlTopValue - static_cast<int>(band.top) * scale);
    if (selection && view->m_pTrack)
    {
        // Events for which GetControllerValue yields no value are passed over, whatever their
        // time.
        const auto takes = [&](const CEvent& e) {
            int value = 0;
            return view->GetControllerValue(e, &value) && value >= lowValue && value <= highValue;
        };
        SelectBandEvents(view->m_pTrack, selection, first, last, ctrl, takes,
                         [view](CStream* stream, int i) { view->InvalidateValueBar(stream, i, true); });
    }
    NotifySelectionChanged(window);
    end(window);
}

void CValueToolSelect::OnCancelMode(HWND window)
{
    // Also when the capture has already gone to another window: the band
    // is erased and the tool takes the next press again.
    if (m_state != Banding)
        return;
    drawBand(window);
    end(window);
}
