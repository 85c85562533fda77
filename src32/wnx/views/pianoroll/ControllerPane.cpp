// The controller pane ("NV.6") and its value scale ("NV.7"): one kind of
// controller data of the view's track drawn as vertical bars from the
// bottom of the pane, velocities at their notes' starts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// The value an event gives for the kind the pane shows, or -1 when the
// event is not of that kind (controller kinds must match the number and
// the channel).
int shownValue(const CEvent& e, int kind, int number, int channel)
{
    const CEvent::Type type = e.GetType();
    if (kind == 0)
        return type == CEvent::Note ? e.GetVel() : -1;
    if (e.GetMidiChan() != channel)
        return -1;
    switch (kind)
    {
    case 1: return type == CEvent::Wheel ? e.GetWheel() : -1;
    case 2: return type == CEvent::ChanAft ? e.GetPressure() : -1;
    case 3: return type == CEvent::Control && e.GetCtrlNum() == number ? e.GetCtrlVal() : -1;
    case 4: return type == CEvent::RPN && e.GetCtrlNum() == number ? e.GetCtrlVal() : -1;
    case 5: return type == CEvent::NRPN && e.GetCtrlNum() == number ? e.GetCtrlVal() : -1;
    default: return -1;
    }
}

} // namespace

void CNoteView::PaintControllerPane(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    const long tickRight = XToTick(client.right);
    DrawMarkerLines(dc, ps.rcPaint, tickRight);
    if (m_pTrack && m_nCtrlScale > 0)
    {
        HGDIOBJ oldPen = ::SelectObject(dc, GetEventsPen());
        ForEachEventBefore(tickRight, [&](CStream*, int, const CEvent& e) {
            if (e.GetTime() < m_tickLeft)
                return;
            const int value = shownValue(e, m_nCtrlKind, m_nCtrlNumber, m_nCtrlChannel);
            if (value < 0)
                return;
            const int x = TickToX(e.GetTime());
            const int y = (m_nCtrlTopValue - value) / m_nCtrlScale;
            ::MoveToEx(dc, x, client.bottom, nullptr);
            ::LineTo(dc, x, std::max(y, 0));
        });
        ::SelectObject(dc, oldPen);
    }
    ::EndPaint(window, &ps);
}

void CNoteView::PaintValueScale(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    char top[16], bottom[16];
    std::snprintf(top, sizeof top, "%d", m_nCtrlTopValue);
    std::snprintf(bottom, sizeof bottom, "%ld", std::max<long>(0, m_nCtrlTopValue - client.bottom * m_nCtrlScale));
    RECT r = client;
    ::DrawTextA(dc, top, -1, &r, DT_RIGHT | DT_TOP | DT_SINGLELINE);
    ::DrawTextA(dc, bottom, -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::EndPaint(window, &ps);
}

LRESULT ControllerPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view || !view->m_pValueTool)
        return ::DefWindowProcA(window, message, wParam, lParam);
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_PAINT: view->PaintControllerPane(window); return 0;
    case WM_CANCELMODE: view->m_pValueTool->OnCancelMode(window); return 0;
    case WM_TIMER: view->m_pValueTool->OnTimer(window, wParam); return 0;
    case WM_MOUSEMOVE: view->m_pValueTool->OnMouseMove(window, x, y, keys); return 0;
    case WM_LBUTTONDOWN: view->m_pValueTool->OnMouseDown(window, 0, x, y, keys); return 0;
    case WM_LBUTTONUP: view->m_pValueTool->OnMouseUp(window, x, y, keys); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT ValueScaleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (view && message == WM_PAINT)
    {
        view->PaintValueScale(window);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}
