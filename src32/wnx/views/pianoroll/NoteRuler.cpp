// The piano roll's time ruler and marker strip ("NV.3"): the position
// read-outs in its top strip, the marker flags, the measure numbers and
// the selection band. A click along its bottom sets Now on the view's grid,
// a drag there selects the span (Thru one tick before its end), and Shift
// or Ctrl extend the selection; the marker strip's gestures are in
// NoteMarkerStrip.cpp.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/pianoroll/NoteViewIds.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/Draw3dRect.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

const int kNoteRulerMarkersElement = 19;

// The last read-out any piano roll showed; a read-out of the same time and
// key is not drawn again.
long g_lastReadoutTick = -1;
int g_lastReadoutKey = -2;

void invertBand(CNoteView* view, HWND window, HDC dc, long from, long thru);

// The status bar says that the ruler selects events of every kind, not
// just the notes and values the view shows.
void showSelectsAllKinds()
{
    if (const char* text = LoadStringPtr(NoteViewResources(), IDS_GRID_RULER_SELECTS_ALL))
        MsgLine("%s", text);
}

void rulerLine(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// The time zoom, right-aligned at the top right of the read-out strip.
void drawZoomLabel(HDC dc, const RECT& client, int zoom)
{
    const int W = std::max(AveCharWidth, 1), H = std::max(LineHeight, 8);
    const char* format = LoadStringPtr(NoteViewResources(), IDS_NV_ZOOM_LABEL);
    char label[32];
    std::snprintf(label, sizeof label, format && *format ? format : "x=%d%% ", zoom);
    RECT r = {client.right - 8 * W, 0, client.right, H};
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(dc, label, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

} // namespace

void CNoteView::ShowNoteReadout(long tick, int key, bool force)
{
    if (tick < 0)
        tick = 0;
    if (!force && tick == g_lastReadoutTick && key == g_lastReadoutKey)
        return;
    g_lastReadoutTick = tick;
    g_lastReadoutKey = key;
    if (!m_hwndRuler || !CurrentSeq)
        return;
    // The time in the program's time format, then the key's name and number.
    char time[ValueTextSize] = "";
    FormatValue(&tick, Time, time, 0, sizeof time);
    char text[128];
    if (key < 0)
        std::snprintf(text, sizeof text, "%s", time);
    else
    {
        char name[64];
        GetKeyName(key, name, sizeof name, tick);
        std::snprintf(text, sizeof text, "%s   %s (%d)", time, name, key);
    }
    drawReadout(text, 59);
}

void CNoteView::ShowDurationReadout(bool show, unsigned duration)
{
    if (!m_hwndRuler)
        return;
    char text[ValueTextSize] = "";
    if (show)
    {
        const uint16_t ticks = static_cast<uint16_t>(duration);
        FormatValue(&ticks, Duration16, text, 0, sizeof text);
    }
    drawReadout(text, 59, 45);
}

void CNoteView::drawReadout(const char* text, int rightChars, int leftChars)
{
    const int W = std::max(AveCharWidth, 1), H = std::max(LineHeight, 8);
    if (HDC dc = ::GetDC(m_hwndRuler))
    {
        HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        RECT r = {W * leftChars, 0, W * rightChars, H};
        ::ExtTextOutA(dc, r.left, 0, ETO_OPAQUE | ETO_CLIPPED, &r, text, static_cast<UINT>(std::strlen(text)),
                      nullptr);
        if (oldFont)
            ::SelectObject(dc, oldFont);
        ::ReleaseDC(m_hwndRuler, dc);
    }
}

void CNoteView::PaintRuler(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    const int W = std::max(AveCharWidth, 1), H = std::max(LineHeight, 8);
    const int Hr = client.bottom;
    const long right = XToTick(client.right);
    // An etched line over the marker strip.
    const int y0 = H * 5 / 4 - 2;
    HPEN shadow = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldPen = ::SelectObject(dc, shadow);
    rulerLine(dc, 0, y0, client.right, y0);
    ::SelectObject(dc, highlight);
    rulerLine(dc, 0, y0 + 1, client.right, y0 + 1);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(shadow);
    ::DeleteObject(highlight);
    HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
    if (CurrentSeq)
    {
        const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
        const int yF = Hr - 2 * H - 1;
        const RECT flags = {0, yF, client.right, Hr};
        RECT meets;
        if (markers.GetLength() > 0 && ::IntersectRect(&meets, &flags, &ps.rcPaint))
        {
            const COLORREF colour = GetElementColor(kNoteRulerMarkersElement);
            ::SetTextColor(dc, colour);
            // From the marker at or before the left edge, whose name may
            // reach into view.
            for (int i = markers.IndexForTime(m_tickLeft); i < markers.GetLength(); ++i)
            {
                const CMarker& marker = markers.GetAt(i);
                const long time = markers.GetTickTime(marker);
                if (time > right)
                    break;
                const int x1 = TickToX(time) + 1;
                ::SetBkColor(dc, colour);
                const RECT flag = {x1, yF, x1 + W, yF + H / 2};
                ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &flag, "", 0, nullptr);
                const char* name = marker.GetName() ? marker.GetName() : "";
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                ::ExtTextOutA(dc, x1 + W * 5 / 4, yF - H / 5, ETO_OPAQUE, nullptr, name,
                              static_cast<UINT>(std::strlen(name)), nullptr);
                ::SetBkColor(dc, colour);
                const RECT pole = {x1, yF, x1 + 1, Hr};
                ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &pole, "", 0, nullptr);
            }
        }
        // The measure row: each measure in view a raised cell with its
        // number in the middle.
        const int rowTop = Hr - H / 4 - H, rowBottom = Hr - H / 4;
        const RECT row = {0, rowTop, client.right, rowBottom};
        if (::IntersectRect(&meets, &row, &ps.rcPaint))
        {
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            const CMeterMap& meters = *CurrentSeq->GetMeterMap();
            for (long t = meters.Mbt2Tick(meters.Tick2Meas(m_tickLeft), 1, 0); t < right;)
            {
                const long next = meters.TickNextMeas(t);
                RECT cell = {TickToX(t) + 1, rowTop, TickToX(next) + 1, rowBottom};
                char label[16];
                std::snprintf(label, sizeof label, "%d", meters.Tick2Meas(t));
                ::DrawTextA(dc, label, -1, &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
                Draw3dRectOutset(dc, cell);
                if (next <= t)
                    break;
                t = next;
            }
        }
    }
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    rulerLine(dc, 0, 0, 0, Hr);
    drawZoomLabel(dc, client, m_nZoomTime);
    if (CTrkEvtSelection* selection = GetAppSelection())
    {
        m_tickSelFrom = selection->GetFrom();
        m_tickSelThru = selection->GetThru();
        invertBand(this, window, dc, m_tickSelFrom, m_tickSelThru);
    }
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::EndPaint(window, &ps);
    ShowNoteReadout(m_tickNow, -1, true);
}

namespace {

long snappedTick(CNoteView* view, int x)
{
    return view->m_snap.SnapToGrid(view->XToTick(std::max(x, 0)), CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr);
}

void invertBand(CNoteView* view, HWND window, HDC dc, long from, long thru)
{
    RECT client;
    ::GetClientRect(window, &client);
    const int H = std::max(LineHeight, 8);
    RECT band = {std::max<int>(client.left, view->TickToX(from) + 1), client.bottom - H - 2,
                 std::min<int>(client.right, view->TickToX(thru) + 1), client.bottom - 1};
    if (band.left < band.right)
        ::InvertRect(dc, &band);
}

// The selection becomes from..thru over the view's track, as one change
// every view hears of.
void selectRange(CNoteView* view, long from, long thru)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    view->RedrawSelectedNotes();
    selection->SelectNone();
    selection->SelectTrack(view->m_nTrack, 1);
    selection->SetTickRange(from, thru);
    view->RedrawSelectedNotes();
    NotifySelectionChanged(view->GetHwnd());
}

} // namespace

void CNoteView::RedrawSelectionBand(HWND window)
{
    if (HDC dc = ::GetDC(window))
    {
        invertBand(this, window, dc, m_tickSelFrom, m_tickSelThru);
        ::ReleaseDC(window, dc);
    }
}

void CNoteView::OnRulerLButtonDown(HWND window, int x, int y, UINT keys)
{
    if (IsInMarkerStrip(y) && !::GetCapture())
    {
        OnMarkerStripLButtonDown(window, x, y, keys);
        return;
    }
    m_xRulerDown = x;
    m_yRulerDown = y;
    RECT client;
    ::GetClientRect(window, &client);
    const int H = std::max(LineHeight, 8);
    // Only the selection zone along the bottom sets Now or selects time.
    if (y < client.bottom - H - 1 || !CurrentSeq)
        return;
    const long t = snappedTick(this, x);
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    m_tickSelFrom = selection->GetFrom();
    m_tickSelThru = selection->GetThru();
    if (keys & (MK_CONTROL | MK_SHIFT))
    {
        const long oldThru = m_tickSelThru;
        const long lo = std::min(m_tickSelFrom, m_tickSelThru), hi = std::max(m_tickSelFrom, m_tickSelThru);
        RedrawSelectionBand(window);
        long from, thru;
        if (lo < t && t < hi)
        {
            // The nearer end moves to the click.
            if (hi - t > t - lo)
            {
                from = t;
                thru = hi;
            }
            else
            {
                from = lo;
                thru = t;
            }
        }
        else
        {
            from = std::min(lo, t);
            thru = std::max(hi, t);
        }
        if (thru != oldThru && from < thru)
            --thru;
        m_tickSelFrom = from;
        m_tickSelThru = thru;
        RedrawSelectionBand(window);
        selectRange(this, from, thru);
        ::UpdateWindow(window);
        ShowNoteReadout(t, -1, true);
        showSelectsAllKinds();
        return;
    }
    ::SetCapture(window);
    m_bRulerClickPending = 1;
    m_bRulerSelecting = 1;
    // The pointer stays in the ruler's strip across the whole screen until
    // the release, so that the drag can scroll the view both ways.
    RECT screen;
    ::GetWindowRect(window, &screen);
    const RECT strip = {0, screen.bottom - H, ::GetSystemMetrics(SM_CXSCREEN), screen.bottom};
    ::ClipCursor(&strip);
}

void CNoteView::OnRulerMouseMove(HWND window, int x, int y, UINT keys)
{
    ShowNoteReadout(snappedTick(this, x), -1, false);
    if (OnMarkerStripMouseMove(window, x, y, keys))
        return;
    if (::GetCapture() != window)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    int scrolled = 0;
    if (x < 0)
    {
        x = 0;
        scrolled = OnHScroll(SB_LINELEFT, 0);
    }
    else if (x >= client.right)
    {
        x = client.right - 1;
        scrolled = OnHScroll(SB_LINERIGHT, 0);
    }
    if (scrolled)
        ::UpdateWindow(window);
    if (m_bRulerClickPending)
    {
        if (!scrolled && std::abs(m_xRulerDown - x) < 3)
            return;
        RedrawSelectionBand(window);
        const long anchor = snappedTick(this, m_xRulerDown);
        m_tickRulerLast = m_tickRulerAnchor = m_tickSelThru = m_tickSelFrom = anchor;
        m_bRulerClickPending = 0;
        showSelectsAllKinds();
    }
    const long t = snappedTick(this, x);
    if (t != m_tickRulerLast)
    {
        RedrawSelectionBand(window);
        m_tickSelFrom = std::min(m_tickRulerAnchor, t);
        m_tickSelThru = std::max(m_tickRulerAnchor, t);
        // A span of whole grid steps: Thru is the tick before the end.
        if (m_tickSelFrom < m_tickSelThru)
            --m_tickSelThru;
        RedrawSelectionBand(window);
        m_tickRulerLast = t;
    }
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

void CNoteView::OnRulerLButtonUp(HWND window, int x, int, UINT keys)
{
    if (OnMarkerStripLButtonUp(window, x, keys))
        return;
    ::ClipCursor(nullptr);
    if (::GetCapture() != window)
        return;
    // The drag is over before the capture goes, so that losing the capture
    // here does not end it a second time.
    m_bRulerSelecting = 0;
    ::ReleaseCapture();
    if (keys == kNoteGestureCancel || keys == kNoteGestureDelete)
    {
        if (m_bRulerClickPending)
            m_bRulerClickPending = 0;
        else
            ::InvalidateRect(window, nullptr, TRUE);
        return;
    }
    if (m_bRulerClickPending)
    {
        m_bRulerClickPending = 0;
        if (CurrentSeq)
        {
            CPauser pause(CurrentSeq);
            CurrentSeq->SetNow(snappedTick(this, x));
        }
        return;
    }
    selectRange(this, m_tickSelFrom, m_tickSelThru);
}

void CNoteView::OnRulerCaptureLost(HWND window)
{
    // The release and the cancel go idle before they let the capture go:
    // this is a capture taken elsewhere, and the gesture ends unchanged.
    if (m_nMarkerDragState != 0)
    {
        CancelMarkerGesture(window);
        return;
    }
    if (!m_bRulerSelecting)
        return;
    m_bRulerSelecting = 0;
    m_bRulerClickPending = 0;
    ::ClipCursor(nullptr);
    // The band goes back to the selection, which the drag never changed.
    ::InvalidateRect(window, nullptr, TRUE);
}

LRESULT NoteRulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_PAINT: view->PaintRuler(window); return 0;
    case WM_LBUTTONDOWN: view->OnRulerLButtonDown(window, x, y, keys); return 0;
    case WM_MOUSEMOVE: view->OnRulerMouseMove(window, x, y, keys); return 0;
    case WM_LBUTTONUP: view->OnRulerLButtonUp(window, x, y, keys); return 0;
    case WM_CANCELMODE: view->OnRulerLButtonUp(window, 0, 0, kNoteGestureCancel); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window)
            view->OnRulerCaptureLost(window);
        return 0;
    case WM_RBUTTONDOWN: view->OnRulerRButtonDown(window, x, y); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: view->OnRulerKey(window, static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
