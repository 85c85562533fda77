/*
 * Shows progress in one modeless dialog whose state lives in a single global, so there is one box
 * at a time. UpdatePctDone drives it: a nonzero total opens the box if needed, redraws the bar
 * when the percentage changes and then pumps messages, during which the dialog procedure can set
 * the cancelled flag that is read after the loop. The owner stays disabled while the box is open
 * and closeBox enables it again, so an operation has to end with a zero total or a reported
 * cancel.
 */
#include "src32/wnx/shell/errors/PctDone.h"

#include <cstdio>
#include <cstring>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "util/module/MulDiv32.h"

namespace {

struct PctDoneState
{
    HWND box = nullptr;
    HWND owner = nullptr;
    int cancelEnabled = 0;
    int lastDrawn = -1;
    int percent = 0;
    // Borrowed and only compared, never read through, so the caller's buffer may go away.
    const char* caption = nullptr;
    bool cancelled = false;
    COLORREF barColour = 0, textColour = 0;
};
PctDoneState g_pct;

void drawBar(HWND box)
{
    HWND bar = ::GetDlgItem(box, IDC_PCT_BAR);
    if (!bar)
        return;
    RECT all;
    ::GetClientRect(bar, &all);
    HDC dc = ::GetDC(bar);
    char text[32];
    std::snprintf(text, sizeof text, LoadProgramString(IDS_PCT_DONE).c_str(), g_pct.percent);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(box, WM_GETFONT, 0, 0)));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    const int x = (all.right - size.cx) / 2, y = (all.bottom - size.cy) / 2;
    RECT left = all, right = all;
    // With a bar 200 wide at 25 percent both edges are 50: left covers 0 to 50, right 50 to 200.
    left.right = right.left = all.right * g_pct.percent / 100;
    // The text changes colour where the bar ends: each part clips the same
    // centred text in its own pair of colours.
    ::SetBkColor(dc, g_pct.barColour);
    ::SetTextColor(dc, g_pct.textColour);
    ::ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &left, text, static_cast<UINT>(std::strlen(text)), nullptr);
    ::SetBkColor(dc, g_pct.textColour);
    ::SetTextColor(dc, g_pct.barColour);
    ::ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &right, text, static_cast<UINT>(std::strlen(text)), nullptr);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(bar, dc);
}

INT_PTR pctMessage(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        ::EnableMenuItem(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        g_pct.barColour = ::GetSysColor(COLOR_ACTIVECAPTION);
        g_pct.textColour = ::GetSysColor(COLOR_CAPTIONTEXT);
        RECT self, parent;
        ::GetWindowRect(box, &self);
        HWND over = ::GetParent(box) ? ::GetParent(box) : ::GetDesktopWindow();
        ::GetWindowRect(over, &parent);
        ::SetWindowPos(box, nullptr, (parent.left + parent.right - (self.right - self.left)) / 2,
                       (parent.top + parent.bottom - (self.bottom - self.top)) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
        // Without Cancel the box loses the button's height and one pixel more: 120 high with a 23
        // high button becomes 96. FALSE tells the dialog manager to keep the focus set here.
        if (!g_pct.cancelEnabled)
        {
            HWND cancel = ::GetDlgItem(box, IDCANCEL);
            RECT button;
            ::GetWindowRect(cancel, &button);
            ::ShowWindow(cancel, SW_HIDE);
            ::SetWindowPos(box, nullptr, 0, 0, self.right - self.left,
                           (self.bottom - self.top) - (button.bottom - button.top) - 1, SWP_NOMOVE | SWP_NOZORDER);
            ::SetFocus(box);
            ::EnableWindow(cancel, FALSE);
            return FALSE;
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL && g_pct.cancelEnabled)
            g_pct.cancelled = true;
        return TRUE;
    case WM_PAINT:
    {
        // Painting the box validates it, and the bar's own pending paint is flushed first so that
        // it can't cover the text drawn after it.
        PAINTSTRUCT ps;
        ::BeginPaint(box, &ps);
        ::EndPaint(box, &ps);
        ::UpdateWindow(::GetDlgItem(box, IDC_PCT_BAR));
        drawBar(box);
        return TRUE;
    }
    }
    return FALSE;
}

void closeBox()
{
    if (!g_pct.box)
        return;
    // The owner is enabled before the box goes; otherwise Windows would activate some other window
    // on destruction.
    if (g_pct.owner)
        ::EnableWindow(g_pct.owner, TRUE);
    ::DestroyWindow(g_pct.box);
    g_pct.box = nullptr;
    g_pct.caption = nullptr;
    if (g_pct.owner)
        ::SetFocus(g_pct.owner);
}

} // namespace

int PercentOf(long done, long total)
{
    // 300 of 200 comes to 150 and is held at 100.
    const long percent = MulDiv32(done, 100, total);
    return percent < 0 ? 0 : percent > 100 ? 100 : static_cast<int>(percent);
}

int UpdatePctDone(HWND owner, long done, long total, const char* caption, int cancelEnabled)
{
    if (TransportPlaying())
        TransportIdle();
    if (total == 0)
    {
        closeBox();
        return 1;
    }
    if (!g_pct.box)
    {
        // Set before creation because WM_INITDIALOG reads cancelEnabled while CreateDialogParamA
        // is still running.
        g_pct.owner = owner;
        g_pct.cancelEnabled = cancelEnabled;
        g_pct.lastDrawn = -1;
        g_pct.percent = 0;
        g_pct.box = ::CreateDialogParamA(g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr), "PCTDONE", owner,
                                         GuardedDialogProc<pctMessage>, 0);
        // Without a box the operation still goes on, and the next call tries again.
        if (!g_pct.box)
            return 1;
        if (caption)
        {
            ::SetWindowTextA(g_pct.box, caption);
            g_pct.caption = caption;
        }
        ::ShowWindow(g_pct.box, SW_SHOW);
        ::UpdateWindow(g_pct.box);
        ::SetFocus(g_pct.box);
        if (owner)
            ::EnableWindow(owner, FALSE);
        g_pct.cancelled = false;
    }

    g_pct.percent = PercentOf(done, total);
    if (g_pct.percent != g_pct.lastDrawn)
    {
        if (caption && caption != g_pct.caption)
        {
            ::SetWindowTextA(g_pct.box, caption);
            g_pct.caption = caption;
            g_pct.cancelEnabled = cancelEnabled;
            HWND cancel = ::GetDlgItem(g_pct.box, IDCANCEL);
            ::EnableWindow(cancel, cancelEnabled);
        }
        g_pct.lastDrawn = g_pct.percent;
        drawBar(g_pct.box);
    }

    MSG msg;
    // Checked on each pass, as a dispatched message may itself close the box.
    while (g_pct.box && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            // Left for the main loop, which ends on it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // Going on would fetch the reposted WM_QUIT again and never end.
            break;
        }
        if (!::IsDialogMessageA(g_pct.box, &msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    if (!g_pct.cancelled)
        return 1;
    // The caller must stop on 0, as another call with a nonzero total opens a new box.
    g_pct.cancelled = false;
    closeBox();
    return 0;
}

HWND PctDoneWindow()
{
    return g_pct.box;
}

int PctDonePercent()
{
    return g_pct.percent;
}
