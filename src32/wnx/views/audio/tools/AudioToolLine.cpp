/*
 * Turns a drag inside one row into a gain ramp on its track. OnMouseDown fixes the row, its centre
 * line and the start, and takes the capture; OnMouseMove moves the end, the view's preview and the
 * line; OnMouseUp issues the command, and OnCancelMode drops the gesture through Abandon. The ends
 * are kept as samples, so they survive scrolling, and the heights as wave pane pixels. m_captured
 * marks a gesture under way and m_drawn a line on the screen. DrawLine inverts, so erasing a line
 * needs the same state that drew it.
 */
#include "src32/wnx/views/audio/tools/AudioToolLine.h"

#include <algorithm>
#include <cstdlib>

#include "audio/engine/effects/stock/AudFxStock.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/tools/CmdAudDrawVolume.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// Half a row's height in row units, which puts unity at the row's edge.
const long kUnity = kRowUnits / 2;
// Shift steps the gain by a quarter of unity.
const long kGainStep = kUnity / 4;
// A press in the headers becomes a line after this much vertical movement.
const int kHeaderSlop = 6;

} // namespace

CAudioToolLine::~CAudioToolLine()
{
    // A tool destroyed in mid-drag must not leave its preview behind in the view.
    if (m_view && m_view->m_linePreview.left >= 0)
        m_view->m_linePreview = AudioLinePreview();
    if (m_captured)
    {
        ::ClipCursor(nullptr);
        // Another window may have taken the capture since, and keeps it.
        if (::GetCapture() == m_captured)
            ::ReleaseCapture();
    }
}

HWND CAudioToolLine::Wave() const
{
    return m_view->m_wave;
}

long CAudioToolLine::GainAt(int y) const
{
    if (m_row < 0)
        return kUnity;
    const long centre = static_cast<long>(m_row) * kRowUnits + kRowUnits / 2;
    // Only the distance counts, so a line and its mirror give the same gain. In row 2 the centre
    // is at 2 * 32768 + 16384 = 81920 units; a height at 73728 is 8192 away, half of unity.
    return std::labs(centre - m_view->m_rows.PixelToUnit(y));
}

POINT CAudioToolLine::Adjust(POINT p, UINT keys) const
{
    if (!m_headerMode && m_view->m_snap.snapOn)
        p.x = m_view->m_time.UnitToPixel(m_view->SnapSample(m_view->m_time.PixelToUnit(p.x), 0));
    if (keys & MK_SHIFT)
    {
        const long centre = m_view->m_rows.PixelToUnit(m_centreY);
        long d = m_view->m_rows.PixelToUnit(p.y) - centre;
        // Rounds to the nearest step on the unsigned distance, so both sides of the centre behave
        // alike. With a step of 4096, a distance of 7000 gives 9048 / 4096 = 2 steps, that is
        // 8192.
        const long steps = (std::labs(d) + kGainStep / 2) / kGainStep;
        d = d < 0 ? -steps * kGainStep : steps * kGainStep;
        p.y = m_view->m_rows.UnitToPixel(centre + d);
    }
    return p;
}

void CAudioToolLine::OnMouseDown(HWND window, int, int x, int y, UINT keys)
{
    if (!m_view)
        return;
    if (window == m_view->m_ruler)
    {
        m_view->SetNowAtX(x);
        return;
    }
    if (window != Wave() && window != m_view->m_headers)
        return;
    POINT p = {x, y};
    const bool header = window == m_view->m_headers;
    if (header)
        ::MapWindowPoints(window, Wave(), &p, 1);
    const long unit = m_view->m_rows.PixelToUnit(p.y);
    // The negative test is needed because division truncates towards zero and would put a unit of
    // -1 in row 0.
    if (unit < 0 || unit / kRowUnits >= static_cast<long>(m_view->m_rowList.size()))
        return;
    m_headerMode = header;
    m_row = static_cast<int>(unit / kRowUnits);
    // In a much enlarged row the centre can lie far outside the pane; the clamp bounds the
    // coordinates that are mirrored about it.
    m_centreY = std::clamp(m_view->m_rows.UnitToPixel(static_cast<long>(m_row) * kRowUnits + kRowUnits / 2), -32767,
                           32767);
    // The pointer stays on its side of the centre line: the line never
    // crosses it.
    POINT centre = {0, m_centreY};
    ::ClientToScreen(Wave(), &centre);
    RECT confine = {0, 0, AudioViewLayout.screenWidth, AudioViewLayout.screenHeight};
    if (header)
    {
        RECT headers = {};
        ::GetWindowRect(window, &headers);
        // A drag from the headers also stays within their width, since only its height matters.
        confine.left = headers.left;
        confine.right = headers.right;
    }
    if (p.y < m_centreY)
        confine.bottom = centre.y;
    else
        confine.top = centre.y;
    ::ClipCursor(&confine);
    m_press = p;
    m_start = Adjust(p, keys);
    if (header)
    {
        m_startSample = 0;
        m_endSample = m_view->m_time.Extent();
    }
    else
    {
        m_startSample = m_endSample = m_view->m_time.PixelToUnit(m_start.x);
        // Taken back from the sample, so the pixel and the sample of the start agree.
        m_start.x = m_view->m_time.UnitToPixel(m_startSample);
    }
    m_end = m_start;
    // Until a move draws something the press is a mere click, which OnMouseUp cancels.
    m_drawn = false;
    m_captured = window;
    ::SetCapture(window);
}

void CAudioToolLine::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    if (!m_view || !m_captured || window != m_captured || ::GetCapture() != window)
        return;
    POINT p = {x, y};
    if (window != Wave())
        ::MapWindowPoints(window, Wave(), &p, 1);
    RECT client = {};
    ::GetClientRect(Wave(), &client);
    if (m_headerMode && !m_drawn)
    {
        // The slop counts only until the line first appears: 5 pixels do nothing, 6 start it, and
        // after that the smallest movement is followed.
        if (std::abs(p.y - m_press.y) < kHeaderSlop)
            return;
        m_start.x = 0;
        m_end.x = client.right;
    }
    long newEnd = m_endSample;
    bool scrolled = false;
    POINT adjusted = p;
    if (!m_headerMode)
    {
        // The line comes off before the scroll, because scrolling can change both the pixels and
        // the time scale, and inverting at the new place would not erase the old line.
        if (m_drawn)
            DrawLine();
        scrolled = m_view->AutoScrollPoint(&p);
        adjusted = Adjust(p, keys);
        newEnd = m_view->m_time.PixelToUnit(adjusted.x);
        // Back on the screen at its scrolled place, so the early return below leaves a visible
        // line.
        if (m_drawn)
            DrawLine();
    }
    const int newY = m_headerMode ? p.y : adjusted.y;
    if (m_drawn && newEnd == m_endSample && newY == m_end.y)
        return;
    if (m_drawn)
        DrawLine();
    // Taken before m_endSample changes, so it covers the old end and the new one. With a start at
    // 1000, going back from 9000 to 5000 repaints 1000 to 9000.
    const RECT repaint = RepaintRect(newEnd);
    if (m_headerMode)
    {
        m_start.y = m_end.y = p.y;
    }
    else
    {
        m_end = adjusted;
        m_endSample = newEnd;
        // A line without width has no slope, so its start moves with the pointer: moving straight
        // up or down after the press still chooses the start gain.
        if (m_endSample == m_startSample)
            m_start.y = adjusted.y;
    }
    // The preview must be set before UpdateWindow paints with it, and the line comes last, over
    // the fresh pixels. Painting over an inverted line would make the next DrawLine add a line
    // instead of erasing one.
    SetPreview();
    ::InvalidateRect(Wave(), &repaint, FALSE);
    ::UpdateWindow(Wave());
    DrawLine();
    m_drawn = true;
    // Asks for further moves, so that scrolling can go on while the pointer rests.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

void CAudioToolLine::OnMouseUp(HWND window, int, int, UINT)
{
    if (!m_view || !m_captured || window != m_captured || ::GetCapture() != window)
        return;
    if (!m_drawn)
    {
        OnCancelMode(window);
        return;
    }
    // Cleared first, because ReleaseCapture notifies the window at once and whatever that reaches
    // should find the gesture over.
    m_captured = nullptr;
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    DrawLine();
    const RECT repaint = RepaintRect(m_endSample);
    long startGain = GainAt(m_start.y), endGain = GainAt(m_end.y);
    long from = m_startSample, thru = m_endSample;
    // A line drawn leftwards is turned round together with its gains: from 8000 at gain 4096 to
    // 2000 at 16384 becomes 2000 at 16384 to 8000 at 4096.
    if (!m_headerMode && thru < from)
    {
        std::swap(from, thru);
        std::swap(startGain, endGain);
    }
    const CAudViewTrk& row = m_view->m_rowList[static_cast<size_t>(m_row)];
    m_drawn = false;
    ClearPreview();
    if (from < thru && CurrentSeq && row.track)
    {
        // A selection over the row's track alone, all of its clips in the
        // range.
        CTrkEvtSelection selection(CurrentSeq, row.track);
        selection.SelectTrack(row.number, 1);
        selection.SetSampleRange(from, thru);
        const AudFadeParams ramp[2] = {{1, startGain, endGain, kUnity}, {0, 0, 0, 0}};
        CCmdAudDrawVolume* command = new CCmdAudDrawVolume(ramp);
        // The command reaches the undo history only when Prompt accepts it. If either step
        // refuses, it still belongs to this method and is deleted here.
        if (!command->Prompt(&selection) || !AddUndoAction(command))
        {
            delete command;
            // The unchanged audio shows again in place of the preview.
            RECT band = {};
            ::GetClientRect(Wave(), &band);
            band.top = repaint.top;
            band.bottom = repaint.bottom;
            ::InvalidateRect(Wave(), &band, FALSE);
        }
    }
    else
    {
        ::InvalidateRect(Wave(), &repaint, FALSE);
    }
}

void CAudioToolLine::OnCancelMode(HWND window)
{
    // A null window cancels the drag whichever pane holds it; a cancel meant for another window is
    // ignored.
    if (!m_view || !m_captured || (window && window != m_captured))
        return;
    Abandon(true);
}

void CAudioToolLine::Abandon(bool repaint)
{
    const HWND captured = m_captured;
    m_captured = nullptr;
    if (::GetCapture() == captured)
        ::ReleaseCapture();
    ::ClipCursor(nullptr);
    if (m_drawn)
    {
        // Erases the line while the row, the ends and the heights are still those it was drawn
        // with.
        DrawLine();
        const RECT r = RepaintRect(m_endSample);
        ClearPreview();
        if (repaint)
            ::InvalidateRect(Wave(), &r, FALSE);
    }
    m_drawn = false;
}

void CAudioToolLine::OnKey(HWND window, int key, bool down, int repeat, int keyData)
{
    if (key == VK_SHIFT && m_drawn && m_captured)
    {
        // Bits 14 (was down) and 15 (going up) of the key data are equal
        // on a real press or release, unequal on an auto-repeat.
        const bool real = ((keyData >> 14) & 1) == ((keyData >> 15) & 1);
        if (!real)
            return;
        POINT p = {};
        ::GetCursorPos(&p);
        ::ScreenToClient(m_captured, &p);
        // Shift changes the snapped height without any mouse movement, so a move is replayed at
        // the pointer's position, with the Shift flag taken from this key event.
        OnMouseMove(m_captured, p.x, p.y, MK_LBUTTON | (down ? MK_SHIFT : 0));
        return;
    }
    CAudioTool::OnKey(window, key, down, repeat, keyData);
}

void CAudioToolLine::DrawLine() const
{
    RECT client = {};
    ::GetClientRect(Wave(), &client);
    const long first = m_view->m_time.PixelToUnit(0);
    const long last = m_view->m_time.PixelToUnit(client.right);
    if (last <= first)
        return;
    long s0 = m_startSample, s1 = m_endSample;
    // Wide integers, because a height difference times a distance in samples can pass 32 bits: 500
    // pixels by 10000000 samples is 5000000000.
    long long y0 = m_start.y, y1 = m_end.y;
    if (s1 < s0)
    {
        std::swap(s0, s1);
        std::swap(y0, y1);
    }
    if (s1 < first || s0 > last)
        return;
    // Each end outside the pane moves along the segment to its edge.
    const long long span = static_cast<long long>(s1) - s0;
    long long c0 = y0, c1 = y1;
    // For a line from sample 0 at height 100 to sample 1000 at height 300, a pane beginning at
    // sample 250 cuts it at 100 + 200 * 250 / 1000 = 150.
    if (s0 < first && span > 0)
        c0 = y0 + (y1 - y0) * (static_cast<long long>(first) - s0) / span;
    if (s1 > last && span > 0)
        c1 = y0 + (y1 - y0) * (static_cast<long long>(last) - s0) / span;
    // Clamped only now, since both cuts above measure from the line's true left end.
    s0 = std::max(s0, first);
    s1 = std::min(s1, last);
    const int x0 = m_view->m_time.UnitToPixel(s0), x1 = m_view->m_time.UnitToPixel(s1);
    HDC dc = ::GetDC(Wave());
    if (!dc)
        return;
    // Xor with white inverts, so the same strokes draw and erase. The second stroke mirrors the
    // first: about a centre at 200, height 150 becomes 250.
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    ::SetROP2(dc, R2_XORPEN);
    ::MoveToEx(dc, x0, static_cast<int>(c0), nullptr);
    ::LineTo(dc, x1, static_cast<int>(c1));
    ::MoveToEx(dc, x0, static_cast<int>(2LL * m_centreY - c0), nullptr);
    ::LineTo(dc, x1, static_cast<int>(2LL * m_centreY - c1));
    ::SetROP2(dc, R2_COPYPEN);
    ::SelectObject(dc, oldPen);
    ::ReleaseDC(Wave(), dc);
}

RECT CAudioToolLine::RepaintRect(long newestEnd) const
{
    RECT r = {};
    ::GetClientRect(Wave(), &r);
    // A line from the headers covers the whole track, so the full width of the pane stays in the
    // rectangle.
    if (!m_headerMode)
    {
        const long lo = std::min({m_startSample, m_endSample, newestEnd});
        const long hi = std::max({m_startSample, m_endSample, newestEnd});
        const int left = m_view->m_time.UnitToPixel(lo) - 2;
        const int right = m_view->m_time.UnitToPixel(hi) + 2;
        r.left = left < 3 ? 0 : left;
        // A right end at or before pixel 0 keeps the full width instead of turning the rectangle
        // inside out; one beyond the pane stays at its edge.
        if (right > 0 && right < r.right)
            r.right = right;
    }
    r.top = m_view->m_rows.UnitToPixel(static_cast<long>(m_row) * kRowUnits);
    r.bottom = m_view->m_rows.UnitToPixel(static_cast<long>(m_row + 1) * kRowUnits);
    return r;
}

void CAudioToolLine::SetPreview()
{
    // The preview runs from left to right whichever way the line was drawn. A left gain of 16384
    // and a right gain of 4096 give a gainDelta of -12288.
    const bool forward = m_startSample <= m_endSample;
    AudioLinePreview& preview = m_view->m_linePreview;
    preview.row = m_row;
    preview.left = forward ? m_startSample : m_endSample;
    preview.right = forward ? m_endSample : m_startSample;
    preview.gainLeft = GainAt(forward ? m_start.y : m_end.y);
    preview.gainDelta = GainAt(forward ? m_end.y : m_start.y) - preview.gainLeft;
}

void CAudioToolLine::ClearPreview()
{
    m_view->m_linePreview = AudioLinePreview();
}
