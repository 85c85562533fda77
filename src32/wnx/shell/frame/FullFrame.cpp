/*
 * Lets one child window take over the frame's client area and runs a message loop of its own until
 * that window asks to end. RunFullFrameWindow both starts the mode, with a class name, and ends
 * it, with null; the ending call only sets a flag that the outer call's loop tests. Menu, views
 * and control bar are put back afterwards.
 */
#include "src32/wnx/shell/frame/FullFrame.h"

#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/frame/FrameLayout.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

int FullFrameActive = 0;

namespace {

int endRequested = 0;

// Menus ask whether the mode is on through the program's frame services.
const bool servicesFilledIn = [] {
    FrameServiceTable.fullFrameActive = [] { return FullFrameActive; };
    FrameServiceTable.runFullFrame = RunFullFrameWindow;
    return true;
}();

} // namespace

HWND FullFrameWindow()
{
    return FrameWindow ? ::GetDlgItem(FrameWindow, kFullFrameChildId) : nullptr;
}

int RunFullFrameWindow(const char* className)
{
    if (!className)
    {
        endRequested = 1;
        return 1;
    }
    if (!FrameWindow || FullFrameActive)
        return 0;
    HWND frame = FrameWindow;
    // SetMenu with null detaches the menu without destroying it, so this handle is needed to put
    // it back.
    HMENU menu = ::GetMenu(frame);
    ::SendMessageA(frame, WM_SETREDRAW, FALSE, 0);
    ::SetMenu(frame, nullptr);
    ::SendMessageA(frame, WM_SETREDRAW, TRUE, 0);

    endRequested = 0;
    // Measured after the menu is gone, so the area includes the menu's row.
    RECT area;
    ::GetClientRect(frame, &area);
    HWND window = ::CreateWindowExA(0, className, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, area.right,
                                    area.bottom - StatusStripHeight(::GetSystemMetrics(SM_CYMENU)), frame,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFullFrameChildId)),
                                    g_hInstance, nullptr);
    if (!window)
    {
        ::SetMenu(frame, menu);
        return 0;
    }
    FullFrameActive = 1;
    if (MdiClientWindow)
        ::ShowWindow(MdiClientWindow, SW_HIDE);
    if (ControlBarWindow)
        ::ShowWindow(ControlBarWindow, SW_HIDE);
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    ::SetFocus(window);
    EnableViewsAndControlBar(FALSE);

    MSG msg = {};
    // GetMessageA returns 0 for WM_QUIT and -1 for an error; both end the loop.
    while (!endRequested && ::GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // A WM_QUIT that ended the loop belongs to the program's own loop.
    if (!endRequested && msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam));

    EnableViewsAndControlBar(TRUE);
    // Cleared before the frame gets the focus, or its WM_SETFOCUS would hand it back to the window
    // about to be destroyed.
    FullFrameActive = 0;
    endRequested = 0;
    if (::IsWindow(frame))
    {
        ::SetMenu(frame, menu);
        ::SetFocus(frame);
    }
    ::DestroyWindow(window);
    if (MdiClientWindow)
        ::ShowWindow(MdiClientWindow, SW_SHOW);
    if (ControlBarWindow)
        ::ShowWindow(ControlBarWindow, SW_SHOWNOACTIVATE);
    return 1;
}
