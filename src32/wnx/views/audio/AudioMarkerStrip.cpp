// The marker strip at the top of the audio view's ruler, in samples: a
// press between flags selects the span between their markers, dragging a
// flag moves its marker to the snapped tick of the drop sample (Ctrl
// copies it), Ctrl+click on an empty place adds a marker, the right button
// edits the marker of a flag and Delete removes the marker under the
// pointer. During a drag a line down the ruler and the wave pane shows
// where the marker will land.
#include <algorithm>
#include <cstdlib>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/tools/AudioTool.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"

namespace {

// A press must move this far before it becomes a drag.
const int kDragSlop = 3;

} // namespace

long CAudioView::TickAtX(int x) const
{
    if (!CurrentSeq)
        return 0;
    return CurrentSeq->GetTempoMap()->Sample2Tick(m_time.PixelToUnit(x), m_sampleRate);
}

long CAudioView::LastTickAtX(int x) const
{
    if (!CurrentSeq)
        return 0;
    const long last = std::max(m_time.PixelToUnit(x), m_time.PixelToUnit(x + 1) - 1);
    return CurrentSeq->GetTempoMap()->Sample2Tick(last, m_sampleRate);
}

bool CAudioView::MarkerHitTest(int x, int y) const
{
    if (y > AudioViewLayout.stripHeight || !CurrentSeq)
        return false;
    const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
    if (markers.GetLength() == 0)
        return false;
    // The flag and name lie up to two character widths right of the line.
    // A pixel spans many ticks: the marker's line is drawn in the pixel
    // whose samples hold the marker, so the pixel's last tick is compared.
    const int charWidth = AveCharWidth > 0 ? AveCharWidth : 7;
    const long t1 = LastTickAtX(x);
    const long t2 = LastTickAtX(x + 2 * charWidth);
    for (int i = 0; i < markers.GetLength(); ++i)
    {
        const long m = markers.GetTickTime(markers.GetAt(i));
        if (m > t1)
            break;
        if (t1 - (t2 - t1) <= m)
            return true;
    }
    return false;
}

int CAudioView::AddMarkerAt(long tick)
{
    return AddMarkerLike(tick, m_markerIndex);
}

int CAudioView::MoveMarkerTo(long tick)
{
    return MoveMarkerAt(m_markerIndex, tick);
}

int CAudioView::DeleteMarkerAt(int index)
{
    return RemoveMarkerAt(index);
}

void CAudioView::DrawMarkerDropLine(int x)
{
    const int snapped = m_time.UnitToPixel(SnapSample(m_time.PixelToUnit(x), 0));
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return;
    const int oldRop = ::SetROP2(dc, R2_NOT);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, snapped + m.headerWidth, 2 * m.buttonTop + m.buttonHeight, nullptr);
    ::LineTo(dc, snapped + m.headerWidth, client.bottom - m.scrollHeight);
    ::SelectObject(dc, oldPen);
    ::SetROP2(dc, oldRop);
    ::ReleaseDC(m_hWnd, dc);
}

void CAudioView::SetMarkerGestureCursor(bool copy) const
{
    ShowNamedCursor(copy || m_markerIndex < 0 ? "MARKERCOPY" : "MARKERDRAG");
}

void CAudioView::MarkerStripPress(HWND ruler, int x, int y, UINT keys)
{
    if (!CurrentSeq)
        return;
    const bool copy = (keys & MK_CONTROL) != 0;
    const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
    const long t = TickAtX(x);
    if (MarkerHitTest(x, y))
        m_markerIndex = markers.IndexForTime(LastTickAtX(x));
    else if (copy)
        m_markerIndex = -1;
    else
    {
        // A press between flags selects the span up to the next marker.
        m_markerIndex = -1;
        const int e = markers.IndexForTime(t);
        if (e >= markers.GetLength())
        {
            ::MessageBeep(0);
            return;
        }
        long from = markers.GetTickTime(markers.GetAt(e));
        long thru = e + 1 < markers.GetLength() ? markers.GetTickTime(markers.GetAt(e + 1)) : CurrentSeq->GetEndTime();
        if (e == 0 && t < from)
        {
            thru = from;
            from = CurrentSeq->GetTempoMap()->Sample2Tick(m_time.Origin(), m_sampleRate);
        }
        if (CTrkEvtSelection* selection = GetSelection())
        {
            selection->SetTickRange(from, std::max(from, thru - 1));
            ::InvalidateRect(ruler, nullptr, TRUE);
            NotifySelectionChanged(ruler);
        }
        return;
    }
    m_markerStripState = 1;
    ::SetCapture(ruler);
    ::SetFocus(ruler);
    m_markerPressX = m_markerDropX = x;
    SetMarkerGestureCursor(copy);
    ::UpdateWindow(ruler);
}

void CAudioView::MarkerStripDrag(HWND, int x, UINT keys)
{
    if (m_markerStripState == 1)
    {
        SetMarkerGestureCursor((keys & MK_CONTROL) != 0);
        if (std::abs(x - m_markerPressX) < kDragSlop)
            return;
        m_markerStripState = 2;
    }
    else
    {
        DrawMarkerDropLine(m_markerDropX);
    }
    POINT p = {x, AudioViewLayout.stripHeight};
    if (AutoScrollPoint(&p))
        ::UpdateWindow(m_hWnd);
    m_markerDropX = p.x;
    DrawMarkerDropLine(m_markerDropX);
}

void CAudioView::MarkerStripRelease(HWND ruler, int x, UINT keys)
{
    if (m_markerStripState == 0 || ::GetCapture() != ruler)
        return;
    const bool copy = (keys & MK_CONTROL) != 0;
    const int state = m_markerStripState;
    // Idle before the capture goes, so that the capture change finds no
    // gesture to cancel.
    m_markerStripState = 0;
    if (state == 1)
    {
        ::ReleaseCapture();
        // A plain press on a flag changes nothing.
        if (copy || m_markerIndex < 0)
            AddMarkerAt(SnapSampleToTick(m_time.PixelToUnit(m_markerPressX), 0));
    }
    else
    {
        DrawMarkerDropLine(m_markerDropX);
        ::ReleaseCapture();
        const long t = SnapSampleToTick(m_time.PixelToUnit(std::max(x, 0)), 0);
        if (copy || m_markerIndex < 0)
            AddMarkerAt(t);
        else
            MoveMarkerTo(t);
    }
    m_markerIndex = -1;
    ::SetFocus(m_hWnd);
}

bool CAudioView::CancelMarkerStrip(HWND ruler)
{
    if (m_markerStripState == 0)
        return false;
    if (::GetCapture() == ruler)
    {
        if (m_markerStripState == 2)
            DrawMarkerDropLine(m_markerDropX);
        m_markerStripState = 0;
        ::ReleaseCapture();
    }
    m_markerStripState = 0;
    m_markerIndex = -1;
    ShowNamedCursor("TABLETOP");
    return true;
}

void CAudioView::OnRulerCaptureChanged(HWND ruler)
{
    if (m_currentTool)
        m_currentTool->OnCaptureLost(ruler);
    if (m_markerStripState == 0)
        return;
    // The release and the cancel go idle before they let the capture go:
    // this is a capture taken elsewhere, and the gesture ends unchanged.
    if (m_markerStripState == 2)
        DrawMarkerDropLine(m_markerDropX);
    m_markerStripState = 0;
    m_markerIndex = -1;
}

void CAudioView::OnRulerRightButtonDown(HWND ruler, int x, int y)
{
    if (::GetCapture() || y > AudioViewLayout.stripHeight || !CurrentSeq)
        return;
    if (!MarkerHitTest(x, y))
    {
        ::MessageBeep(0);
        return;
    }
    const int i = CurrentSeq->GetMarkerMap()->IndexForTime(LastTickAtX(x));
    if (i < CurrentSeq->GetMarkerMap()->GetLength())
        EditMarkerAt(i);
    ::InvalidateRect(ruler, nullptr, TRUE);
}

void CAudioView::OnRulerKey(HWND ruler, int key, bool down)
{
    if (key == VK_CONTROL)
    {
        if (m_markerStripState == 1 || (m_markerStripState == 2 && ::GetCapture()))
            SetMarkerGestureCursor(down);
        return;
    }
    if (key == VK_ESCAPE && down)
    {
        OnWaveCancelMode(ruler);
        return;
    }
    if (key == VK_DELETE && down)
    {
        if (CurrentSeq)
        {
            POINT p = {};
            ::GetCursorPos(&p);
            ::ScreenToClient(ruler, &p);
            if (MarkerHitTest(p.x, p.y))
                DeleteMarkerAt(CurrentSeq->GetMarkerMap()->IndexForTime(LastTickAtX(p.x)));
        }
        OnWaveCancelMode(ruler);
    }
}
