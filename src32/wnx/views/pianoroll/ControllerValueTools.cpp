// The controller pane's pencil, line and eraser, and the two commits of a
// stroke: velocities changed in place under one composite step, controller
// values replaced on a swapped copy of the track.
#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/pianoroll/NoteViewIds.h"

namespace {

// Color table elements for the strips that the pencil and the eraser leave behind while dragging.
const int kDrawingElement = 5;
const int kErasingElement = 6;

// The row of a column from the stroke's rows (-1 for none); columns
// outside the stroke have none.
int rowOf(const std::vector<int>& rows, int column)
{
    if (column < 0 || column >= static_cast<int>(rows.size()))
        return -1;
    return rows[column];
}

// Paints straight onto the window as feedback during a drag. The strip is not part of the pane's
// own painting, so the invalidation at the end of the stroke wipes it.
void fillStrip(HWND window, int x1, int x2, int top, int bottom, int element)
{
    HDC dc = ::GetDC(window);
    if (!dc)
        return;
    HBRUSH brush = ::CreateSolidBrush(GetElementColor(element));
    // The drag may go either way, hence min and max. FillRect leaves out the right edge, so the 1
    // added makes a strip from column 5 to column 5 one pixel wide.
    RECT r = {std::min(x1, x2), top, std::max(x1, x2) + 1, bottom};
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(window, dc);
}

// Removes from every stream of the (shadow) track the events the pane
// edits that start from first through last.
void removeShownValues(const CNoteView* view, CTrack* track, long first, long last)
{
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        // The index moves on only when nothing was removed, because RemoveAt brings the next event
        // down to the same index.
        for (int i = stream->IndexForTimeGE(first); i < stream->GetLength();)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetTime() > last)
                break;
            if (view->IsControllerEvent(e))
                stream->RemoveAt(i);
            else
                ++i;
        }
    }
}

int paneWidth(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    return client.right;
}

} // namespace

// Wheel, RPN and NRPN values have 14 bits, the other kinds 7.
int CNoteView::GetControllerMax() const
{
    return m_nCtrlKind == 1 || m_nCtrlKind == 4 || m_nCtrlKind == 5 ? 16383 : 127;
}

// Decides which events belong to the pane's current kind. Notes match for kind 0 whatever their
// channel; the other kinds must also match the channel, and kinds 3 to 5 the controller number.
bool CNoteView::IsControllerEvent(const CEvent& e) const
{
    const CEvent::Type type = e.GetType();
    if (type == CEvent::Note)
        return m_nCtrlKind == 0;
    // The check for a channel comes first, so that events without one are turned away before
    // theirs is asked for.
    if (!e.HasMidiChan() || e.GetMidiChan() != m_nCtrlChannel)
        return false;
    switch (m_nCtrlKind)
    {
    case 1: return type == CEvent::Wheel;
    case 2: return type == CEvent::ChanAft;
    case 3: return type == CEvent::Control && e.GetCtrlNum() == m_nCtrlNumber;
    case 4: return type == CEvent::RPN && e.GetCtrlNum() == m_nCtrlNumber;
    case 5: return type == CEvent::NRPN && e.GetCtrlNum() == m_nCtrlNumber;
    default: return false;
    }
}

// The lowest row a pencil stroke may reach: the row where the values run out or the pane's height,
// whichever is less. A maximum of 16383 at scale 128 gives 127 rows. A scale of 0 counts as 1 to
// avoid dividing by zero.
int CNoteView::ValueYLimit(int paneHeight) const
{
    const int limit = GetControllerMax() / std::max(m_nCtrlScale, 1);
    return limit < paneHeight ? limit : paneHeight;
}

// Gives the notes that start under the stroke the velocity of their column's row. The rows are
// indexed by pane column, and -1 means nothing was drawn there.
void CommitVelocities(CNoteView* view, int lowest, int highest, const std::vector<int>& rows)
{
    CTrack* track = view->m_pTrack;
    if (!track)
        return;
    // Gathers the single note changes so that one undo takes back the whole stroke.
    auto* composite = new CUndoComposite(IDS_UNDO_DRAW_VELOCITIES);
    const long first = view->XToTick(lowest), last = view->XToTick(highest);
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        // Changing notes while walking the stream works because only the velocity differs: the
        // start times, and so the order, stay as they are.
        for (int i = stream->IndexForTimeGE(first); i < stream->GetLength(); ++i)
        {
            CEvent note = stream->GetAt(i);
            if (note.GetTime() > last)
                break;
            if (note.GetType() != CEvent::Note)
                continue;
            // A start that maps left of the stroke's first column finds no
            // row there: such a note keeps its velocity.
            const int row = rowOf(rows, view->TickToX(note.GetTime()));
            if (row < 0)
                continue;
            // With top value 127 and scale 1, row 27 gives velocity 100. Rows below value 0 are
            // held at 0.
            const int velocity = std::min(std::max(view->m_nCtrlTopValue - row * view->m_nCtrlScale, 0), 127);
            note.SetVel(velocity);
            if (CModifyEvent* action = CModifyEvent::Do(stream, i, stream, note, view->GetHwnd(), 1, nullptr))
                composite->Add(action);
        }
    }
    // A composite that the undo history does not accept still belongs to this function and is
    // deleted here.
    if (!AddUndoAction(composite))
        delete composite;
}

// Replaces the shown values in the stroke's time range. The removal and the inserts are made on a
// shadow track and take effect with CommitAndRecord, so a failure on the way leaves the old values
// in place.
void CommitControllers(CNoteView* view, int lowest, int highest, const std::vector<int>& rows)
{
    CTrack* track = view->m_pTrack;
    if (!track)
        return;
    // The new values need a stream to go into, so a track without one gets it before the copy is
    // made.
    if (track->GetStreams()->GetCount() == 0 && !CStream::Create(track, 1, CStream::RecordInTrack))
        return;
    CTrack* shadow = nullptr;
    // From here on, each way out has to either commit the action or delete it.
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(IDS_NV_UNDO_DRAW_CONTROLLERS, track, &shadow);
    if (!action)
        return;
    const long first = view->XToTick(lowest), last = view->XToTick(highest);
    // The old values go before the new ones are inserted; the other way round, the new ones would
    // be removed as well.
    removeShownValues(view, shadow, first, last);
    CStream* target = shadow->FindStreamNearTime(first);
    if (!target)
    {
        delete action;
        return;
    }
    // Indexed by m_nCtrlKind, in the order IsControllerEvent uses. Kind 0 goes through
    // CommitVelocities instead.
    static const CEvent::Type kKinds[] = {CEvent::Note, CEvent::Wheel, CEvent::ChanAft,
                                          CEvent::Control, CEvent::RPN, CEvent::NRPN};
    CEvent value;
    value.SetType(kKinds[view->m_nCtrlKind]);
    value.SetMidiChan(view->m_nCtrlChannel);
    if (view->m_nCtrlKind >= 3)
        value.SetCtrlNum(view->m_nCtrlNumber);
    // A controller holds its value until the next event, so a column with the same row as the last
    // one adds nothing. Rows 10, 10, 10, 12 make two events, and so do 10, -1, 10, 12.
    int lastRow = -1;
    for (int m = lowest; m <= highest; ++m)
    {
        const int row = rowOf(rows, m);
        if (row < 0 || row == lastRow)
            continue;
        lastRow = row;
        int v = view->m_nCtrlTopValue - row * view->m_nCtrlScale;
        value.SetTime(view->XToTick(m));
        switch (view->m_nCtrlKind)
        {
        // The 1 added lets a row hit the centre exactly: with top value 16383 and scale 128, row
        // 64 gives 8191 + 1 = 8192. Row 0 would give 16384, hence the upper limit.
        case 1: value.SetWheel(std::min(std::max(v + 1, 0), 16383)); break;
        // The row is not negative here, so the value cannot pass the top value, and just the lower
        // end needs a limit.
        case 2: value.SetPressure(std::max(v, 0)); break;
        default: value.SetCtrlVal(std::max(v, 0)); break;
        }
        // The index search keeps the stream in time order. If an insert fails, the whole stroke is
        // dropped rather than half of it kept.
        if (!target->InsertAt(target->IndexForTimeGE(value.GetTime()), value))
        {
            ErrorBoxId(1);
            delete action;
            return;
        }
    }
    if (!action->CommitAndRecord())
        delete action;
}

// The pencil.

void CValueToolDraw::drawRubberLine(HWND window, int x, int y) const
{
    // R2_NOT inverts the pixels underneath, so drawing the same line a second time removes it. The
    // start point must therefore stay the same for the whole gesture.
    HDC dc = ::GetDC(window);
    if (!dc)
        return;
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, pen);
    const int rop = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, m_xStart, m_yStart, nullptr);
    ::LineTo(dc, x, y);
    ::SetROP2(dc, rop);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}

void CValueToolDraw::OnMouseDown(HWND window, int, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    // One entry per pane column, holding the row plus 1, so that 0 can mean nothing drawn. There
    // is at least one entry, which keeps the clamped column index valid.
    m_columns.assign(std::max<LONG>(client.right, 1), 0);
    // The bounds start at opposite ends, so the first column drawn sets both.
    m_lowest = client.right - 1;
    m_highest = 0;
    m_bLine = (keys & MK_SHIFT) != 0;
    m_xStart = x;
    m_yStart = y;
    m_xPrev = m_yPrev = kNone;
    m_yLimit = view->ValueYLimit(client.bottom);
    m_bActive = 1;
    ::SetCapture(window);
    // The press counts as the first move, so a click without a drag draws too. This has to follow
    // SetCapture, because the move handler ignores a stroke without the capture.
    OnMouseMove(window, x, y, MK_LBUTTON);
}

void CValueToolDraw::OnMouseMove(HWND window, int x, int y, UINT)
{
    SetCursor();
    CNoteView* view = GetNoteViewFromWindow(window);
    if (view)
        view->ShowValueReadout(view->XToTick(x), ValueAtRow(view, y));
    if (!view || !m_bActive || ::GetCapture() != window)
        return;
    // In line mode the last rubber line is taken away before the next is drawn. No columns are
    // filled until the release.
    if (m_bLine)
    {
        if (m_xPrev != kNone)
            drawRubberLine(window, m_xPrev, m_yPrev);
        drawRubberLine(window, x, y);
        m_xPrev = x;
        m_yPrev = y;
        return;
    }
    const int width = static_cast<int>(m_columns.size());
    // A drag outside the pane goes on along its edge: x = -5 writes column 0.
    const int c = std::min(std::max(x, 0), width - 1);
    const int r = std::min(std::max(y, 0), m_yLimit);
    if (m_xPrev == kNone)
    {
        m_xPrev = c;
        m_yPrev = r;
    }
    m_columns[c] = r + 1;
    m_lowest = std::min(m_lowest, c);
    m_highest = std::max(m_highest, c);
    // A gap takes the row of its left end in both directions. Going from column 10, row 20 to
    // column 14, row 30, columns 11 to 13 get row 20; going back the other way from 14 to 10, they
    // get the new row of column 10. Other kinds leave the gap empty, since their last value holds.
    if (view->m_nCtrlKind == 0)
    {
        // Velocities: every column passed over takes a row, so that every
        // note in the stroke gets a value.
        if (m_xPrev < c)
            for (int m = m_xPrev + 1; m < c; ++m)
                m_columns[m] = m_columns[m_xPrev];
        else if (m_xPrev > c)
            for (int m = c + 1; m < m_xPrev; ++m)
                m_columns[m] = r + 1;
    }
    RECT client;
    ::GetClientRect(window, &client);
    fillStrip(window, m_xPrev, c, r, client.bottom, kDrawingElement);
    m_xPrev = c;
    m_yPrev = r;
}

void CValueToolDraw::OnMouseUp(HWND window, int x, int y, UINT keys)
{
    if (!m_bActive)
        return;
    // Cleared before the capture is released: the release sends WM_CAPTURECHANGED, which comes
    // back here through OnCancelMode and must find the stroke already over.
    m_bActive = 0;
    if (::GetCapture() == window)
        ::ReleaseCapture();
    ::InvalidateRect(window, nullptr, TRUE);
    CNoteView* view = GetNoteViewFromWindow(window);
    std::vector<int> rows;
    // Takes the columns out of the tool, so a cancelled stroke leaves nothing behind either.
    rows.swap(m_columns);
    if (!view || keys == kNoteGestureCancel || keys == kNoteGestureDelete)
        return;
    if (m_bLine)
    {
        if (m_xPrev != kNone)
            drawRubberLine(window, m_xPrev, m_yPrev);
        const int width = std::max(paneWidth(window), 1);
        const int x2 = std::min(std::max(x, 0), width - 1);
        const int y2 = std::min(std::max(y, 0), m_yLimit);
        const int x1 = m_xStart, y1 = m_yStart;
        const int lo = std::min(x1, x2), hi = std::max(x1, x2);
        // Reaches from column 0 to the line's right end, with -1 for the columns left of the line.
        std::vector<int> line(hi + 1, -1);
        // Straight interpolation in whole rows: from (10, 20) to (14, 40), column 12 gets 20 * 2 /
        // 4 + 20 = 30. A line within one column takes its starting row, which avoids dividing by
        // zero.
        for (int m = std::max(lo, 0); m <= hi; ++m)
            line[m] = x2 == x1 || y2 == y1 ? y1 : (y2 - y1) * (m - x1) / (x2 - x1) + y1;
        if (view->m_nCtrlKind == 0)
            CommitVelocities(view, lo, hi, line);
        else
            CommitControllers(view, lo, hi, line);
        return;
    }
    if (m_highest < m_lowest)
        return;
    for (int& entry : rows)
        entry -= 1; // 0 (nothing drawn) becomes -1
    if (view->m_nCtrlKind == 0)
        CommitVelocities(view, m_lowest, m_highest, rows);
    else
        CommitControllers(view, m_lowest, m_highest, rows);
}

// Ends the stroke through the release path, so that the capture and the feedback are cleaned up in
// one place and nothing is committed.
void CValueToolDraw::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, kNoteGestureCancel);
}

// The line tool: the pencil's line mode for every stroke.

void CValueToolLine::OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    CValueToolDraw::OnMouseDown(window, doubleClick, x, y, keys | MK_SHIFT);
}

void CValueToolLine::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CValueToolDraw::OnMouseMove(window, x, y, keys);
}

// The eraser.

void CValueToolErase::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    // Velocities belong to their notes and cannot be erased, so no stroke starts for kind 0.
    if (!view || view->m_nCtrlKind == 0)
        return;
    // Starts at the far side, so that the first column touched sets both bounds.
    m_lowest = paneWidth(window);
    m_highest = 0;
    m_xPrev = CValueToolDraw::kNone;
    m_bActive = 1;
    ::SetCapture(window);
    OnMouseMove(window, x, y, MK_LBUTTON);
}

void CValueToolErase::OnMouseMove(HWND window, int x, int y, UINT)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    // The cursor shows that there is nothing to erase in this kind.
    if (view->m_nCtrlKind == 0)
    {
        ::SetCursor(::LoadCursorA(NoteViewResources(), "NODROP"));
        return;
    }
    SetCursor();
    view->ShowValueReadout(view->XToTick(x), ValueAtRow(view, y));
    if (!m_bActive || ::GetCapture() != window)
        return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (m_xPrev == CValueToolDraw::kNone)
        m_xPrev = x;
    m_lowest = std::min(m_lowest, x);
    m_highest = std::max(m_highest, x);
    RECT client;
    ::GetClientRect(window, &client);
    fillStrip(window, m_xPrev, x, y, client.bottom, kErasingElement);
    m_xPrev = x;
}

// Removes the shown values between the leftmost and rightmost columns touched, whatever the height
// of the stroke. As in CommitControllers, the work is done on a shadow track.
void CValueToolErase::OnMouseUp(HWND window, int, int, UINT keys)
{
    if (!m_bActive)
        return;
    // Cleared before the capture goes, for the same reason as in the pencil.
    m_bActive = 0;
    if (::GetCapture() == window)
        ::ReleaseCapture();
    ::InvalidateRect(window, nullptr, TRUE);
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view || keys == kNoteGestureCancel || keys == kNoteGestureDelete || m_highest < m_lowest || !view->m_pTrack ||
        view->m_pTrack->GetStreams()->GetCount() == 0)
        return;
    CTrack* shadow = nullptr;
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(IDS_NV_UNDO_ERASE_CONTROLLERS, view->m_pTrack, &shadow);
    if (!action)
        return;
    const long first = view->XToTick(m_lowest), last = view->XToTick(m_highest);
    removeShownValues(view, shadow, first, last);
    if (!action->CommitAndRecord())
        delete action;
}

void CValueToolErase::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, kNoteGestureCancel);
}
