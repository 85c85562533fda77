// Keeps the control bar drawn above its frame.
//
// The bar is a pop-up owned by the frame and belongs above it. Where the
// windows are drawn through an X server with no window manager (Wine's
// virtual desktop, the display tools/run.sh opens), each move of the
// keyboard focus into the frame raises the frame's X window above all
// others, the bar's included, and an activation may leave the frame above
// the bar in the window order too: the bar's band then shows the frame's
// empty client area and clicks there reach the frame. Opening or activating
// a view, closing a view, a dialog or a message box, opening another song:
// each moves the focus. So after each such move the bar is raised again,
// once the move is done (a message posted to the bar).
#include "src32/wnx/shell/controlbar/ControlBar.h"

#include "src32/wnx/shell/controlbar/ControlBarState.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

HHOOK g_focusWatch = nullptr;
bool g_restackPosted = false;

bool inFrame(HWND window)
{
    return FrameWindow && window && (window == FrameWindow || ::IsChild(FrameWindow, window));
}

void postRestack()
{
    if (ControlBarWindow && !g_restackPosted)
        g_restackPosted = ::PostMessageA(ControlBarWindow, WM_CONTROLBARRESTACK, 0, 0) != 0;
}

LRESULT CALLBACK focusWatch(int code, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (code == HCBT_SETFOCUS && inFrame(reinterpret_cast<HWND>(wParam)))
            postRestack();
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the control bar's focus watch failed\n");
    }
    return ::CallNextHookEx(g_focusWatch, code, wParam, lParam);
}

} // namespace

void WatchFocusForControlBar()
{
    if (!g_focusWatch)
        g_focusWatch = ::SetWindowsHookExA(WH_CBT, focusWatch, nullptr, ::GetCurrentThreadId());
}

void StopWatchingFocusForControlBar()
{
    if (g_focusWatch)
        ::UnhookWindowsHookEx(g_focusWatch);
    g_focusWatch = nullptr;
    g_restackPosted = false;
}

void KeepControlBarAbove()
{
    postRestack();
}

void OnControlBarRestack()
{
    g_restackPosted = false;
    // The display server's reports of the focus change (under Wine, the
    // one that raises the frame) are taken in first; they would otherwise
    // wait until the queue runs empty, after this.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    RestackControlBar();
}

void RestackControlBar()
{
    HWND bar = ControlBarWindow;
    if (!bar || !::IsWindowVisible(bar))
        return;
    // Only where the frame is the first window one sees (it has just been
    // activated or focused): the bar belongs right above it, at the top. A
    // window above the frame (a dialog, another program's window) stays
    // above both.
    HWND first = ::GetTopWindow(nullptr);
    while (first && (first == bar || !::IsWindowVisible(first)))
        first = ::GetWindow(first, GW_HWNDNEXT);
    if (first != FrameWindow)
        return;
    // A move to where the bar already is would be dropped and restack
    // nothing; into the topmost band and back is a real move each time, and
    // leaves the bar first among the ordinary windows, right above the
    // frame.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    ::SetWindowPos(bar, HWND_TOPMOST, 0, 0, 0, 0, keep);
    ::SetWindowPos(bar, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
}
