// The event list pane ("EV.2"): rows and columns of the view's events, the
// cursor cell, scrolling by rows and by whole columns, the selection marks
// in the leftmost column, following Now, and the keys and mouse that reach
// the cell editing (EventFieldEdit.cpp) and the whole-event keys
// (EventWholeEdits.cpp).
#include "src32/wnx/views/eventlist/EventView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/loop/TypingFocus.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/eventlist/EventFieldText.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "util/window/MouseMoveGenerator.h"

// Print() holds this true while PrintView runs. Paint then only validates the pane and notes in
// m_bRepaintDue that drawing is owed, and Print() invalidates the pane afterwards.
bool EventListPrinting = false;

namespace {

// What the panes share: only one holds the mouse at a time.
enum MouseMode
{
    // Any mode other than this one makes OnKeyDown and OnChar ignore the keyboard, so the cursor
    // and the list cannot be changed from the keys in the middle of a drag.
    kMouseNone = 0,
    kMouseStepValue = 1,
    kMouseMarks = 2
};

int g_mouseMode = kMouseNone;
// The client y that a value drag compares the next move with. A value of -1 means there is no
// reference yet, so the first move only records its y and steps nothing.
int g_lastY = -1;
// The row a mark drag handled last, not the one it began on: OnMouseMove advances it to each new
// target.
int g_anchorRow = 0;
// Whether the current mark drag selects or deselects. The first row clicked decides it, by the
// opposite of its state, and the rest of the drag applies the same action.
bool g_markSelects = true;
RECT g_cellRect = {};
// Set by Shift+Space when an event sounds, and kept after Space is released so that OnKeyUp can
// still react to the release of Shift.
bool g_auditioning = false;

// Both measures are used as divisors all through the pane, hence the lower bound of 1.
int LineH() { return std::max(1, ShellLineHeight()); }
int CharW() { return std::max(1, ShellAveCharWidth()); }

bool Playing() { return g_bPlaying != 0; }

const EventListColumn& Column(int k) { return EventListColumns[k]; }

// The area of the selection marks: the leftmost column, whatever the offset.
int MarkWidth() { return (Column(kEventColumnMark).width + 1) * CharW(); }

} // namespace

// The result is in characters, as are the column table's left and width. Callers subtract it first
// and multiply by CharW() afterwards.
int CEventView::Offset() const
{
    return Column(m_nFirstCol).left;
}

// Counts whole rows below the header line. A client 410 pixels high with 16-pixel lines gives 25 -
// 1 = 24; the partly visible row at the bottom is not counted.
int CEventView::VisibleRows()
{
    RECT client = {};
    ::GetClientRect(m_hwndPane, &client);
    return client.bottom / LineH() - 1;
}

// Leaves room for the end row, the empty row after the last event where the cursor may also stand.
// With 100 events and 24 visible rows the result is 77, which shows rows 77 to 100. When the
// events and the end row all fit, it is 0.
int CEventView::LargestTopRow()
{
    const int length = m_events.GetLength();
    const int v = VisibleRows();
    return v - 1 < length ? length - v + 1 : 0;
}

// Client pixels of a cell. The extra 1 in the row skips the header line, and the extra 1 in the
// width is the gap between columns. Nothing is clipped here: a row above the top row gives a
// rectangle on or above the header.
RECT CEventView::CellRect(int row, int column)
{
    const int c = CharW(), h = LineH();
    RECT cell;
    cell.left = (Column(column).left - Offset()) * c;
    cell.top = (row - m_nTopRow + 1) * h;
    cell.right = cell.left + (Column(column).width + 1) * c;
    cell.bottom = cell.top + h;
    return cell;
}

// Writes to the bar only where its position or range differs from the list. Paint ends with this
// call, so code that invalidates the pane after changing m_nTopRow or the list need not update the
// bar itself.
void CEventView::UpdateVScrollBar()
{
    if (!m_hwndVScroll)
        return;
    const int length = m_events.GetLength();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS | SIF_RANGE;
    ::GetScrollInfo(m_hwndVScroll, SB_CTL, &info);
    if (info.nPos != m_nTopRow)
    {
        info.fMask = SIF_POS | SIF_RANGE;
        info.nMin = 0;
        info.nMax = length;
        info.nPos = m_nTopRow;
        ::SetScrollInfo(m_hwndVScroll, SB_CTL, &info, TRUE);
    }
    else if (info.nMax != length)
    {
        info.fMask = SIF_RANGE;
        info.nMin = 0;
        info.nMax = length;
        ::SetScrollInfo(m_hwndVScroll, SB_CTL, &info, TRUE);
    }
}

// The frame is drawn by inverting, so a second call with the same cursor and scroll position
// removes it. Code that moves the cursor without a repaint must call this once before and once
// after changing m_nCurRow or m_nCurCol.
void CEventView::DrawCursorFrame(HDC dc)
{
    if (m_nCurRow < m_nTopRow)
        return;
    const RECT cell = CellRect(m_nCurRow, m_nCurCol);
    RECT client = {};
    ::GetClientRect(m_hwndPane, &client);
    // The clip keeps the frame off the header line. Saving and restoring the DC gives the caller
    // its own clip region back.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, LineH(), client.right, client.bottom);
    DrawXorRect(dc, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    ::RestoreDC(dc, saved);
}

void CEventView::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hwndPane, &ps);
    // BeginPaint and EndPaint still run while printing, because they validate the update region;
    // without them Windows would keep sending WM_PAINT.
    if (EventListPrinting)
    {
        m_bRepaintDue = true;
        ::EndPaint(m_hwndPane, &ps);
        return;
    }
    const int c = CharW(), h = LineH();
    const int offset = Offset();
    const RECT area = ps.rcPaint;
    HBRUSH background = ::CreateSolidBrush(GetElementColor(0));
    ::FillRect(dc, &area, background);
    HGDIOBJ oldFont = ::SelectObject(dc, ShellUiFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, GetElementColor(1));

    char text[kEventFieldTextSize];
    if (area.top < h)
    {
        ::SetTextAlign(dc, TA_CENTER | TA_TOP);
        for (int k = m_nFirstCol; k <= kEventColumnKind; ++k)
        {
            const char* header = EventListString(Column(k).headerId);
            ::TextOutA(dc, (Column(k).left + (Column(k).width + 1) / 2 - offset) * c, 0, header,
                       static_cast<int>(std::strlen(header)));
        }
        // The value columns share one header, centred over all three; the 3 is their gaps. With
        // widths of 5 each and a left of 40 at offset 0, the centre is (15 + 3) / 2 + 40 = 49
        // characters.
        const int valuesX = ((Column(6).width + Column(7).width + Column(8).width + 3) / 2 + Column(6).left - offset) * c;
        // Once the first value column is scrolled off, the shared header takes the name of the
        // leftmost column still shown.
        const char* header = EventListString(Column(m_nFirstCol <= kEventColumnValue1 ? kEventColumnValue1 : m_nFirstCol).headerId);
        ::TextOutA(dc, valuesX, 0, header, static_cast<int>(std::strlen(header)));
    }

    const int length = m_events.GetLength();
    // Screen rows touched by the update area, less one for the header. With 16-pixel lines an area
    // from 40 to 48 gives 40 / 16 - 1 = 1 and 47 / 16 - 1 = 1, so one row is drawn. The bottom
    // edge is exclusive, hence the - 1 on it below.
    const int firstRow = std::max(0, static_cast<int>(area.top / h) - 1);
    const int lastRow = static_cast<int>((area.bottom - 1) / h) - 1;
    CTrkEvtSelection* selection = GetAppSelection();
    for (int r = firstRow; r <= lastRow; ++r)
    {
        const int n = m_nTopRow + r;
        if (n >= length)
            break;
        CStream* stream = nullptr;
        int index = 0;
        // The stream and index identify the event to the selection and lead to its track; the
        // second GetAt fetches the event itself for the cell texts.
        m_events.GetAt(n, &stream, &index);
        const CEvent event = m_events.GetAt(n);
        CTrack* track = TrackOfStream(stream);
        const int y = (r + 1) * h;
        if (selection && selection->IsEventSelected(stream, index, 0, nullptr, nullptr))
        {
            RECT mark = {0, y, MarkWidth(), y + h};
            ::FillRect(dc, &mark, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
        ::SetTextColor(dc, GetElementColor(EventKindTable[EventKindIndex(event.GetType())].colorElement));
        for (int k = m_nFirstCol; k < kEventColumnCount; ++k)
        {
            int right = 1, clip = 0;
            // A result of zero or less means that the cell is empty. The call also reports through
            // right and clip how the text is to be aligned and whether it must stay inside its
            // cell.
            const int n2 = GetEventFieldText(track, event, k, text, sizeof text, &right, &clip);
            if (n2 <= 0)
                continue;
            // Text is inset by half a character on the left. As a cell is one character wider than
            // its column, right-aligned text ends half a character before the next cell.
            const int x0 = (Column(k).left - offset) * c + c / 2;
            const int x1 = x0 + Column(k).width * c;
            if (right)
            {
                ::SetTextAlign(dc, TA_RIGHT | TA_TOP);
                ::TextOutA(dc, x1, y, text, n2);
            }
            else
            {
                ::SetTextAlign(dc, TA_LEFT | TA_TOP);
                if (clip)
                {
                    RECT box = {x0, y, x1, y + h};
                    ::ExtTextOutA(dc, x0, y, ETO_CLIPPED, &box, text, static_cast<UINT>(n2), nullptr);
                }
                else
                    ::TextOutA(dc, x0, y, text, n2);
            }
        }
    }

    // Rules: under the header and at the top of every row, and at the left
    // of each column up to the values.
    HPEN pen = ::CreatePen(PS_SOLID, 1, GetElementColor(2));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // Counting starts at the header line and not at the top of the update area, so that the rules
    // of a partial repaint fall on the same row grid as the ones already there.
    for (int y = h; y < area.bottom; y += h)
    {
        if (y < area.top)
            continue;
        ::MoveToEx(dc, area.left, y, nullptr);
        ::LineTo(dc, area.right, y);
    }
    for (int k = m_nFirstCol + 1; k <= kEventColumnValue1; ++k)
    {
        const int x = (Column(k).left - offset) * c;
        ::MoveToEx(dc, x, area.top, nullptr);
        ::LineTo(dc, x, area.bottom);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    // This must come after the background and the texts. The DC from BeginPaint is clipped to the
    // update region, so only the freshly painted part is inverted and the frame outside it stays
    // intact.
    DrawCursorFrame(dc);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(background);
    ::EndPaint(m_hwndPane, &ps);
    UpdateVScrollBar();
}

void CEventView::InvalidateRow(int row)
{
    if (row < m_nTopRow)
        return;
    RECT client = {};
    ::GetClientRect(m_hwndPane, &client);
    const int h = LineH();
    // Reaches one pixel into the next row, so that the rule below this row is redrawn as well. For
    // the top row with 16-pixel lines it spans 16 to 33.
    RECT line = {0, (row - m_nTopRow + 1) * h, client.right, (row - m_nTopRow + 2) * h + 1};
    ::InvalidateRect(m_hwndPane, &line, TRUE);
}

// A row at or above the top row invalidates the whole pane, header included; otherwise the rows
// above the given one are left alone. With updateNow the painting is done before the call returns.
void CEventView::InvalidateRowsFrom(int row, bool updateNow)
{
    RECT client = {};
    ::GetClientRect(m_hwndPane, &client);
    if (row > m_nTopRow)
        client.top = (row - m_nTopRow + 1) * LineH();
    ::InvalidateRect(m_hwndPane, &client, TRUE);
    if (updateNow)
        ::UpdateWindow(m_hwndPane);
}

void CEventView::RepaintCursorCell()
{
    const RECT cell = CellRect(m_nCurRow, m_nCurCol);
    // Two pixels more on each side take in the cursor frame and the rules around the cell.
    RECT grown = {cell.left - 2, cell.top - 2, cell.right + 2, cell.bottom + 2};
    ::InvalidateRect(m_hwndPane, &grown, TRUE);
    ::UpdateWindow(m_hwndPane);
}

// Fills the mark directly instead of invalidating, after any pending painting is finished so that
// the fill lands on current rows. The selection itself must be changed by the caller; a later
// Paint reads it from there.
void CEventView::RepaintMark(int row, bool selected)
{
    ::UpdateWindow(m_hwndPane);
    if (row < m_nTopRow)
        return;
    const int h = LineH();
    const int y = (row - m_nTopRow + 1) * h;
    // Starts one pixel down to spare the rule at the top of the row.
    RECT mark = {0, y + 1, MarkWidth(), y + h};
    HDC dc = ::GetDC(m_hwndPane);
    HBRUSH brush = selected ? static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)) : ::CreateSolidBrush(GetElementColor(0));
    ::FillRect(dc, &mark, brush);
    // The black brush is a stock object, which is not deleted; only the background brush was
    // created here.
    if (!selected)
        ::DeleteObject(brush);
    ::ReleaseDC(m_hwndPane, dc);
}

// Sets stream and index only when it returns true. On the end row it beeps and leaves both as they
// were, so callers must test the result first.
bool CEventView::CursorEvent(CStream** stream, int* index)
{
    if (m_nCurRow >= m_events.GetLength())
    {
        // The end row holds no event.
        EventListBeep();
        return false;
    }
    m_events.GetAt(m_nCurRow, stream, index);
    return true;
}

void CEventView::SetNowToCursor()
{
    const int length = m_events.GetLength();
    if (!length || !CurrentSeq)
        return;
    // On the end row the time of the last event is used, since that row has none of its own.
    const int row = m_nCurRow < length ? m_nCurRow : length - 1;
    CurrentSeq->SetNow(m_events.GetAt(row).GetTime());
}

// The parameter follows tells whether the cursor goes along with the page, thumb, top and bottom
// codes. The line codes never move it. When follows is set and there are events, Now is set to the
// cursor's event at the end.
void CEventView::ScrollRows(int code, int position, bool follows)
{
    const int length = m_events.GetLength();
    const int v = VisibleRows();
    const int largest = LargestTopRow();
    const int h = LineH();
    const int topBefore = m_nTopRow, curBefore = m_nCurRow;
    RECT rows = {};
    ::GetClientRect(m_hwndPane, &rows);
    // The header is left out of the scrolled rectangle. Line steps shift the pixels of the rows,
    // cursor frame included, and UpdateWindow paints the uncovered strip at once.
    rows.top = h;
    switch (code)
    {
    case SB_LINEUP:
        if (m_nTopRow > 0)
        {
            --m_nTopRow;
            ::ScrollWindow(m_hwndPane, 0, h, &rows, &rows);
            ::UpdateWindow(m_hwndPane);
        }
        break;
    case SB_LINEDOWN:
        if (m_nTopRow < largest)
        {
            ++m_nTopRow;
            ::ScrollWindow(m_hwndPane, 0, -h, &rows, &rows);
            ::UpdateWindow(m_hwndPane);
        }
        break;
    case SB_PAGEUP:
        if (m_nTopRow < v)
            return ScrollRows(SB_TOP, 0, follows);
        m_nTopRow -= v;
        if (follows)
            m_nCurRow = std::max(0, m_nCurRow - v);
        break;
    case SB_PAGEDOWN:
        // A page that would pass the largest top row becomes a jump to the end. With 100 events
        // and 24 visible rows the largest is 77: from top row 50 the page goes to 74, but from 60
        // it would reach 84, so SB_BOTTOM takes over.
        if (m_nTopRow + v > largest)
            return ScrollRows(SB_BOTTOM, 0, follows);
        m_nTopRow += v;
        // The cursor keeps its place on the page while its new row does not exceed the largest top
        // row, and otherwise goes to the new top row. In the same example, top 50 with the cursor
        // on 52 gives 76, but with the cursor on 60 it gives 74.
        if (follows)
            m_nCurRow = m_nCurRow + v <= largest ? m_nCurRow + v : m_nTopRow;
        break;
    case SB_THUMBPOSITION:
        // The bar's range runs up to the event count, beyond the largest top row, so the position
        // has to be limited here.
        m_nTopRow = std::max(0, std::min(position, largest));
        if (follows)
            m_nCurRow = m_nTopRow;
        UpdateVScrollBar();
        break;
    case SB_TOP:
        if (m_nTopRow > 0 || (follows && m_nCurRow > 0))
        {
            m_nTopRow = 0;
            if (follows)
                m_nCurRow = 0;
        }
        break;
    case SB_BOTTOM:
        if (m_nTopRow < largest || (follows && m_nCurRow < length))
        {
            m_nTopRow = largest;
            if (follows)
                m_nCurRow = length;
        }
        break;
    // Codes not handled, such as those sent while the thumb is still being dragged, leave before
    // the repaint and before Now is set.
    default: return;
    }
    // The line codes have already moved the pixels, so they need only the bar updated. The rest
    // repaint everything, and Paint brings the bar up to date.
    if (code != SB_LINEUP && code != SB_LINEDOWN && (m_nTopRow != topBefore || m_nCurRow != curBefore))
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    if (code == SB_LINEUP || code == SB_LINEDOWN)
        UpdateVScrollBar();
    if (follows && length)
        SetNowToCursor();
}

// Scrolls by whole columns, a page being one column too, and keeps m_nFirstCol between 0 and the
// last value column. The cursor is not moved and may end up outside the view.
void CEventView::ScrollColumns(int code)
{
    const int before = m_nFirstCol;
    switch (code)
    {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        if (m_nFirstCol > 0)
            --m_nFirstCol;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        if (m_nFirstCol < kEventColumnValue3)
            ++m_nFirstCol;
        break;
    case SB_LEFT: m_nFirstCol = 0; break;
    case SB_RIGHT: m_nFirstCol = kEventColumnValue3; break;
    default: return;
    }
    if (m_nFirstCol != before)
    {
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
        ::SetScrollPos(m_hwndHScroll, SB_CTL, m_nFirstCol, TRUE);
    }
}

// The first frame call removes the old frame and has to run before the two members change. The row
// is not checked here: callers pass 0 up to the event count, the count itself being the end row.
bool CEventView::MoveCursorTo(int row, int column)
{
    if (row == m_nCurRow && column == m_nCurCol)
        return true;
    HDC dc = ::GetDC(m_hwndPane);
    DrawCursorFrame(dc);
    m_nCurRow = row;
    m_nCurCol = column;
    DrawCursorFrame(dc);
    ::ReleaseDC(m_hwndPane, dc);
    // During playback the cursor can still change column, but it must not set Now.
    if (!Playing())
        SetNowToCursor();
    return true;
}

// Turns a client point into a cell and moves the cursor there. It returns false, leaving the
// cursor alone, for the header, for points right of the last column and for rows beyond the end
// row.
bool CEventView::MoveCursorToCell(int x, int y, RECT* cell)
{
    const int c = CharW(), h = LineH();
    const int offset = Offset();
    const int right = Column(kEventColumnValue3).left + Column(kEventColumnValue3).width + 1 - offset;
    if (x < 0 || x / c >= right || y < h)
        return false;
    // With 16-pixel lines and top row 10, y = 40 gives 2 + 10 - 1 = 11. A row equal to the event
    // count is accepted, so the end row can be clicked.
    const int row = y / h + m_nTopRow - 1;
    if (row > m_events.GetLength())
        return false;
    int column = kEventColumnValue3;
    // Takes the first column whose right edge lies beyond x. The search starts at 1 because the
    // cursor never stands in the mark column.
    for (int k = std::max(1, m_nFirstCol); k < kEventColumnCount; ++k)
        if (x / c < Column(k).left + Column(k).width - offset + 1)
        {
            column = k;
            break;
        }
    MoveCursorTo(row, column);
    if (cell)
        *cell = CellRect(row, column);
    return true;
}

void CEventView::CursorKey(int key)
{
    const int v = VisibleRows();
    // When the cursor is out of view, the key press only brings it back, near the middle, and
    // moves nothing. With 24 visible rows, row 100 gives top row 88, and row 5 gives 0.
    if (m_nCurRow < m_nTopRow || m_nCurRow > m_nTopRow + v)
    {
        m_nTopRow = m_nCurRow < v / 2 ? 0 : m_nCurRow - v / 2;
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
        return;
    }
    int row = m_nCurRow, column = m_nCurCol;
    switch (key)
    {
    case VK_LEFT:
        column = std::max(1, column - 1);
        // ScrollColumns invalidates the whole pane, so the frames that MoveCursorTo inverts at the
        // new offset are painted over by the repaint.
        if (column < m_nFirstCol)
            ScrollColumns(SB_LINELEFT);
        break;
    case VK_RIGHT:
    {
        column = std::min(int(kEventColumnValue3), column + 1);
        RECT client = {};
        ::GetClientRect(m_hwndPane, &client);
        if (Column(column).left + Column(column).width - Offset() > client.right / CharW())
            ScrollColumns(SB_LINERIGHT);
        break;
    }
    case VK_UP:
        if (row == m_nTopRow)
            ScrollRows(SB_LINEUP, 0, false);
        else
            --row;
        break;
    case VK_DOWN:
        // On the last visible row the key scrolls and the cursor stays on its event. Only when the
        // list can scroll no further does the row itself advance, as far as the end row.
        if (row >= m_nTopRow + v - 1)
        {
            const int top = m_nTopRow;
            ScrollRows(SB_LINEDOWN, 0, false);
            if (m_nTopRow == top)
                row = std::min(row + 1, m_events.GetLength());
        }
        else
            ++row;
        break;
    default: break;
    }
    row = std::max(0, std::min(row, m_events.GetLength()));
    MoveCursorTo(row, column);
}

// Moves the cursor to the event for the given time. It assigns m_nCurRow directly and does not go
// through MoveCursorTo, so following Now never sets Now in turn.
void CEventView::FollowNow(long now)
{
    const int length = m_events.GetLength();
    if (!length)
        return;
    const CEvent reference = m_events.GetAt(m_nCurRow < length ? m_nCurRow : length - 1);
    const int n = m_events.IndexForTimeGE(now);
    // A cursor whose event already has this time stays, even if n names another row; otherwise it
    // would be pulled away from its place among several events at one time. The second clause also
    // lets the cursor leave the end row when the last event is at time 0.
    const bool follows = (reference.GetTime() != now && n != m_nCurRow) ||
                         (reference.GetTime() == 0 && m_nCurRow == length);
    if (!follows)
        return;
    const int v = VisibleRows();
    const bool minimised = ::IsIconic(m_hWnd) != 0;
    const bool shown = m_nTopRow <= n && n < m_nTopRow + v;
    // With Scroll Lock on, the rows stay where they are and only the cursor moves, possibly out of
    // view. Otherwise a row out of view becomes the top row.
    if (!shown && !(::GetKeyState(VK_SCROLL) & 1))
    {
        m_nTopRow = n;
        if (!minimised)
            ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    }
    else if (!minimised)
    {
        HDC dc = ::GetDC(m_hwndPane);
        // Each frame is toggled only if its row is in view. DrawCursorFrame reads m_nCurRow, so
        // the new row is put there for the second call.
        if (m_nCurRow >= m_nTopRow && m_nCurRow < m_nTopRow + v)
            DrawCursorFrame(dc);
        const int old = m_nCurRow;
        m_nCurRow = n;
        if (n >= m_nTopRow && n < m_nTopRow + v)
            DrawCursorFrame(dc);
        m_nCurRow = old;
        ::ReleaseDC(m_hwndPane, dc);
    }
    // Reached by every path that follows, so the row is also right when the window is minimised
    // and nothing was drawn.
    m_nCurRow = n;
}

void CEventView::OnKeyDown(int key, LPARAM flags)
{
    if (g_mouseMode != kMouseNone)
        return;
    // Left and right only change the column, so they are let through during playback; the keys
    // below are ignored then.
    if (key == VK_LEFT || key == VK_RIGHT)
    {
        CursorKey(key);
        return;
    }
    if (Playing())
        return;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const int before = m_nCurRow;
    switch (key)
    {
    case VK_ADD: EditEventField('+', 0); return;
    case VK_SUBTRACT: EditEventField('-', 0); return;
    case VK_OEM_PLUS: EditEventField(VK_RETURN, '+'); return;
    case VK_OEM_MINUS: EditEventField(VK_RETURN, '-'); return;
    case VK_SPACE:
        // Bit 30 of the flags is set when the key was already down, so auto-repeat does not start
        // the sound again.
        if (shift && !(flags & (1L << 30)))
            g_auditioning = AuditionEventAtCursor(1) != 0;
        return;
    case VK_PRIOR: ScrollRows(SB_PAGEUP, 0, true); break;
    case VK_NEXT: ScrollRows(SB_PAGEDOWN, 0, true); break;
    case VK_HOME: ScrollRows(SB_TOP, 0, true); break;
    case VK_END: ScrollRows(SB_BOTTOM, 0, true); break;
    case VK_UP:
    case VK_DOWN: CursorKey(key); break;
    case VK_INSERT: InsertEventAtCursor(); return;
    case VK_DELETE: DeleteEventAtCursor(); return;
    default: return;
    }
    // With Shift held, the rows passed are added to the selection; nothing is deselected. The edit
    // keys return earlier and never come here.
    if (shift && m_nCurRow != before)
    {
        const int length = m_events.GetLength();
        if (!length)
            return;
        // The end row has no event, so both ends are limited to the last one. With 10 events,
        // going from row 7 to the end row 10 selects rows 7 to 9.
        const int a = std::min(before, length - 1), b = std::min(m_nCurRow, length - 1);
        CTrkEvtSelection* selection = GetAppSelection();
        for (int row = std::min(a, b); selection && row <= std::max(a, b); ++row)
        {
            CStream* stream = nullptr;
            int index = 0;
            m_events.GetAt(row, &stream, &index);
            if (!selection->IsEventSelected(stream, index, 0, nullptr, nullptr))
                selection->SelectEvent(stream, index);
        }
        RECT marks = {0, LineH(), MarkWidth(), 0};
        RECT client = {};
        ::GetClientRect(m_hwndPane, &client);
        marks.bottom = client.bottom;
        ::InvalidateRect(m_hwndPane, &marks, TRUE);
        NotifySelectionChanged(m_hwndPane);
    }
}

// While Shift stays down, each release of Space stops the sound and steps down, ready for the next
// press. Releasing Shift steps back up and ends the series.
void CEventView::OnKeyUp(int key)
{
    if (!g_auditioning)
        return;
    if (key == VK_SPACE)
    {
        AuditionEventAtCursor(0);
        CursorKey(VK_DOWN);
    }
    else if (key == VK_SHIFT)
    {
        CursorKey(VK_UP);
        g_auditioning = false;
    }
}

// Answers the query in OnPaneMessage about whether a typed character would begin a text entry
// here. It changes nothing and does not beep.
bool CEventView::TypingStartsTextEdit(int character)
{
    // The characters OnChar opens the editor with; of the cells, only a
    // text takes the letters that are commands elsewhere.
    if (g_mouseMode != kMouseNone || Playing() || ::GetKeyState(VK_CONTROL) < 0 || character < ' ' ||
        character == 0x7F || std::strchr(" +-=_[]", character) || m_nCurCol != kEventColumnValue1 ||
        m_nCurRow >= m_events.GetLength())
        return false;
    // The row was checked against the list above, so the event exists. What counts is its type,
    // since the first value column holds text only for the kinds listed.
    switch (m_events.GetAt(m_nCurRow).GetType())
    {
    case CEvent::Text:
    case CEvent::Lyric:
    case CEvent::MCICmd:
    case CEvent::Expression: return true;
    default: return false;
    }
}

void CEventView::OnChar(int character)
{
    if (g_mouseMode != kMouseNone)
        return;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // Ctrl+Enter arrives as character 10 and toggles the selection of the cursor's event. It is
    // handled before the playback test, so it also works while playing.
    if (character == 10)
    {
        CStream* stream = nullptr;
        int index = 0;
        if (!CursorEvent(&stream, &index))
            return;
        CTrkEvtSelection* selection = GetAppSelection();
        if (!selection)
            return;
        const bool selected = selection->IsEventSelected(stream, index, 0, nullptr, nullptr) != 0;
        if (selected)
            selection->DeselectEvent(stream, index);
        else
            selection->SelectEvent(stream, index);
        RepaintMark(m_nCurRow, !selected);
        NotifySelectionChanged(m_hwndPane);
        return;
    }
    if (Playing())
    {
        EventListBeep();
        return;
    }
    switch (character)
    {
    // These characters follow key presses that OnKeyDown has already dealt with; acting on them
    // here would do the work twice.
    case ' ':
    case '+':
    case '-':
    case '=':
    case '_': return;
    case '[':
    case ']': EditEventField(character, 0); return;
    case '\r': EditEventField(VK_RETURN, 0); return;
    case '\t': CursorKey(::GetKeyState(VK_SHIFT) < 0 ? VK_LEFT : VK_RIGHT); return;
    default: break;
    }
    // Any other printable character opens the editor and becomes its first input. The kind column
    // is the exception: there it only beeps, and Enter is needed to open the editor.
    if (!ctrl && character != 27 && character != 8 && character >= ' ' && m_nCurCol != kEventColumnKind)
    {
        EditEventField(VK_RETURN, character);
        return;
    }
    EventListBeep();
}

// The order of the tests matters: Shift selects a range wherever the click falls, then the mark
// column is tried, then a double click, and only then does the click move the cursor.
void CEventView::OnButtonDown(int x, int y, bool doubleClick, WPARAM keys)
{
    if (Playing())
    {
        EventListBeep();
        return;
    }
    const int h = LineH();
    if (y < h)
        return;
    const int length = m_events.GetLength();
    const int clicked = y / h + m_nTopRow - 1;
    CTrkEvtSelection* selection = GetAppSelection();
    if (keys & MK_SHIFT)
    {
        if (m_nCurRow >= length || clicked >= length || !selection)
        {
            EventListBeep();
            return;
        }
        // Replaces the selection by the rows between the cursor and the click. The cursor does not
        // move, so another Shift click measures from the same row.
        selection->SelectNone();
        for (int row = std::min(m_nCurRow, clicked); row <= std::max(m_nCurRow, clicked); ++row)
        {
            CStream* stream = nullptr;
            int index = 0;
            m_events.GetAt(row, &stream, &index);
            selection->SelectEvent(stream, index);
        }
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
        NotifySelectionChanged(m_hwndPane);
        return;
    }
    if (x < MarkWidth())
    {
        if (clicked >= length || !selection)
        {
            EventListBeep();
            return;
        }
        CStream* stream = nullptr;
        int index = 0;
        m_events.GetAt(clicked, &stream, &index);
        g_markSelects = !selection->IsEventSelected(stream, index, 0, nullptr, nullptr);
        if (g_markSelects)
            selection->SelectEvent(stream, index);
        else
            selection->DeselectEvent(stream, index);
        RepaintMark(clicked, g_markSelects);
        NotifySelectionChanged(m_hwndPane);
        g_anchorRow = clicked;
        g_mouseMode = kMouseMarks;
        ::SetCapture(m_hwndPane);
        return;
    }
    // The first click of the pair has already moved the cursor to this cell, so the editor opens
    // on it.
    if (doubleClick && !(keys & MK_CONTROL))
    {
        EditEventField(VK_RETURN, 0);
        return;
    }
    RECT cell = {};
    if (!MoveCursorToCell(x, y, &cell))
    {
        EventListBeep();
        return;
    }
    if (keys & MK_CONTROL)
    {
        if (AuditionEventAtCursor(1))
        {
            // Sounds until the button is released.
            MSG message;
            while (::GetAsyncKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_LBUTTON) < 0)
            {
                // Only button-up messages are taken from the queue. As the release is consumed
                // here, OnButtonUp may not see it; that does no harm, because this path sets no
                // mouse mode and takes no capture.
                if (::PeekMessageA(&message, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
                    break;
                ::WaitMessage();
            }
            AuditionEventAtCursor(0);
        }
        return;
    }
    g_mouseMode = kMouseStepValue;
    g_cellRect = cell;
    // ClipCursor works in screen coordinates, so the cell's corners are converted first. The
    // pointer stays confined until CancelMouse frees it.
    POINT corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
    ::MapWindowPoints(m_hwndPane, nullptr, corners, 2);
    RECT screen = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    ::ClipCursor(&screen);
    ::SetCapture(m_hwndPane);
    g_lastY = -1;
}

void CEventView::OnMouseMove(int x, int y, WPARAM keys)
{
    if (::GetCapture() != m_hwndPane)
        return;
    if (g_mouseMode == kMouseStepValue)
    {
        if (g_lastY < 0)
        {
            g_lastY = y;
            return;
        }
        if (y == g_lastY)
            return;
        // Holding the right button as well turns each step into the one that the bracket keys
        // give.
        const bool big = (keys & MK_RBUTTON) != 0;
        if (y < g_lastY)
            EditEventField(big ? ']' : '+', 0);
        else
            EditEventField(big ? '[' : '-', 0);
        // The pointer goes back so that the drag can go on inside the cell.
        g_lastY = y - 1;
        // The move message that SetCursorPos causes comes back with y equal to g_lastY and is
        // dropped by the test above, so it makes no step.
        POINT point = {x, g_lastY};
        ::ClientToScreen(m_hwndPane, &point);
        ::SetCursorPos(point.x, point.y);
        return;
    }
    if (g_mouseMode != kMouseMarks)
        return;
    const int h = LineH();
    RECT client = {};
    ::GetClientRect(m_hwndPane, &client);
    bool scrolled = false;
    // Outside the rows the list scrolls by one and y is brought back to the nearest visible row,
    // so the marking continues there.
    if (y < h)
    {
        ScrollRows(SB_LINEUP, 0, false);
        y = h;
        scrolled = true;
    }
    else if (y >= client.bottom)
    {
        ScrollRows(SB_LINEDOWN, 0, false);
        y = client.bottom - 1;
        scrolled = true;
    }
    const int length = m_events.GetLength();
    if (!length)
        return;
    const int target = std::max(0, std::min(y / h + m_nTopRow - 1, length - 1));
    if (target != g_anchorRow)
    {
        CTrkEvtSelection* selection = GetAppSelection();
        bool changed = false;
        const int step = target > g_anchorRow ? 1 : -1;
        // Visits each row between the last one handled and the target, so a fast drag leaves no
        // gaps: from row 5 to 9 it handles 6, 7, 8 and 9. Without a selection the loop does not
        // start.
        for (int row = g_anchorRow + step; selection; row += step)
        {
            CStream* stream = nullptr;
            int index = 0;
            m_events.GetAt(row, &stream, &index);
            const bool selected = selection->IsEventSelected(stream, index, 0, nullptr, nullptr) != 0;
            // Rows already in the wanted state are skipped, and listeners are notified once after
            // the loop, only if something changed.
            if (selected != g_markSelects)
            {
                if (g_markSelects)
                    selection->SelectEvent(stream, index);
                else
                    selection->DeselectEvent(stream, index);
                RepaintMark(row, g_markSelects);
                changed = true;
            }
            if (row == target)
                break;
        }
        if (changed)
            NotifySelectionChanged(m_hwndPane);
        g_anchorRow = target;
    }
    // Asks for further mouse moves, so that scrolling goes on while the pointer rests outside the
    // rows with the button down.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(m_hwndPane, m_hwndPane, 100);
}

// Ends any drag and does no harm when none is active. The mode is cleared last, since it tells
// whether the pointer was confined; capture is released only if this pane holds it.
void CEventView::CancelMouse()
{
    if (::GetCapture() == m_hwndPane)
        ::ReleaseCapture();
    if (g_mouseMode == kMouseStepValue)
        ::ClipCursor(nullptr);
    g_lastY = -1;
    g_mouseMode = kMouseNone;
}

void CEventView::OnButtonUp()
{
    CancelMouse();
}

LRESULT CEventView::OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message number comes from a function, so it cannot be a case label and is tested before
    // the switch.
    if (message == TypedCharQueryMessage())
        return TypingStartsTextEdit(static_cast<int>(wParam & 0xFF)) ? 1 : 0;
    switch (message)
    {
    case WM_PAINT: Paint(); return 0;
    case WM_SYSCOLORCHANGE: ::InvalidateRect(pane, nullptr, TRUE); return 0;
    case WM_CANCELMODE: CancelMouse(); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<int>(wParam), lParam); return 0;
    case WM_KEYUP: OnKeyUp(static_cast<int>(wParam)); return 0;
    case WM_CHAR: OnChar(static_cast<int>(wParam)); return 0;
    case WM_HSCROLL: ScrollColumns(LOWORD(wParam)); return 0;
    case WM_VSCROLL:
    {
        if (Playing())
        {
            EventListBeep();
            return 0;
        }
        int position = HIWORD(wParam);
        if (LOWORD(wParam) == SB_THUMBPOSITION && m_hwndVScroll)
        {
            // The 16-bit position of the message cannot name every row.
            SCROLLINFO info = {};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            if (::GetScrollInfo(m_hwndVScroll, SB_CTL, &info))
                position = info.nTrackPos;
        }
        // The scroll bar moves only the view: the cursor and Now stay, unlike with the paging
        // keys.
        ScrollRows(LOWORD(wParam), position, false);
        return 0;
    }
    case WM_MOUSEMOVE:
        // The casts to short keep the sign: with the mouse captured, coordinates left of or above
        // the pane are negative.
        OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetFocus(pane);
        OnButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                     message == WM_LBUTTONDBLCLK, wParam);
        return 0;
    case WM_LBUTTONUP: OnButtonUp(); return 0;
    case WM_UPDATEHINT: OnHint(static_cast<unsigned>(wParam), lParam); return 0;
    default: return ::DefWindowProcA(pane, message, wParam, lParam);
    }
}
