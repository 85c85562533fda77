// The track list's painting: the header strip, one row per track number,
// the rules and the inverted frame of the current cell.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/track/TrackCellText.h"
#include "src32/wnx/views/track/TrackViewIds.h"
#include "util/window/Draw3dRect.h"

namespace {

// Paints the track list and marks its cells for repainting. A paint turns the update rectangle
// into a range of rows, then draws the header strip, the cells, the rules and last the frame of
// the current cell, so that nothing is drawn over the frame. Horizontal positions count from the
// first visible column in units of TrackUnitX, and track numbers from the top visible track. The
// invalidating methods draw nothing themselves: they name a rectangle and leave the drawing to the
// next paint.
const UINT kHeaderIds[kTrackColumnCount] = {IDS_TV_COL_NUMBER, IDS_TV_COL_NAME,    IDS_TV_COL_STATUS,
                                            IDS_TV_COL_SOURCE, IDS_TV_COL_KEY,     IDS_TV_COL_VEL,
                                            IDS_TV_COL_TIME,   IDS_TV_COL_PORT,    IDS_TV_COL_CHANNEL,
                                            IDS_TV_COL_BANK,   IDS_TV_COL_PATCH,   IDS_TV_COL_VOLUME,
                                            IDS_TV_COL_PAN,    IDS_TV_COL_SIZE};

// Column headers, loaded once.
const std::string& HeaderText(int kind)
{
    // Indexed by column kind, not by position on screen, so kHeaderIds must keep the order of the
    // COL_ values. The kind is not range-checked. The reference returned stays valid for the rest
    // of the run.
    static std::string texts[kTrackColumnCount];
    static bool loaded = false;
    if (!loaded)
    {
        for (int i = 0; i < kTrackColumnCount; ++i)
            texts[i] = LoadProgramString(kHeaderIds[i]);
        loaded = true;
    }
    return texts[kind];
}

// A bitmap wider than maxWidth is squeezed horizontally rather than cut, and its height stays as
// it is. A width of 16 with maxWidth 10 is drawn 10 wide; a negative maxWidth gives 0. A null
// bitmap draws nothing.
void DrawBitmapAt(HDC dc, HBITMAP bitmap, SIZE size, int x, int y, int maxWidth)
{
    if (!bitmap)
        return;
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const int width = std::min<int>(size.cx, std::max(0, maxWidth));
    ::StretchBlt(dc, x, y, width, size.cy, memory, 0, 0, size.cx, size.cy, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

// Null means either no current song or no track under that number; callers treat both as an empty
// slot.
CTrack* TrackListPaintFindTrack(int number)
{
    CTrack* track = nullptr;
    if (CurrentSeq && CurrentSeq->GetTracks()->Lookup(number, &track))
        return track;
    return nullptr;
}

} // namespace

int CTrackView::VisibleRows()
{
    RECT client = {};
    ::GetClientRect(m_hwndTrackList, &client);
    // Counts whole rows only: a row cut off by the bottom edge is left out, and a window shorter
    // than the header gives 0. The inner max guards against division by a zero row height.
    return std::max(0L, (client.bottom - m_yRows) / std::max(1, RowHeight()));
}

// Returns 0 when an audio input records into the track, 2 when the enabled channel table sends a
// channel to it, 1 when it is merely the current track, and 3 for no source. The tests run in that
// order, so an audio route wins over the others. The input is filled only for 0 and is otherwise
// -1; with several inputs on one track the first is reported.
int CTrackView::GetRecordSource(int track, int* input)
{
    if (input)
        *input = -1;
    const int inputs = CAudChannels::GetInputCount();
    for (int i = 0; i < inputs; ++i)
        if (CAudioRecordMapper::GetDestinationTrackForInput(i) == track)
        {
            if (input)
                *input = i;
            return 0;
        }
    if (CurrentSeq && CurrentSeq->GetChan2Track()->m_bEnabled)
        for (int channel = 0; channel < 16; ++channel)
            if (CurrentSeq->GetChan2Track()->m_abTrack[channel] == track)
                return 2;
    return track == m_nCurTrack ? 1 : 3;
}

void CTrackView::PaintList(HWND pane)
{
    PAINTSTRUCT ps;
    // Must be paired with the EndPaint at the end; the loops below skip with continue and never
    // return early.
    HDC dc = BeginPaintBackground(pane, &ps);
    RECT client = {};
    ::GetClientRect(pane, &client);
    const int U = TrackUnitX();
    const int V = TrackUnitY();
    const int R = std::max(1, RowHeight());
    // Division truncates toward zero: with m_yRows 40 and R 20, a top of 30 gives -10 / 20 = 0,
    // and so does 59, while 60 gives 1. Row 0 therefore also stands for an update that starts in
    // the header.
    const int r0 = (ps.rcPaint.top - m_yRows) / R;
    const int r1 = (ps.rcPaint.bottom - m_yRows) / R;
    const int origin = m_aColumns[m_nFirstCol].m_nX;
    // Left edge of a column in pixels, 0 for the first visible one. Columns scrolled off to the
    // left come out negative.
    auto columnLeft = [&](int c) { return (m_aColumns[c].m_nX - origin) * U; };
    ::SetBkMode(dc, OPAQUE);

    // Row 0 may mean that the header was touched, so the strip is redrawn for it too. The paint
    // DC's clipping drops whatever falls outside the update area.
    if (r0 < 1)
    {
        HGDIOBJ oldFont = ::SelectObject(dc, UiFont ? UiFont : ShellUiFont());
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        RECT strip = {0, 0, client.right, 2 * V};
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &strip, "", 0, nullptr);
        for (int c = m_nFirstCol; c < kTrackColumnCount; ++c)
        {
            const int left = columnLeft(c) + 1;
            // Leaves one pixel on each side for the raised frame. With U 8, a width of 5 and the
            // column at 0, the cell runs from 1 to 47 and the frame from 0 to 48.
            const int right = left + (m_aColumns[c].m_nWidth + 1) * U - 2;
            const int kind = m_aColumns[c].m_nKind;
            RECT cell = {left, 0, right, 2 * V};
            if (kind == COL_STATUS)
                DrawBitmapAt(dc, m_hCheckBitmap, m_sizeCheck, left, 3 * V / 4, right - left);
            else
            {
                const std::string& text = HeaderText(kind);
                ::ExtTextOutA(dc, left + 1, 3 * V / 4, ETO_CLIPPED, &cell, text.c_str(),
                              static_cast<UINT>(text.size()), nullptr);
            }
            RECT frame = {left - 1, 0, right + 1, 2 * V};
            Draw3dRectOutset(dc, frame);
        }
        ::SelectObject(dc, oldFont);
    }

    HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
    const COLORREF background = GetElementColor(0);
    const COLORREF foreground = GetElementColor(1);
    CTrkEvtSelection* selection = FindAppSelection();
    // Screen row and track number advance together, and slot 255 is the last one drawn. With
    // m_nTopTrack at 250 only rows 0 to 5 get cells, however tall the window is.
    for (int row = std::max(r0, 0), t = m_nTopTrack + row; row <= r1 && t <= 255; ++row, ++t)
    {
        const int top = RowTop(t);
        const int bottom = top + R;
        const int textY = (top + bottom - m_cyText) / 2;
        CTrack* track = TrackListPaintFindTrack(t);
        // The number is painted for empty slots as well, but only while column 0 is scrolled into
        // view.
        if (m_nFirstCol == 0)
        {
            // An empty slot never shows as selected. Selection is shown by swapping the two
            // colours.
            const bool selected = track && selection && selection->CheckTrackSelected(t, 0);
            ::SetBkColor(dc, selected ? foreground : background);
            ::SetTextColor(dc, selected ? background : foreground);
            char number[8];
            // Tracks count from 0 inside and from 1 on screen: track 0 shows as 1 and track 255 as
            // 256.
            const int length = std::snprintf(number, sizeof number, "%d", t + 1);
            SIZE extent = {};
            ::GetTextExtentPoint32A(dc, number, length, &extent);
            const int edge = columnLeft(1);
            // Starts one pixel down to spare the rule at the row's top. The opaque fill of this
            // cell wipes the old number and colour, which matters because the number cells are
            // invalidated without erasing.
            RECT cell = {0, top + 1, edge, bottom};
            ::ExtTextOutA(dc, (edge - extent.cx) / 2, (top + bottom - m_cyText - 1) / 2, ETO_OPAQUE | ETO_CLIPPED,
                          &cell, number, static_cast<UINT>(length), nullptr);
        }
        // An empty slot ends here unless it is the current one, which goes on to show its record
        // source.
        if (!track && t != m_nCurTrack)
            continue;
        ::SetBkColor(dc, background);
        ::SetTextColor(dc, foreground);
        for (int c = std::max(m_nFirstCol, 1); c < kTrackColumnCount; ++c)
        {
            const int kind = m_aColumns[c].m_nKind;
            // With no track only the source column passes, so every other branch below may use the
            // track pointer unchecked.
            if (kind == COL_NUMBER || (!track && kind != COL_SOURCE))
                continue;
            const int edge = columnLeft(c);
            const int x0 = edge + U / 2;
            // Right limit for text, half a unit short of the cell's end just as x0 is half a unit
            // in from its start.
            const int x1 = x0 + m_aColumns[c].m_nWidth * U;
            RECT cell = {edge + 1, top + 1, edge + (m_aColumns[c].m_nWidth + 1) * U, bottom};
            if (kind == COL_STATUS)
            {
                // Archived takes precedence when a track is both archived and muted. Its grey
                // colours are set back after the text, since later columns draw with the same DC.
                if (track->GetIsArchived() || track->GetIsMute())
                {
                    const std::string text = LoadProgramString(track->GetIsArchived() ? IDS_TV_ARCHIVED : IDS_TV_MUTED);
                    if (track->GetIsArchived())
                    {
                        ::SetBkColor(dc, RGB(192, 192, 192));
                        ::SetTextColor(dc, RGB(0, 0, 0));
                    }
                    SIZE extent = {};
                    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
                    ::ExtTextOutA(dc, (cell.left + cell.right - extent.cx) / 2, textY, ETO_OPAQUE | ETO_CLIPPED,
                                  &cell, text.c_str(), static_cast<UINT>(text.size()), nullptr);
                    ::SetBkColor(dc, background);
                    ::SetTextColor(dc, foreground);
                }
                else
                    DrawBitmapAt(dc, m_hCheckBitmap, m_sizeCheck, edge + 1, textY,
                                 (m_aColumns[c].m_nWidth + 1) * U - 1);
                continue;
            }
            if (kind == COL_SOURCE)
            {
                int input = -1;
                const int source = GetRecordSource(t, &input);
                if (source == 3)
                    continue;
                // Sources 1 and 2 look the same on screen: the MIDI bitmap and the word MIDI.
                const bool audio = source == 0;
                const SIZE size = audio ? m_sizeAudio : m_sizeMidi;
                DrawBitmapAt(dc, audio ? m_hAudioBitmap : m_hMidiBitmap, size, x0, (top + bottom - size.cy) / 2 + 1,
                             x1 - x0);
                const char* description = audio ? CAudChannels::GetInputDescription(input) : "MIDI";
                // A std::string must not be built from a null pointer, so an input without a
                // description shows its bitmap alone.
                const std::string text = description ? description : "";
                ::SetTextColor(dc, RGB(255, 0, 0));
                ::ExtTextOutA(dc, x0 + size.cx + 2, textY, ETO_CLIPPED, &cell, text.c_str(),
                              static_cast<UINT>(text.size()), nullptr);
                ::SetTextColor(dc, foreground);
                continue;
            }
            int textX = x0;
            if (kind == COL_PORT)
            {
                // A negative port marks an audio track, here and in the alignment of the time
                // column below.
                const bool audio = track->GetPort() < 0;
                const SIZE size = audio ? m_sizeAudio : m_sizeMidi;
                DrawBitmapAt(dc, audio ? m_hAudioBitmap : m_hMidiBitmap, size, x0, (top + bottom - size.cy) / 2 + 1,
                             x1 - x0);
                textX += size.cx;
            }
            const std::string text = TrackCellText(track, kind);
            // Numbers are set flush right, except the time of an audio track, which stays at the
            // left.
            if (IsNumericColumn(kind) && !(kind == COL_TIME && track->GetPort() < 0))
            {
                SIZE extent = {};
                ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
                // Text too wide for the column starts at the left and loses its end. With x0 4 and
                // x1 44, a text 30 wide starts at 14, while one 50 wide would start at -6 and is
                // held at 4. In the port column the limit is the bitmap's right edge, so text
                // never covers it.
                textX = std::max<int>(textX, x1 - extent.cx);
            }
            ::ExtTextOutA(dc, textX, textY, ETO_CLIPPED, &cell, text.c_str(), static_cast<UINT>(text.size()),
                          nullptr);
        }
    }
    ::SelectObject(dc, oldFont);

    // Rules.
    HBRUSH rules = ::CreateSolidBrush(GetElementColor(2));
    // Goes one past r1 because the line under the last row is the top line of the next.
    for (int row = std::max(r0, 0); row <= r1 + 1; ++row)
    {
        const int y = row * R + m_yRows;
        if (y < ps.rcPaint.top - 1 || y > ps.rcPaint.bottom)
            continue;
        RECT line = {ps.rcPaint.left, y, ps.rcPaint.right, y + 1};
        ::FillRect(dc, &line, rules);
    }
    // Keeps the vertical rules out of the header, whose cells have frames of their own.
    const int ruleTop = std::max<int>(ps.rcPaint.top, m_yRows);
    for (int c = m_nFirstCol + 1; c < kTrackColumnCount; ++c)
    {
        RECT line = {columnLeft(c), ruleTop, columnLeft(c) + 1, ps.rcPaint.bottom};
        if (line.left < client.right && line.top < line.bottom)
            ::FillRect(dc, &line, rules);
    }
    ::DeleteObject(rules);
    // The painted area lost its part of the focus frame: draw that part
    // again (the paint DC is clipped to the update area).
    DrawFocusFrameOn(dc);
    ::EndPaint(pane, &ps);
}

// The frame inverts what lies beneath it, so drawing it twice at the same place removes it.
// Nothing is drawn when the current cell is scrolled off to the left, above or below.
void CTrackView::DrawFocusFrameOn(HDC dc)
{
    if (!m_hwndTrackList || m_nCurCol < m_nFirstCol || m_nCurTrack < m_nTopTrack)
        return;
    const int U = TrackUnitX();
    RECT client = {};
    ::GetClientRect(m_hwndTrackList, &client);
    const int left = (m_aColumns[m_nCurCol].m_nX - m_aColumns[m_nFirstCol].m_nX) * U;
    const int width = (m_aColumns[m_nCurCol].m_nWidth + 1) * U;
    const int top = RowTop(m_nCurTrack);
    if (top >= client.bottom)
        return;
    // The narrowed clipping keeps the frame off the header and must not outlast this call, as the
    // DC belongs to the caller.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, m_yRows, client.right, client.bottom);
    DrawXorRect(dc, left, top, width - 2, RowHeight() - 2);
    ::RestoreDC(dc, saved);
}

// Toggles the frame directly on the window, outside a paint. Call it once before the current cell
// moves and once after, or the old frame stays behind.
void CTrackView::DrawFocusFrame()
{
    if (!m_hwndTrackList)
        return;
    HDC dc = ::GetDC(m_hwndTrackList);
    DrawFocusFrameOn(dc);
    ::ReleaseDC(m_hwndTrackList, dc);
}

// Gives false and an empty rectangle when the list has no column of that kind. The rectangle is
// not cut to the window, so a scrolled-off cell can have negative edges.
bool CTrackView::GetCellRect(int kind, int track, RECT* rect)
{
    *rect = {};
    const int column = ColumnIndexOfKind(m_aColumns, kind);
    if (column < 0)
        return false;
    const int U = TrackUnitX();
    rect->left = (m_aColumns[column].m_nX - m_aColumns[m_nFirstCol].m_nX) * U;
    rect->right = rect->left + (m_aColumns[column].m_nWidth + 1) * U;
    rect->top = RowTop(track);
    // The extra pixel takes in the rule below the row.
    rect->bottom = rect->top + RowHeight() + 1;
    return true;
}

// Works on the current track only and repaints at once through UpdateWindow. The background is
// erased because most cells draw their text without filling the cell first.
void CTrackView::RedrawCell(int kind)
{
    RECT cell;
    if (!GetCellRect(kind, m_nCurTrack, &cell) || !m_hwndTrackList)
        return;
    ::InvalidateRect(m_hwndTrackList, &cell, TRUE);
    ::UpdateWindow(m_hwndTrackList);
}

// Leaves the repaint to the next paint message, and does nothing while the number column is
// scrolled away.
void CTrackView::InvalidateNumberCell(int track)
{
    RECT cell;
    if (m_nFirstCol == 0 && GetCellRect(COL_NUMBER, track, &cell))
        ::InvalidateRect(m_hwndTrackList, &cell, FALSE);
}

void CTrackView::InvalidateNumberColumn()
{
    RECT client = {};
    ::GetClientRect(m_hwndTrackList, &client);
    RECT strip = {0, 0, (m_aColumns[0].m_nWidth + 1) * TrackUnitX(), client.bottom};
    ::InvalidateRect(m_hwndTrackList, &strip, FALSE);
}
