/*
 * Shows one-line messages and runs the wait mode in which the user can cancel from the keyboard.
 * BeginStatusCancelMode moves the focus to the bar and disables the views; until
 * EndStatusCancelMode, the waiting code calls PollStatusCancel for the keys while the frame's
 * timer drives StatusBlink. Every line set through MsgLine restarts the blinking.
 */
#include "src32/wnx/shell/frame/StatusBar.h"

#include <commctrl.h>

#include <cstdarg>
#include <cstdio>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

HWND StatusBarWindow = nullptr;

namespace {

const WPARAM kSimplePart = 255;
const char kNormalText[] = "Norvanta Music Software";

int cancelMode = 0;
int blinkCounter = 1;
int steady = 0;
int steadyShown = 0;
int textShown = 0;

// Hiding leaves the wait text in the control: turning simple mode off shows the normal part
// instead, and turning it on brings the text back.
void showText(bool shown)
{
    textShown = shown;
    HFONT font = shown ? UiBoldFont : UiFont;
    if (font)
        ::SendMessageA(StatusBarWindow, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ::SendMessageA(StatusBarWindow, SB_SIMPLE, shown ? TRUE : FALSE, 0);
    ::UpdateWindow(StatusBarWindow);
}

// Views and commands reach the status bar through the program's frame
// services.
const bool statusBarServicesFilledIn = [] {
    FrameServiceTable.statusLine = [](const char* text) {
        // Passed as an argument, so a percent sign in the text is not read as a format.
        if (text)
            MsgLine("%s", text);
        else
            MsgLine(nullptr);
    };
    FrameServiceTable.statusCancelMode = IsStatusCancelMode;
    // Posts an Escape as if typed in the bar, so PollStatusCancel reports it like a real key.
    FrameServiceTable.cancelStatusWait = [] {
        if (StatusBarWindow)
            ::PostMessageA(StatusBarWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    return true;
}();

} // namespace

HWND CreateStatusBar(HWND frame, int height)
{
    // The frame places the bar itself (inset, centred in its strip), so the
    // control must not move to the frame's foot on its own.
    StatusBarWindow = ::CreateWindowExA(0, STATUSCLASSNAMEA, nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 0,
                                        0, height, frame, nullptr, g_hInstance, nullptr);
    if (StatusBarWindow && UiFont)
        ::SendMessageA(StatusBarWindow, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), FALSE);
    return StatusBarWindow;
}

void MsgLine(const char* format, ...)
{
    if (!StatusBarWindow)
        return;
    blinkCounter = 1;
    steady = 0;
    steadyShown = 0;
    if (!format)
    {
        ::SendMessageA(StatusBarWindow, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(kNormalText));
        ::SendMessageA(StatusBarWindow, SB_SIMPLE, FALSE, 0);
        textShown = 0;
        return;
    }
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ::SendMessageA(StatusBarWindow, SB_SETTEXTA, kSimplePart | SBT_NOBORDERS, reinterpret_cast<LPARAM>(line));
    ::SendMessageA(StatusBarWindow, SB_SIMPLE, TRUE, 0);
    textShown = 1;
    ::UpdateWindow(StatusBarWindow);
}

int IsStatusCancelMode()
{
    return cancelMode;
}

void BeginStatusCancelMode()
{
    if (cancelMode)
        return;
    // Set before the focus moves, because the frame's WM_SETFOCUS and SetStatusCancelText both
    // test it.
    cancelMode = 1;
    if (StatusBarWindow)
        ::SetFocus(StatusBarWindow);
    EnableViewsAndControlBar(FALSE);
    if (StatusBarWindow && UiBoldFont)
        ::SendMessageA(StatusBarWindow, WM_SETFONT, reinterpret_cast<WPARAM>(UiBoldFont), TRUE);
    SetStatusCancelText("");
}

void EndStatusCancelMode()
{
    if (!cancelMode)
        return;
    // Cleared first, and the views enabled next, so that the frame can pass the focus on to them
    // instead of back to the bar.
    cancelMode = 0;
    EnableViewsAndControlBar(TRUE);
    if (FrameWindow)
        ::SetFocus(FrameWindow);
    if (StatusBarWindow && UiFont)
        ::SendMessageA(StatusBarWindow, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), TRUE);
    MsgLine(nullptr);
}

void SetStatusCancelText(const char* text)
{
    // The loaded string serves as the format and takes the text as its one argument.
    if (cancelMode)
        MsgLine(LoadProgramString(IDS_PRESS_ESCAPE_TO_CANCEL).c_str(), text ? text : "");
}

int PollStatusCancel()
{
    if (!cancelMode)
        return 0;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        const bool cancelKey = msg.message == WM_KEYDOWN &&
                               (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN || msg.wParam == VK_SPACE);
        // Only keys meant for the bar count. Messages behind the cancelling key stay in the queue.
        if (cancelKey && msg.hwnd == StatusBarWindow)
            return 1;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

void StopStatusBlink()
{
    steady = 1;
}

void StatusBlink()
{
    if (!cancelMode || !StatusBarWindow)
        return;
    if (steady)
    {
        if (!steadyShown)
        {
            steadyShown = 1;
            showText(true);
        }
        return;
    }
    // Shown on the first tick of a round, hidden on the fifth: four ticks
    // visible, one hidden.
    ++blinkCounter;
    // MsgLine leaves the counter at 1 with the text visible, so the next ticks make it 2, 3, 4 and
    // 5; at 5 the text is hidden and the counter set to 0, and the tick after shows it again.
    if (blinkCounter == 1)
        showText(true);
    else if (blinkCounter >= 5)
    {
        showText(false);
        blinkCounter = 0;
    }
}

int StatusTextShown()
{
    return textShown;
}
