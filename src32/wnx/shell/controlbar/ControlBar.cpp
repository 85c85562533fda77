/*
 * Creates, places, paints and saves the control bar, a popup window owned by the frame.
 * ShowControlBar creates it when needed through CreateControlBar, and WM_CREATE then builds the
 * child controls from kControlBarRows, where one index serves as row, array slot and child id.
 * Messages arrive in controlBarProc and pass to handle, which paints here and hands scrolls,
 * clicks, timers and hints to the OnControlBar functions. They work on one shared ControlBarState,
 * which WM_DESTROY saves from and then resets, so that a bar can be created again.
 */
#include "src32/wnx/shell/controlbar/ControlBar.h"

#include <commctrl.h>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/controlbar/ControlBarState.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

HWND ControlBarWindow = nullptr;
const char kControlBarClass[] = "CPL.1";
int ControlBarStretchAudio = 0;
void (*StretchAudioForTempoEdit)(const CTempoMap* before, const CTempoMap* after) = nullptr;

// Built on the first call, so a caller may come before the bar exists. WM_DESTROY assigns a fresh
// value but keeps the object, so references to it stay valid.
ControlBarState& ControlBar()
{
    static ControlBarState state;
    return state;
}

namespace {

// Falls back to the shell's measure while the program's is not positive. Layout, separators and
// outer size all take their width from here and so agree with each other.
int charWidth()
{
    return AveCharWidth > 0 ? AveCharWidth : ShellAveCharWidth();
}

// Character height plus external leading of the base font, at least 8.
int lineHeight()
{
    const int height = LineHeight > 0 ? LineHeight : ShellLineHeight();
    return height < 8 ? 8 : height;
}

HINSTANCE resources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

void layoutControls(HWND bar)
{
    ControlBarState& s = ControlBar();
    HDWP batch = ::BeginDeferWindowPos(CB_CONTROL_COUNT);
    for (int id = 0; id < CB_CONTROL_COUNT && batch; ++id)
    {
        if (!s.controls[id])
            continue;
        const RECT r = ControlBarControlRect(id, charWidth(), lineHeight(), true);
        // DeferWindowPos may return a different handle, which the next call must use, or null on
        // failure; null ends the loop and keeps EndDeferWindowPos from getting an invalid batch.
        batch = ::DeferWindowPos(batch, s.controls[id], nullptr, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch)
        ::EndDeferWindowPos(batch);
    (void)bar;
}

// Builds the children in id order and stops at the first that fails. WM_CREATE then answers -1,
// the bar is destroyed, and Windows destroys the children made so far with it.
bool createControls(HWND bar)
{
    ControlBarState& s = ControlBar();
    s.toolTips = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, bar, nullptr, resources(), nullptr);
    if (s.toolTips)
    {
        // Tool tips are on unless the user's key holds a zero, since a missing value reads as 1.
        CRegKey key(nullptr, CRegKey::Read, CRegKey::User);
        ::SendMessageA(s.toolTips, TTM_ACTIVATE, key.GetDword("ToolTips", 1) != 0, 0);
    }
    HFONT font = UiFont ? UiFont : ShellUiFont();
    for (int id = 0; id < CB_CONTROL_COUNT; ++id)
    {
        const ControlBarRow& row = kControlBarRows[id];
        const std::string text = row.textId ? LoadProgramString(row.textId) : std::string(row.text ? row.text : "");
        const RECT r = ControlBarControlRect(id, charWidth(), lineHeight(), true);
        // The child id is the table index, so the ids in WM_COMMAND and WM_DRAWITEM lead straight
        // back to the same row and slot. Only the tempo spin receives the bar as its creation
        // parameter.
        s.controls[id] = ::CreateWindowExA(0, row.className, text.c_str(), WS_CHILD | WS_VISIBLE | row.style,
                                           r.left, r.top, r.right - r.left, r.bottom - r.top, bar,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), resources(),
                                           id == CB_TEMPO_SPIN ? bar : nullptr);
        if (!s.controls[id])
            return false;
        ::SendMessageA(s.controls[id], WM_SETFONT,
                       reinterpret_cast<WPARAM>(id == CB_NOW_MBT ? ::GetStockObject(SYSTEM_FONT) : font), 0);
        if (s.toolTips && row.toolTipId)
        {
            TOOLINFOA tool = {};
            tool.cbSize = sizeof tool;
            // uId holds a window handle rather than a number, and the tip subclasses that control,
            // so the bar need not relay mouse messages to it.
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = bar;
            tool.uId = reinterpret_cast<UINT_PTR>(s.controls[id]);
            tool.hinst = resources();
            tool.lpszText = MAKEINTRESOURCEA(row.toolTipId);
            ::SendMessageA(s.toolTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    return true;
}

// The meter picture and Panic draw their whole face themselves: the bar's
// own painting (background, separators, edge) leaves their rectangles
// alone. Were it to paint there, each repaint of the bar (two each time a
// box opens or closes over the frame, which disables and deactivates it)
// would show them blank until they drew again, the meter's notation last of
// all. origin: where the bar's client area lies in dc.
void excludeOwnerDrawn(HWND bar, HDC dc, POINT origin)
{
    for (int id : {CB_METER, CB_PANIC})
    {
        HWND control = ControlBar().controls[id];
        if (!control || !::IsWindowVisible(control))
            continue;
        // GetWindowRect gives screen coordinates; mapping both corners brings them into the bar's
        // client area, and origin then shifts them to where dc starts counting. With origin (1,
        // 1), a control at client x 100 is cut out from x 101.
        RECT r;
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&r), 2);
        ::ExcludeClipRect(dc, r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y);
    }
}

void eraseBackground(HWND bar, HDC dc)
{
    RECT client;
    ::GetClientRect(bar, &client);
    // The dc belongs to the sender of the erase message, so the exclusions must not outlive the
    // fill.
    const int saved = ::SaveDC(dc);
    excludeOwnerDrawn(bar, dc, POINT{0, 0});
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::RestoreDC(dc, saved);
}

// Draws a two-pixel groove, dark then white, one character width left of each listed control. With
// a row x of 40 and characters 6 pixels wide, the dark line falls at 240 - 6 = 234 and the white
// one at 235.
void paintSeparators(HWND bar)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(bar, &ps);
    excludeOwnerDrawn(bar, dc, POINT{0, 0});
    RECT client;
    ::GetClientRect(bar, &client);
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    // Kept so that the created pen can be deselected before it is deleted.
    HGDIOBJ old = ::SelectObject(dc, shadow);
    const int left[] = {CB_FROM_LABEL, CB_TEMPO, CB_METER, CB_PANIC};
    for (int id : left)
    {
        const int x = kControlBarRows[id].x * charWidth() - charWidth();
        ::SelectObject(dc, shadow);
        ::MoveToEx(dc, x, client.top, nullptr);
        ::LineTo(dc, x, client.bottom);
        ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
        ::MoveToEx(dc, x + 1, client.top, nullptr);
        ::LineTo(dc, x + 1, client.bottom);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(shadow);
    ::EndPaint(bar, &ps);
}

// Draws on the whole window, border included, so it needs a window dc, which counts from the
// window's corner and not the client's. The rectangle is shifted to start at 0, 0 for the same
// reason.
void paintRaisedBorder(HWND bar)
{
    HDC dc = ::GetWindowDC(bar);
    if (!dc)
        return;
    RECT r;
    ::GetWindowRect(bar, &r);
    // The edge's inner line lies on the client area's outermost pixels,
    // where the meter picture and Panic touch it.
    POINT client = {0, 0};
    ::ClientToScreen(bar, &client);
    excludeOwnerDrawn(bar, dc, POINT{client.x - r.left, client.y - r.top});
    ::OffsetRect(&r, -r.left, -r.top);
    ::DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    ::ReleaseDC(bar, dc);
}

// Paints the whole face: sunken while pressed, raised otherwise. BF_ADJUST shrinks r to the inside
// of the edge, and the picture, or an exclamation mark when the bitmap does not load, is centred
// there.
void drawPanicButton(const DRAWITEMSTRUCT& item)
{
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(item.hDC, &item.rcItem, face);
    RECT r = item.rcItem;
    ::DrawEdge(item.hDC, &r, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    HBITMAP bitmap = ::LoadBitmapA(resources(), "Panic");
    if (bitmap)
    {
        BITMAP bm;
        ::GetObjectA(bitmap, sizeof bm, &bm);
        HDC memory = ::CreateCompatibleDC(item.hDC);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const int x = r.left + (r.right - r.left - bm.bmWidth) / 2;
        const int y = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
        ::BitBlt(item.hDC, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
    }
    else
    {
        ::SetBkMode(item.hDC, TRANSPARENT);
        ::DrawTextA(item.hDC, "!", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void saveState()
{
    CRegKey key("Control Bar", CRegKey::Write, CRegKey::User);
    key.SetDword("State", static_cast<unsigned long>(ControlBar().dockState));
    key.SetDword("Stretch Audio", static_cast<unsigned long>(ControlBarStretchAudio));
}

LRESULT handle(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlBarState& s = ControlBar();
    switch (message)
    {
    case WM_CREATE:
        // Set here already, before CreateWindowExA returns, so that code called while the controls
        // are built can find the bar.
        ControlBarWindow = bar;
        if (!createControls(bar))
            return -1;
        ResetControlBarScrollRange();
        WatchFocusForControlBar();
        return 0;
    case WM_DESTROY:
        StopWatchingFocusForControlBar();
        // Has to come before the reset below, which would replace the dock state being saved.
        saveState();
        if (s.stretchTimer)
            ::KillTimer(bar, 1);
        // A tempo edit whose timer has not fired yet still owns its map copy, and the reset would
        // lose the pointer.
        if (s.tempoBeforeEdit)
            CTempoMap::Destroy(s.tempoBeforeEdit);
        s = ControlBarState();
        if (ControlBarWindow == bar)
            ControlBarWindow = nullptr;
        return 0;
    case WM_SIZE:
        layoutControls(bar);
        return 0;
    case WM_ERASEBKGND:
        eraseBackground(bar, reinterpret_cast<HDC>(wParam));
        // Nonzero tells Windows the background is done, so the class brush does not fill over the
        // controls left out.
        return 1;
    case WM_PAINT:
        paintSeparators(bar);
        return 0;
    case WM_NCPAINT:
        paintRaisedBorder(bar);
        return 0;
    case WM_MOUSEACTIVATE:
        // The bar is a popup of its own, so a click would normally activate it. The frame is
        // activated instead, and MA_NOACTIVATE keeps the bar inactive while still letting the
        // click through.
        if (FrameWindow && ::GetActiveWindow() != FrameWindow)
            ::SetActiveWindow(FrameWindow);
        return MA_NOACTIVATE;
    case WM_ACTIVATE:
    case WM_ENABLE:
        ::RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // The Now read-out is cyan on black. The returned brush fills the control behind the text,
        // so it has to match the background colour set in the dc.
        if (reinterpret_cast<HWND>(lParam) == s.controls[CB_NOW_MBT])
        {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, RGB(0, 255, 255));
            ::SetBkColor(dc, RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(::GetStockObject(BLACK_BRUSH));
        }
        if (message == WM_CTLCOLORSTATIC)
        {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_DRAWITEM:
    {
        const DRAWITEMSTRUCT& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == CB_METER)
            DrawControlBarMeter(item);
        else if (item.CtlID == CB_PANIC)
            drawPanicButton(item);
        return TRUE;
    }
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == s.controls[CB_NOW_SCROLL])
            OnControlBarNowScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == s.controls[CB_TEMPO_SPIN])
            OnControlBarTempoStep(LOWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == 1)
            OnControlBarStretchTimer(bar);
        return 0;
    case WM_COMMAND:
        OnControlBarCommand(bar, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_UPDATEHINT:
        OnControlBarHint(static_cast<unsigned>(wParam), static_cast<long>(lParam));
        return 0;
    case WM_CONTROLBARNOW:
        // The message carries nothing: the read-out shows the song's Now as
        // it is when the message arrives.
        if (CurrentSeq)
            ControlBarRefreshNow(CurrentSeq->GetNow());
        return 0;
    case WM_CONTROLBARRESTACK:
        OnControlBarRestack();
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(bar, message, wParam, lParam);
}

LRESULT CALLBACK controlBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A C++ exception must not unwind through the Windows code that called this procedure. A
    // failed WM_CREATE answers -1, which makes the creation fail; other messages answer 0.
    try
    {
        return handle(bar, message, wParam, lParam);
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the control bar failed a message\n");
        return message == WM_CREATE ? -1 : 0;
    }
}

} // namespace

bool RegisterControlBarClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = controlBarProc;
    wc.hInstance = resources();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kControlBarClass;
    return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Grows the layout's client size by the border. The style has to match the one CreateControlBar
// uses, or the client area would not fit the controls. Either pointer may be null.
int GetControlBarSize(int* width, int* height)
{
    const SIZE client = ControlBarLayoutSize(charWidth(), lineHeight());
    RECT r = {0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, 0);
    if (width)
        *width = r.right - r.left;
    if (height)
        *height = r.bottom - r.top;
    return ControlBar().dockState;
}

int ReadControlBarDockState()
{
    // Earlier builds read the value from the product key itself; a value
    // left there still counts while the bar's own key holds none.
    CRegKey product(nullptr, CRegKey::Read, CRegKey::User);
    const unsigned long earlier = product.GetDword("ControlBarAtBottom", 0);
    CRegKey bar("Control Bar", CRegKey::Read, CRegKey::User);
    // The older value serves only as the default: with 1 there and nothing in the bar's key the
    // result is bottom, while a 0 stored in the bar's key gives top.
    return bar.GetDword("ControlBarAtBottom", earlier) ? ControlBarBottom : ControlBarTop;
}

int CreateControlBar(HWND frame)
{
    if (ControlBarWindow)
        return 1;
    RegisterControlClasses();
    if (!RegisterControlBarClass())
        return 0;
    ControlBar().dockState = ReadControlBarDockState();
    int width = 0, height = 0;
    GetControlBarSize(&width, &height);
    HWND bar = ::CreateWindowExA(0, kControlBarClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, width,
                                 height, frame, nullptr, resources(), nullptr);
    if (!bar)
        return 0;
    ControlBarWindow = bar;
    return 1;
}

void PlaceControlBar()
{
    if (!ControlBarWindow || !FrameWindow)
        return;
    int width = 0, height = 0;
    const int state = GetControlBarSize(&width, &height);
    RECT client;
    ::GetClientRect(FrameWindow, &client);
    // In a client area 600 high, a bar 30 high docked at the bottom starts at 570. The bar is a
    // popup, so the point is then turned into screen coordinates.
    POINT origin = {0, state == ControlBarBottom ? client.bottom - height : 0};
    ::ClientToScreen(FrameWindow, &origin);
    ::SetWindowPos(ControlBarWindow, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int ShowControlBar()
{
    if (!ControlBarWindow && (!FrameWindow || !CreateControlBar(FrameWindow)))
        return 0;
    PlaceControlBar();
    ::ShowWindow(ControlBarWindow, SW_SHOWNOACTIVATE);
    // The frame laid out its client area before the bar was there: once
    // more, now with the docked bar's room.
    RECT client;
    ::GetClientRect(FrameWindow, &client);
    ::SendMessageA(FrameWindow, WM_SIZE, ::IsZoomed(FrameWindow) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(client.right, client.bottom));
    // Handed straight to the bar's own hint handler, since a bar created just now has seen no
    // earlier hints.
    OnControlBarHint(HINT_SONG_NEW, 0);
    return 1;
}

