// The track list pane "TV.2": its keys, characters, column scrolling,
// mouse (drag-select, header resize and reorder, presses that start the
// row drag, spin drags and edits), right clicks and update hints.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/loop/TypingFocus.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/views/track/SongTrackNumbers.h"
#include "src32/wnx/views/track/TrackRowNavigation.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

bool ShiftHeld()
{
    // The high bit of the state means the key is down, which makes the returned short negative.
    return ::GetKeyState(VK_SHIFT) < 0;
}

CTrack* TrackListInputFindTrack(int number)
{
    CTrack* track = nullptr;
    if (CurrentSeq && CurrentSeq->GetTracks()->Lookup(number, &track))
        return track;
    return nullptr;
}

// The record track follows the current row even when it is empty; the MIDI echo changes only if a
// track exists there.
void FollowCurrentTrack(int track)
{
    if (CTrack* current = TrackListInputFindTrack(track))
        SetMidiEchoTrack(current);
    SetRecordTrack(track);
}

// Inverting twice at the same x restores the pixels, so a drag erases its line by calling this
// again with the old position.
void InvertVerticalLine(HWND pane, int x)
{
    RECT client = {};
    ::GetClientRect(pane, &client);
    HDC dc = ::GetDC(pane);
    ::PatBlt(dc, x, 0, 1, client.bottom, DSTINVERT);
    ::ReleaseDC(pane, dc);
}

POINT PointOf(LPARAM lParam)
{
    // The casts keep the sign: while the mouse is captured, positions left of or above the pane
    // are negative.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

void CTrackView::SetCurrentCell(int x, int row)
{
    // x is in units counted from the first visible column, not in pixels.
    SetCurrentCellOfColumn(ColumnIndexAt(m_aColumns, m_nFirstCol, x), row);
}

void CTrackView::SetCurrentRow(int row)
{
    // By index, not by position: the current column may be scrolled out of
    // sight to the left, where no position in the pane names it.
    SetCurrentCellOfColumn(m_nCurCol, row);
}

// Moves the current cell, clamping the track to 0..255 and the column to the table. The focus
// frame is drawn by inversion, so it must be taken off while the old position is still in the
// members and put on again once the new one is there.
void CTrackView::SetCurrentCellOfColumn(int column, int row)
{
    // The frame is on the screen wherever the pane is painted: paint what
    // is pending first, so that inverting it again takes it away.
    ::UpdateWindow(m_hwndTrackList);
    DrawFocusFrame();
    const int old = m_nCurTrack;
    m_nCurTrack = std::max(0, std::min(255, m_nTopTrack + row));
    m_nCurCol = std::max(0, std::min(kTrackColumnCount - 1, column));
    if (m_nCurTrack != old)
    {
        FollowCurrentTrack(m_nCurTrack);
        if (!CurrentSeq || !CurrentSeq->GetChan2Track()->m_bEnabled)
        {
            // Both rows' Source cells are painted at once, before the frame goes back on; a later
            // repaint of the cell would otherwise meet a frame already drawn.
            RECT cell;
            if (GetCellRect(COL_SOURCE, old, &cell))
                ::InvalidateRect(m_hwndTrackList, &cell, TRUE);
            if (GetCellRect(COL_SOURCE, m_nCurTrack, &cell))
                ::InvalidateRect(m_hwndTrackList, &cell, TRUE);
            ::UpdateWindow(m_hwndTrackList);
        }
    }
    DrawFocusFrame();
}

// Moves the current cell for a navigation key. Rows are worked out relative to the top row, and
// both panes scroll together when the cell would leave the visible part. The first and last column
// and tracks 0 and 255 stop the movement.
void CTrackView::MoveCurrentCellByKey(int key)
{
    const int visible = VisibleRows();
    const int d = m_nCurTrack - m_nTopTrack;
    auto redrawRows = [&] {
        for (HWND pane : {m_hwndTrackList, m_hwndClips})
        {
            RECT rows = {};
            ::GetClientRect(pane, &rows);
            rows.top = m_yRows;
            ::InvalidateRect(pane, &rows, TRUE);
        }
        UpdateTrackScrollBar();
    };
    // When the current row was scrolled out of sight, the key only brings it back into view and
    // does not move it.
    if (d < 0 || d > visible)
    {
        m_nTopTrack = TopRowShowingTrack(m_nCurTrack, visible);
        redrawRows();
        return;
    }
    const int U = TrackUnitX();
    switch (key)
    {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    {
        const TrackRowKey rowKey = key == VK_PRIOR ? RowKeyPageUp
                                   : key == VK_NEXT ? RowKeyPageDown
                                   : key == VK_END  ? RowKeyEnd
                                                    : RowKeyHome;
        const TrackRows rows = MoveRowsByKey({m_nTopTrack, m_nCurTrack}, rowKey, visible);
        ::UpdateWindow(m_hwndTrackList);
        // Takes the frame off at the old position. It is not drawn again here, because the repaint
        // of the rows brings it back.
        DrawFocusFrame();
        m_nTopTrack = rows.top;
        m_nCurTrack = rows.current;
        redrawRows();
        FollowCurrentTrack(m_nCurTrack);
        return;
    }
    case VK_LEFT:
    {
        if (m_nCurCol == 0)
            return;
        const int column = m_nCurCol - 1;
        // The scroll comes before SetCurrentCell, whose x is counted from the first visible column
        // and could not name one further left.
        if (column < m_nFirstCol)
        {
            m_nFirstCol = column;
            ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
            ::SetScrollPos(m_hwndTrackList, SB_HORZ, m_nFirstCol, TRUE);
        }
        // The column's left edge as an offset leads back to the same column: edge 17 with first
        // edge 4 gives 13, and ColumnIndexAt resolves that to the column at 17.
        SetCurrentCell(m_aColumns[column].m_nX - m_aColumns[m_nFirstCol].m_nX, d);
        return;
    }
    case VK_RIGHT:
    {
        if (m_nCurCol >= kTrackColumnCount - 1)
            return;
        const int column = m_nCurCol + 1;
        RECT client = {};
        ::GetClientRect(m_hwndTrackList, &client);
        const int paneUnits = client.right / U;
        const int rightEnd = m_aColumns[column].m_nX + m_aColumns[column].m_nWidth + 1 - m_aColumns[m_nFirstCol].m_nX;
        // Scrolls one column at a time, and not past the point from which the rest of the table
        // already fits.
        if (rightEnd > paneUnits && m_nFirstCol < LastUsefulFirstColumn(m_aColumns, m_nSplitCols))
        {
            ++m_nFirstCol;
            ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
            ::SetScrollPos(m_hwndTrackList, SB_HORZ, m_nFirstCol, TRUE);
        }
        SetCurrentCell(m_aColumns[column].m_nX - m_aColumns[m_nFirstCol].m_nX, d);
        return;
    }
    case VK_UP:
        if (m_nCurTrack == 0)
            return;
        // In the top row the track number changes and the rows scroll by one, so the cell keeps
        // its place on the screen.
        if (d == 0)
        {
            // The rows scroll under the cell, which stays in the top row.
            ::UpdateWindow(m_hwndTrackList);
            DrawFocusFrame();
            m_nCurTrack -= 1;
            ScrollTracks(-1);
            ::UpdateWindow(m_hwndTrackList);
            FollowCurrentTrack(m_nCurTrack);
            return;
        }
        SetCurrentCell(m_aColumns[m_nCurCol].m_nX - m_aColumns[m_nFirstCol].m_nX, d - 1);
        return;
    case VK_DOWN:
        if (m_nCurTrack == 255)
            return;
        // From the last whole row downward the list scrolls instead of the cell.
        if (d >= visible - 1)
        {
            ::UpdateWindow(m_hwndTrackList);
            // The frame must be off before the scroll, or its inverted pixels would be moved along
            // with the rows.
            DrawFocusFrame();
            m_nCurTrack += 1;
            ScrollTracks(1);
            ::UpdateWindow(m_hwndTrackList);
            FollowCurrentTrack(m_nCurTrack);
            return;
        }
        SetCurrentCell(m_aColumns[m_nCurCol].m_nX - m_aColumns[m_nFirstCol].m_nX, d + 1);
        return;
    default: return;
    }
}

// Selects or deselects the track in a row counted from the top of the pane. With decide set, the
// new state is the opposite of this track's state and is kept in m_bSelectState; without it that
// stored state is applied, so a drag gives every row it crosses the state chosen at its start.
void CTrackView::SelectTrackRow(int row, bool decide)
{
    const int t = m_nTopTrack + row;
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection || t < 0 || t > 255)
        return;
    if (decide)
        m_bSelectState = !selection->CheckTrackSelected(t, 0);
    // Empty rows and rows already in the wanted state cause no script echo and no notification.
    if (!TrackListInputFindTrack(t) || (selection->CheckTrackSelected(t, 0) != 0) == m_bSelectState)
        return;
    RecordQslText("(TrackSelect %d %d)", m_bSelectState ? 1 : 0, t);
    selection->SelectTrack(t, m_bSelectState ? 1 : 0);
    if (m_hwndClips)
    {
        RECT rows = {0, RowTop(t), m_cxClips, RowTop(t) + RowHeight()};
        ::InvalidateRect(m_hwndClips, &rows, FALSE);
    }
    NotifySelectionChanged(m_hwnd);
    // The number column, which shows the selection, is in view only when the table is not scrolled
    // sideways.
    if (m_nFirstCol == 0)
    {
        InvalidateNumberCell(t);
        ::UpdateWindow(m_hwndTrackList);
    }
}

// Flips the view's own all-selected flag and applies it to the tracks that exist in the song. The
// flag, not the present selection, decides the direction.
void CTrackView::ToggleAllTracks()
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection || !CurrentSeq)
        return;
    m_bAllSelected = !m_bAllSelected;
    ::InvalidateRect(m_hwndClips, nullptr, FALSE);
    for (int number : SongTrackNumbers())
        selection->SelectTrack(number, m_bAllSelected);
    ::InvalidateRect(m_hwndClips, nullptr, FALSE);
    InvalidateNumberColumn();
    RecordQslText("(TrackSelect %d -1)", m_bAllSelected);
    NotifySelectionChanged(m_hwnd);
}

// A selection that holds tracks takes precedence; only without one does the key delete the current
// track.
void CTrackView::DeleteTrackKey()
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (selection && selection->HasTracks())
        DeleteSelectionNow(selection);
    else
        DeleteTrack();
}

// Abandons whichever drag is running without applying it: takes away its drawing, frees its
// bitmaps, and releases the pointer clip and the capture. Also called when no list drag is active,
// where the resets have no effect.
void CTrackView::CancelListDrag()
{
    switch (m_listDrag)
    {
    case kListDragResize:
        // Inverting the line once more removes it from the pane.
        if (m_xResizeLine >= 0)
            InvertVerticalLine(m_hwndTrackList, m_xResizeLine);
        m_xResizeLine = -1;
        break;
    case kListDragReorder:
        for (HBITMAP* bitmap : {&m_hColumnImage, &m_hColumnUnder})
            if (*bitmap)
            {
                ::DeleteObject(*bitmap);
                *bitmap = nullptr;
            }
        ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
        break;
    default: break;
    }
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED and
    // its handler would call this method again for a drag still marked as active.
    m_listDrag = kListDragNone;
    m_nDragColumn = m_nResizeColumn = -1;
    EndRowDrag();
    ::ClipCursor(nullptr);
    if (::GetCapture() == m_hwndTrackList)
        ::ReleaseCapture();
}

// Repaints as little as the hint allows: nothing for hints the list does not show, one row for a
// hint that names a track, and the whole pane for -1 or any other code.
void CTrackView::OnListHint(unsigned code, LPARAM value)
{
    switch (code)
    {
    case HINT_TEMPO:
    case HINT_METER:
    case HINT_KEY:
    case HINT_SELECTION:
    case HINT_NOW:
    case HINT_SONG_CLOSED: return;
    case HINT_TRACK_PROPS:
    case HINT_TRACK_PORT:
    case HINT_TRACK_BANK:
    case HINT_TRACK_PATCH:
    case HINT_TRACK_EVENTS:
        if (value != -1)
        {
            InvalidateTrackRow(m_hwndTrackList, static_cast<int>(value));
            return;
        }
        break;
    default: break;
    }
    ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
}

namespace {

// Copies a rectangle of the pane's screen into a new bitmap.
HBITMAP CopyPaneArea(HWND pane, int x, int y, int width, int height)
{
    HDC dc = ::GetDC(pane);
    HDC memory = ::CreateCompatibleDC(dc);
    // A size of zero would produce a monochrome bitmap, so each side is at least 1.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, std::max(1, width), std::max(1, height));
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(pane, dc);
    // The caller owns the bitmap and must delete it.
    return bitmap;
}

// Counterpart of CopyPaneArea: draws a saved bitmap back onto the screen and leaves its ownership
// with the caller.
void PutPaneArea(HWND pane, HBITMAP bitmap, int x, int y, int width, int height)
{
    HDC dc = ::GetDC(pane);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(pane, dc);
}

} // namespace

// Answers the query whether a typed character would open the editor, without changing any state.
// Its tests have to agree with what the WM_CHAR case does with the same character. Values below
// 0x20 are rejected before strchr, which would otherwise find 0 as the string's terminator.
bool CTrackView::TypingStartsCellEdit(int c) const
{
    // Control characters (the editing keys' Ctrl+letters), the characters
    // that the pane takes as keys of its own (WM_CHAR below) and a character
    // swallowed after a mnemonic open no editor; nor does one that the
    // cell's value cannot begin with.
    if (::GetCapture() || m_bSwallowChar || c < 0x20 || c == 0x7F || std::strchr(" +-=_[],", c))
        return false;
    const int kind = TrackColumnValueKind(m_aColumns[m_nCurCol].m_nKind);
    return kind >= 0 && IsCharAllowed(c, kind);
}

// Handles the pane's messages. Mouse work is a small state machine: a button press picks a mode in
// m_listDrag and takes the capture, moves act on that mode, and the release applies it. Row drags
// keep their state separately in m_nDragMode, which is looked at first. Keys move the cell or go
// to EditCurrentCell.
LRESULT CTrackView::OnListMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TypedCharQueryMessage())
        return TypingStartsCellEdit(static_cast<int>(wParam & 0xFF)) ? 1 : 0;
    const int U = TrackUnitX();
    // Used as a divisor below, so it must not be 0.
    const int R = std::max(1, RowHeight());
    RECT client = {};
    ::GetClientRect(pane, &client);
    const int origin = m_aColumns[m_nFirstCol].m_nX;
    // Right end of a column in pane pixels, its rule included: edge 17, width 2, origin 4 and U =
    // 8 give 16 * 8 = 128.
    auto rightEndPixels = [&](int c) { return (m_aColumns[c].m_nX + m_aColumns[c].m_nWidth + 1 - origin) * U; };

    switch (message)
    {
    case WM_PAINT: PaintList(pane); return 0;

    case WM_KEYDOWN:
    {
        const int key = static_cast<int>(wParam);
        // While a drag holds the mouse, Escape and Delete cancel it and all other keys are
        // dropped, so the cell cannot change under it.
        if (::GetCapture() == pane)
        {
            if (key == VK_ESCAPE || key == VK_DELETE)
                CancelListDrag();
            return 0;
        }
        const bool shift = ShiftHeld();
        switch (key)
        {
        case VK_TAB: MoveCurrentCellByKey(shift ? VK_LEFT : VK_RIGHT); return 0;
        case VK_SHIFT:
            // Bit 30 is set for auto-repeat. Only the real press may start a new round in
            // RouteByShiftClick, or holding Shift would clear the routes again and again.
            if (!(lParam & 0x40000000))
                m_bShiftStart = true;
            return 0;
        case VK_SPACE:
            if (shift)
                SelectTrackRow(m_nCurTrack - m_nTopTrack, true);
            return 0;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: MoveCurrentCellByKey(key); return 0;
        case VK_INSERT: InsertTrack(); return 0;
        case VK_DELETE: DeleteTrackKey(); return 0;
        case VK_ADD: EditCurrentCell('+', 0); return 0;
        case VK_SUBTRACT: EditCurrentCell('-', 0); return 0;
        case VK_F2: EditCurrentCell(VK_RETURN, 0); return 0;
        case VK_OEM_PLUS:
            // The editor is opened here with the character already chosen, so the WM_CHAR of the
            // same key must not open it a second time.
            m_bSwallowChar = true;
            EditCurrentCell(VK_RETURN, shift ? '+' : '=');
            return 0;
        case VK_OEM_MINUS:
            m_bSwallowChar = true;
            EditCurrentCell(VK_RETURN, shift ? '_' : '-');
            return 0;
        default:
            // A key used up as a mnemonic must not also start an edit when its character arrives.
            if (DispatchMnemonic(m_hwnd, key))
                m_bSwallowChar = true;
            return 0;
        }
    }
    case WM_KEYUP: return 0;

    case WM_CHAR:
    {
        if (::GetCapture())
            return 0;
        const int c = static_cast<int>(wParam);
        switch (c)
        {
        case '\b':
        case '\t':
        case 27:
        case ' ':
        case '+':
        case '-':
        case '=':
        case '_':
            // These characters were dealt with as key presses; they only use up the swallow flag,
            // so that it does not eat the next character.
            m_bSwallowChar = false;
            return 0;
        case '\r': EditCurrentCell(VK_RETURN, 0); return 0;
        case '[':
        case ']': EditCurrentCell(c, 0); return 0;
        case ',': SelectTrackRow(m_nCurTrack - m_nTopTrack, true); return 0;
        default:
            if (m_bSwallowChar)
            {
                m_bSwallowChar = false;
                return 0;
            }
            // EditCurrentCell would toggle the selection or the mute in these two columns, so
            // ordinary typing must not reach it.
            if (m_aColumns[m_nCurCol].m_nKind != COL_NUMBER && m_aColumns[m_nCurCol].m_nKind != COL_STATUS)
                EditCurrentCell(VK_RETURN, c);
            return 0;
        }
    }

    case WM_HSCROLL:
    {
        // The scroll position is a column index, so a line and a page both move by one column.
        const int last = LastUsefulFirstColumn(m_aColumns, m_nSplitCols);
        int first = m_nFirstCol;
        switch (LOWORD(wParam))
        {
        case SB_LINELEFT:
        case SB_PAGELEFT: first = std::max(0, first - 1); break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT: first = std::min(last, first + 1); break;
        case SB_THUMBPOSITION:
        {
            const int p = static_cast<short>(HIWORD(wParam));
            // A thumb position beyond the last useful column is ignored, not clamped.
            if (p <= last)
                first = p;
            break;
        }
        case SB_LEFT: first = 0; break;
        case SB_RIGHT: first = last; break;
        default: return 0;
        }
        if (first != m_nFirstCol)
        {
            m_nFirstCol = first;
            ::InvalidateRect(pane, nullptr, TRUE);
            ::SetScrollPos(pane, SB_HORZ, m_nFirstCol, TRUE);
        }
        return 0;
    }

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        const POINT p = PointOf(lParam);
        const int xUnits = p.x / U;
        const int tableRight = rightEndPixels(kTrackColumnCount - 1);
        if (p.y < m_yRows && message == WM_LBUTTONDOWN)
        {
            // Header: resize, reorder or toggle all.
            for (int c = std::max(m_nFirstCol, 1); c < kTrackColumnCount; ++c)
                if (std::abs(p.x - rightEndPixels(c)) <= 2)
                {
                    // A press within 2 pixels of a column's right end starts a resize; the number
                    // column is left out of the search.
                    m_listDrag = kListDragResize;
                    m_nResizeColumn = c;
                    ::SetCapture(pane);
                    ::SetCursor(m_cursors[4]);
                    m_xResizeLine = p.x;
                    InvertVerticalLine(pane, m_xResizeLine);
                    return 0;
                }
            // Both the number column and the space right of the table fall through to toggling all
            // tracks.
            const int column = p.x < tableRight ? ColumnIndexAt(m_aColumns, m_nFirstCol, xUnits) : -1;
            if (column >= 1)
            {
                m_listDrag = kListDragReorder;
                m_nDragColumn = column;
                ::SetCapture(pane);
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
                const int left = (m_aColumns[column].m_nX - origin) * U;
                // Only the part of the column inside the pane can be copied from the screen.
                m_sizeColumnImage = {std::min<LONG>((m_aColumns[column].m_nWidth + 1) * U, client.right - left),
                                     client.bottom};
                m_ptColumnImage = {left, 0};
                // Remembers where in the column it was grabbed, so the image keeps its offset from
                // the pointer.
                m_dxColumnGrab = p.x - left;
                m_hColumnImage = CopyPaneArea(pane, left, 0, m_sizeColumnImage.cx, m_sizeColumnImage.cy);
                // The second copy is the background below the image, which each move puts back
                // before the image is drawn elsewhere.
                m_hColumnUnder = CopyPaneArea(pane, left, 0, m_sizeColumnImage.cx, m_sizeColumnImage.cy);
                return 0;
            }
            ToggleAllTracks();
            return 0;
        }
        // Integer division cuts toward zero, so points up to R - 1 pixels above the first row also
        // give row 0; the tests on p.y below tell them apart.
        const int row = (p.y - m_yRows) / R;
        if (message == WM_LBUTTONDBLCLK)
        {
            // Header double clicks arrive here too, as the branch above takes single presses only.
            // With R = 20, offsets from -19 upward pass this test.
            if (p.y - m_yRows < -R + 1 || m_nTopTrack + row > 255 || row < 0)
            {
                ::MessageBeep(static_cast<UINT>(-1));
                return 0;
            }
            if (m_nFirstCol == 0 && p.x < (m_aColumns[1].m_nX - origin) * U)
            {
                ::InvalidateRect(m_hwndClips, nullptr, FALSE);
                CTrkEvtSelection* selection = GetAppSelection();
                if (selection)
                {
                    if (m_bAllSelected)
                    {
                        RecordQslText("(TrackSelect 0 -1)");
                        selection->SelectNone();
                        m_setClipTracks.RemoveAll();
                    }
                    else
                    {
                        RecordQslText("(TrackSelect 1 -1)");
                        for (int t = 0; t < 256; ++t)
                            m_setClipTracks.Include(t);
                        selection->SelectAll();
                    }
                    m_bAllSelected = !m_bAllSelected;
                    ::InvalidateRect(m_hwndClips, nullptr, FALSE);
                    InvalidateNumberColumn();
                    NotifySelectionChanged(m_hwnd);
                }
                return 0;
            }
            // A quick second Shift+click arrives as a double click; treating it as another press
            // lets the routing go on to the next input.
            if (m_aColumns[m_nCurCol].m_nKind == COL_SOURCE && ShiftHeld())
                return OnListMessage(pane, WM_LBUTTONDOWN, wParam, lParam);
            // The first press of the double click has already made this cell the current one.
            EditCurrentCell(VK_RETURN, 0);
            return 0;
        }
        if (p.y < m_yRows || row < 0 || m_nTopTrack + row > 255)
            return 0;
        if (m_nFirstCol == 0 && p.x < (m_aColumns[1].m_nX - origin) * U)
        {
            ::SetCapture(pane);
            m_listDrag = kListDragSelect;
            SelectTrackRow(row, true);
            // The drag goes on from this track; it is a track number, so it stays right when the
            // list scrolls.
            m_nLastDragSelect = m_nTopTrack + row;
            return 0;
        }
        if (p.x >= tableRight)
            return 0;
        ::SetFocus(pane);
        // Must come before the kind is read, which is that of the cell just made current.
        SetCurrentCell(xUnits, row);
        const int kind = m_aColumns[m_nCurCol].m_nKind;
        if (kind == COL_NAME)
        {
            // Tracks cannot be dragged to another row during playback.
            if (!g_bPlaying)
                ArmRowDrag(p);
        }
        else if (kind == COL_SOURCE && ShiftHeld())
            RouteByShiftClick();
        else
            StartSpinDrag(m_nCurCol);
        return 0;
    }

    case WM_MOUSEMOVE:
    {
        const POINT p = PointOf(lParam);
        if (::GetCapture() == pane && g_bPlaying)
            TransportIdle();
        if (m_nDragMode == kRowDragArmed || m_nDragMode == kRowDragging)
        {
            OnRowDragMove(p);
            return 0;
        }
        switch (m_listDrag)
        {
        case kListDragSelect:
        {
            if (!(wParam & MK_LBUTTON))
                return 0;
            int row = (p.y - m_yRows) / R;
            bool scrolled = false;
            // Beyond the top or bottom the list scrolls by one row first, and the target is then
            // taken from the new top row.
            if (p.y < m_yRows)
            {
                ScrollTracks(-1);
                row = 0;
                scrolled = true;
            }
            else if (p.y >= client.bottom)
            {
                ScrollTracks(1);
                row = std::max(0, VisibleRows() - 1);
                scrolled = true;
            }
            const int target = std::min(255, m_nTopTrack + row);
            const int step = target >= m_nLastDragSelect ? 1 : -1;
            // Visits every row between the last target and this one, as a fast move can skip
            // several. From 5 to 8 it takes 6, 7 and 8; from 8 back to 5 it takes 7, 6 and 5.
            for (int t = m_nLastDragSelect + step; target != m_nLastDragSelect && t != target + step; t += step)
                SelectTrackRow(t - m_nTopTrack, false);
            m_nLastDragSelect = target;
            if (scrolled)
            {
                ::UpdateWindow(pane);
                // Asks for further mouse moves, so that scrolling continues while the pointer
                // rests outside the rows.
                GenerateMouseMoveWhileLButtonIsDown(pane, m_hwndClips, 100);
            }
            return 0;
        }
        case kListDragResize:
        {
            // The line stops 2 units right of the column's left edge: edge 17, origin 4 and U = 8
            // give 15 * 8 = 120 pixels.
            const int minX = (m_aColumns[m_nResizeColumn].m_nX - origin + 2) * U;
            const int x = std::max(minX, std::min<int>(p.x, client.right - 1));
            InvertVerticalLine(pane, m_xResizeLine);
            m_xResizeLine = x;
            InvertVerticalLine(pane, m_xResizeLine);
            return 0;
        }
        case kListDragReorder:
        {
            // The order matters: the old background goes back first, then the one at the new place
            // is saved, then the image is drawn. Saving earlier would copy part of the image into
            // the background.
            PutPaneArea(pane, m_hColumnUnder, m_ptColumnImage.x, 0, m_sizeColumnImage.cx, m_sizeColumnImage.cy);
            m_ptColumnImage.x = p.x - m_dxColumnGrab;
            ::DeleteObject(m_hColumnUnder);
            m_hColumnUnder =
                CopyPaneArea(pane, m_ptColumnImage.x, 0, m_sizeColumnImage.cx, m_sizeColumnImage.cy);
            PutPaneArea(pane, m_hColumnImage, m_ptColumnImage.x, 0, m_sizeColumnImage.cx, m_sizeColumnImage.cy);
            return 0;
        }
        case kListDragSpin: OnSpinMove(p, wParam); return 0;
        default: break;
        }
        // Pointer shapes.
        if (p.y < m_yRows)
        {
            for (int c = std::max(m_nFirstCol, 1); c < kTrackColumnCount; ++c)
                if (std::abs(p.x - rightEndPixels(c)) <= 2)
                {
                    ::SetCursor(m_cursors[4]);
                    return 0;
                }
            // The arrow marks the one header cell that toggles all tracks on a click; the other
            // cells can be dragged.
            const bool overNumber = m_nFirstCol == 0 && p.x < (m_aColumns[1].m_nX - origin) * U;
            ::SetCursor(::LoadCursor(nullptr, overNumber ? IDC_ARROW : IDC_SIZEWE));
            return 0;
        }
        const int column = ColumnIndexAt(m_aColumns, m_nFirstCol, p.x / U);
        // ColumnIndexAt gives the last column for any x past the table, so the table's right end
        // is tested as well.
        const bool overName = m_aColumns[column].m_nKind == COL_NAME && p.x < rightEndPixels(kTrackColumnCount - 1);
        ::SetCursor(overName && m_cursors[5] ? m_cursors[5] : ::LoadCursor(nullptr, IDC_ARROW));
        return 0;
    }

    case WM_LBUTTONUP:
    {
        const POINT p = PointOf(lParam);
        if (m_nDragMode == kRowDragArmed || m_nDragMode == kRowDragging)
        {
            OnRowDragRelease(p);
            return 0;
        }
        const TrackListDrag drag = m_listDrag;
        // Reset before any ReleaseCapture below. The WM_CAPTURECHANGED it causes would otherwise
        // cancel the drag, clearing the column index and the bitmaps that are still needed here.
        m_listDrag = kListDragNone;
        if (drag == kListDragResize)
        {
            InvertVerticalLine(pane, m_xResizeLine);
            m_xResizeLine = -1;
            const int c = m_nResizeColumn;
            m_nResizeColumn = -1;
            ::ReleaseCapture();
            // The pointer is used as released, and ResizedColumnWidth applies the minimum width.
            m_aColumns[c].m_nWidth = ResizedColumnWidth(p.x / U, origin, m_aColumns[c].m_nX);
            RecomputeColumnEdges(m_aColumns);
            // A narrower table may no longer fill the pane, so the current and the saved split are
            // both limited to its new width.
            m_nSplitCols = std::min(m_nSplitCols, TrackTableWidth(m_aColumns));
            if (m_nSplitColsSaved > TrackTableWidth(m_aColumns))
                m_nSplitColsSaved = TrackTableWidth(m_aColumns);
            ::InvalidateRect(pane, nullptr, TRUE);
            Relayout();
            return 0;
        }
        if (drag == kListDragReorder)
        {
            ::ReleaseCapture();
            ::DeleteObject(m_hColumnImage);
            ::DeleteObject(m_hColumnUnder);
            m_hColumnImage = m_hColumnUnder = nullptr;
            // The drop place is the left edge of the dragged image, not the pointer: released at
            // 150 with a grab offset of 30 and U = 8, x is 15 units.
            const int x = std::max(0, static_cast<int>((p.x - m_dxColumnGrab) / U));
            const int target = ColumnIndexAt(m_aColumns, m_nFirstCol, x);
            const int from = m_nDragColumn;
            m_nDragColumn = -1;
            // Refused when the column is dropped on its own place or on position 0; the repaint
            // below then just removes the drag image.
            if (MoveTrackColumn(m_aColumns, from, target))
            {
                // The current cell stays with the column that was dragged.
                if (m_nCurCol == from)
                    m_nCurCol = target;
                ::InvalidateRect(pane, nullptr, TRUE);
                Relayout();
            }
            else
                ::InvalidateRect(pane, nullptr, TRUE);
            return 0;
        }
        if (drag == kListDragSpin || drag == kListDragSelect)
        {
            ::ClipCursor(nullptr);
            if (::GetCapture() == pane)
                ::ReleaseCapture();
        }
        return 0;
    }

    case WM_RBUTTONDOWN:
    {
        const POINT p = PointOf(lParam);
        const int row = (p.y - m_yRows) / R;
        if (::GetCapture() || p.y < m_yRows || m_nTopTrack + row > 255)
            return 0;
        // The clicked row becomes current before the menu opens, while the current column is kept.
        if (m_nTopTrack + row != m_nCurTrack)
            SetCurrentRow(row);
        POINT screen = p;
        ::ClientToScreen(pane, &screen);
        ShowContextMenu("TrackRButton", screen);
        return 0;
    }

    case WM_TIMER:
        if (wParam == kRowDragTimer)
            OnRowDragTimer();
        return 0;

    case WM_CANCELMODE: CancelListDrag(); return 0;

    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Losing it to another window in the middle
        // of a drag abandons the drag.
        if (reinterpret_cast<HWND>(lParam) != pane && m_listDrag != kListDragNone)
            CancelListDrag();
        return 0;

    case WM_UPDATEHINT: OnListHint(static_cast<unsigned>(wParam), lParam); return 0;

    default: break;
    }
    return ::DefWindowProcA(pane, message, wParam, lParam);
}

// Window procedure of the pane. Creation is handled without a view, and messages that arrive while
// no view belongs to the window get the default handling.
LRESULT TrackListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        ::SetScrollRange(window, SB_HORZ, 0, 0, FALSE);
        return 0;
    }
    CTrackView* view = CTrackView::FromPaneHandle(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    return view->OnListMessage(window, message, wParam, lParam);
}
