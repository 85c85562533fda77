/*
 * Lets a test act on a modal dialog from inside the dialog's own message loop. OnDialog and OnIdle
 * put an action in a queue and start a thread timer; the timer's callback runs in whichever loop
 * next dispatches messages, takes the front action and runs it. Actions therefore have to be
 * queued before the modal call that they are meant for. Host windows record their command and
 * scroll messages in a map by window handle. All this state is static and unlocked, and belongs to
 * one UI thread.
 */
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "tests/support/shots/WindowShot.h"

namespace uitest {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files set up their globals.
std::map<HWND, std::vector<RecordedMessage>>& records()
{
    static std::map<HWND, std::vector<RecordedMessage>> r;
    return r;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keeps what controls tell their parent; other messages would just clutter the record. All of
    // them still go on to the default procedure.
    if (message == WM_COMMAND || message == WM_VSCROLL)
        records()[window].push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<std::function<void(HWND)>>& dialogActions()
{
    static std::vector<std::function<void(HWND)>> a;
    return a;
}

std::vector<std::function<void()>>& idleActions()
{
    static std::vector<std::function<void()>> a;
    return a;
}

struct Found
{
    HWND dialog = nullptr;
};

// A dialog that has opened another modal one is disabled, so the enabled test passes over it and
// finds the inner one. Returning TRUE keeps the enumeration going, and the last match wins.
BOOL CALLBACK findDialog(HWND window, LPARAM param)
{
    char cls[16];
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(window) && IsWindowEnabled(window))
        reinterpret_cast<Found*>(param)->dialog = window;
    return TRUE;
}

void CALLBACK dialogTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    Found found;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&found));
    // The timer is left running here, so it looks again until the dialog is on screen.
    if (!found.dialog || dialogActions().empty())
        return;
    // The timer is stopped and the action taken off the queue before it runs. The action may open
    // a further dialog with its own loop, where this timer would fire again or the same action
    // would run twice. The action is copied first, as erase destroys the queued one.
    KillTimer(nullptr, id);
    auto action = dialogActions().front();
    dialogActions().erase(dialogActions().begin());
    action(found.dialog);
}

void CALLBACK idleTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (idleActions().empty())
        return;
    auto action = idleActions().front();
    idleActions().erase(idleActions().begin());
    action();
}

} // namespace

void RegisterClassesOnce()
{
    static bool done = false;
    if (done)
        return;
    // A failed ASSERT returns from the function, so done is set only after both registrations
    // worked.
    ASSERT_TRUE(RegisterControlClasses());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "VlwUiTestHost";
    ASSERT_TRUE(RegisterClassA(&wc));
    done = true;
}

HWND CreateHost(const char* title, int width, int height)
{
    RegisterClassesOnce();
    HWND host = CreateWindowExA(0, "VlwUiTestHost", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Drops what arrived while the window was being created, and also records left by an earlier
    // window, since Windows can reuse a handle.
    records()[host].clear();
    return host;
}

std::vector<RecordedMessage>& Recorded(HWND host)
{
    // Gives an empty list for an unknown window. The reference stays good when other hosts are
    // added, because a map does not move its elements.
    return records()[host];
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool Activate(HWND window)
{
    // Only what is not so yet is asked for: each change makes the desktop
    // send focus events of its own later.
    if (GetForegroundWindow() != window)
        SetForegroundWindow(window);
    if (GetActiveWindow() != window)
        SetActiveWindow(window);
    if (GetFocus() != window)
        SetFocus(window);
    // 200 looks with waits of at most 25 ms give a bound of about 5 seconds.
    for (int look = 0; look < 200; ++look)
    {
        Pump();
        if (GetForegroundWindow() == window && GetActiveWindow() == window && GetFocus() == window)
        {
            Pump();
            return true;
        }
        // Waits for the next message, not for a time: the bound only ends
        // a test whose window never becomes active.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
        // Asks for the focus again just when the window is active but another window has taken it.
        if (GetFocus() != window && GetActiveWindow() == window)
            SetFocus(window);
    }
    return false;
}

void OnDialog(std::function<void(HWND)> action)
{
    dialogActions().push_back(std::move(action));
    // A timer without a window gets a new id per call, so several queued actions have a timer
    // each. Timer messages come after other queued messages, which lets the dialog finish its
    // pending work first.
    SetTimer(nullptr, 0, 0, dialogTimer);
}

void OnIdle(std::function<void()> action)
{
    idleActions().push_back(std::move(action));
    SetTimer(nullptr, 0, 0, idleTimer);
}

std::string TextOf(HWND window)
{
    // The extra character is room for the terminator: "Piano" needs 6. The length asked for can
    // exceed the real one, so the text is then cut to the count actually copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

void Shot(HWND window, const char* name)
{
    // With a length of -1 the count includes the terminator: "prop_pages" gives 11, and the string
    // is cut back to 10 below.
    const int n = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    if (vlwtest::SaveWindowShot(window, wide).empty())
        std::printf("shot %s not saved\n", name);
}

void Click(HWND dialog, int id)
{
    // Sent, not posted: it returns when the button's click has been handled, so a test can look at
    // the outcome on its next line.
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

} // namespace uitest
