/*
 * Shows the modal About box and, behind its icon, a credits show drawn straight onto the screen.
 * aboutMessage drives everything: it fills in the texts on opening, has the logo painted on
 * WM_PAINT and watches left clicks for one that starts the show. The show runs to its end inside
 * that click message; afterwards a timer makes the icon alternate between two pictures. The state
 * between messages lives in g_about, which is reset on each opening, so the code relies on one box
 * being open at a time.
 */
#include "src32/wnx/shell/startup/AboutBox.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

const UINT_PTR kIconTimer = 2;

struct AboutState
{
    HBRUSH faceBrush = nullptr;
    // Flipped by every left click the dialog receives. The show can start when it returns to
    // false, so on the second, fourth and later even clicks.
    bool clickToggle = false;
    bool secondIcon = false;
};
AboutState g_about;

// LoadIconA returns a shared icon, so the icon replaced here needs no destroying.
void setIcon(HWND dialog, const char* name)
{
    HICON icon = ::LoadIconA(g_hInstance, name);
    ::SendDlgItemMessageA(dialog, IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void paintLogo(HWND dialog)
{
    // BeginPaint and EndPaint run even when the logo or its frame is missing; without them the
    // area would stay invalid and WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(dialog, &ps);
    HBITMAP logo = ::LoadBitmapA(g_hInstance, "NORVLOGO");
    HWND frame = ::GetDlgItem(dialog, IDC_ABOUT_PICTURE);
    if (logo && frame)
    {
        // The frame's rectangle comes in screen coordinates and is mapped to the dialog's, which
        // the paint context uses.
        RECT box;
        ::GetWindowRect(frame, &box);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
        // The size is needed to centre the logo on the frame. A frame from 20 to 120 and a bitmap
        // 60 wide give (20 + 120 - 60) / 2 = 40, which leaves 20 on either side.
        BITMAP info = {};
        ::GetObjectA(logo, sizeof info, &info);
        HDC source = ::CreateCompatibleDC(dc);
        // The old bitmap is selected back before the context goes, because a bitmap still selected
        // into a context cannot be deleted.
        HGDIOBJ old = ::SelectObject(source, logo);
        ::BitBlt(dc, (box.left + box.right - info.bmWidth) / 2, (box.top + box.bottom - info.bmHeight) / 2,
                 info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    if (logo)
        ::DeleteObject(logo);
    ::EndPaint(dialog, &ps);
}

// Tiles of a tenth of the screen exchanged in 100 random pairs, a raised
// box with the credits in the middle of the work area, then everything put
// back after 10 seconds or a left click.
void runCredits()
{
    HDC screen = ::GetDC(nullptr);
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    // The division drops the remainder: a screen 1366 wide gives tiles of 136, and the last 6
    // columns of pixels are never moved.
    const int tileW = width / 10, tileH = height / 10;
    HDC spare = ::CreateCompatibleDC(screen);
    HBITMAP tile = ::CreateCompatibleBitmap(screen, tileW, tileH);
    HGDIOBJ oldTile = ::SelectObject(spare, tile);
    std::srand(::GetTickCount());
    // Holds both tiles of an exchange side by side, 200 points in the end, so that the shuffle can
    // be undone.
    std::vector<POINT> pairs;
    // Exchanges two tiles through the spare bitmap. Doing it twice restores both, which is what
    // the undo at the end relies on; a tile paired with itself stays as it is.
    auto swap = [&](POINT a, POINT b) {
        ::BitBlt(spare, 0, 0, tileW, tileH, screen, a.x * tileW, a.y * tileH, SRCCOPY);
        ::BitBlt(screen, a.x * tileW, a.y * tileH, tileW, tileH, screen, b.x * tileW, b.y * tileH, SRCCOPY);
        ::BitBlt(screen, b.x * tileW, b.y * tileH, tileW, tileH, spare, 0, 0, SRCCOPY);
    };
    for (int i = 0; i < 100; ++i)
    {
        POINT a = {std::rand() % 10, std::rand() % 10}, b = {std::rand() % 10, std::rand() % 10};
        pairs.push_back(a);
        pairs.push_back(b);
        swap(a, b);
    }

    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // On a work area 1280 wide starting at 0 the box is 960 wide and begins at 160.
    const int boxW = (work.right - work.left) * 3 / 4, boxH = LineHeight * 8;
    RECT box = {(work.left + work.right - boxW) / 2, (work.top + work.bottom - boxH) / 2, 0, 0};
    box.right = box.left + boxW;
    box.bottom = box.top + boxH;
    // Keeps what lies under the box, taken after the shuffle. It must therefore be put back before
    // the tiles are exchanged back.
    HDC saved = ::CreateCompatibleDC(screen);
    HBITMAP background = ::CreateCompatibleBitmap(screen, boxW, boxH);
    HGDIOBJ oldBackground = ::SelectObject(saved, background);
    ::BitBlt(saved, 0, 0, boxW, boxH, screen, box.left, box.top, SRCCOPY);
    ::FillRect(screen, &box, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(screen, &box, EDGE_RAISED, BF_RECT);
    RECT text = box;
    ::InflateRect(&text, -LineHeight, -LineHeight / 2);
    HGDIOBJ oldFont = ::SelectObject(screen, UiFont);
    ::SetBkMode(screen, TRANSPARENT);
    const std::string credits = LoadProgramString(IDS_ABOUT_CREDITS);
    ::DrawTextA(screen, credits.c_str(), -1, &text, DT_WORDBREAK | DT_CENTER);
    ::SelectObject(screen, oldFont);

    const DWORD until = ::GetTickCount() + 10000;
    MSG msg;
    // The signed difference stays right when the tick count wraps: from 0xFFFFF000 the deadline is
    // 0x1710, and the difference still starts at 10000.
    while (static_cast<long>(until - ::GetTickCount()) > 0)
    {
        // Takes left-button presses for this thread's windows off the queue; other posted messages
        // wait until the show is over.
        if (::PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
            break;
        ::Sleep(20);
    }

    ::BitBlt(screen, box.left, box.top, boxW, boxH, saved, 0, 0, SRCCOPY);
    ::SelectObject(saved, oldBackground);
    ::DeleteObject(background);
    ::DeleteDC(saved);
    // Undoes the exchanges from last to first, because pairs can share a tile and the order
    // matters. The index falls from 200 to 2 in steps of two, so it does not pass below zero.
    for (size_t i = pairs.size(); i >= 2; i -= 2)
        swap(pairs[i - 2], pairs[i - 1]);
    ::SelectObject(spare, oldTile);
    ::DeleteObject(tile);
    ::DeleteDC(spare);
    ::ReleaseDC(nullptr, screen);
}

INT_PTR aboutMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        g_about = AboutState();
        g_about.faceBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        ::SetDlgItemTextA(dialog, IDC_ABOUT_NAME, LoadProgramString(IDS_ABOUT_VERSION).c_str());
        ::SetDlgItemTextA(dialog, IDC_ABOUT_RIGHTS, LoadProgramString(IDS_ABOUT_RIGHTS).c_str());
        if (UiFont)
        {
            ::SendDlgItemMessageA(dialog, IDC_ABOUT_RIGHTS, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
            ::SendDlgItemMessageA(dialog, IDOK, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
        }
        return TRUE;
    case WM_PAINT:
        paintLogo(dialog);
        return TRUE;
    case WM_LBUTTONDOWN:
    {
        g_about.clickToggle = !g_about.clickToggle;
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        HWND icon = ::GetDlgItem(dialog, IDC_ABOUT_ICON);
        RECT box;
        if (!g_about.clickToggle && icon && ::GetWindowRect(icon, &box))
        {
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
            if (::PtInRect(&box, at))
            {
                setIcon(dialog, "Norvanta");
                ::UpdateWindow(dialog);
                // Blocks until the show ends, which is why the icon is set and painted before it.
                // The timer starts afterwards, and a repeated show restarts the same timer.
                runCredits();
                ::SetTimer(dialog, kIconTimer, 500, nullptr);
            }
        }
        return TRUE;
    }
    case WM_TIMER:
        if (wParam == kIconTimer)
        {
            g_about.secondIcon = !g_about.secondIcon;
            setIcon(dialog, g_about.secondIcon ? "Norvant2" : "Norvanta");
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        {
            ::KillTimer(dialog, kIconTimer);
            ::EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    // Also stops the timer when the dialog is destroyed without OK or Cancel.
    case WM_DESTROY:
        if (g_about.faceBrush)
            ::DeleteObject(g_about.faceBrush);
        g_about.faceBrush = nullptr;
        ::KillTimer(dialog, kIconTimer);
        break;
    }
    return FALSE;
}

} // namespace

// Returns IDOK or IDCANCEL, whichever closed the box, or the failure value of DialogBoxParamA.
INT_PTR ShowAboutBox(HWND owner)
{
    return ::DialogBoxParamA(g_hInstance, "ABOUTBOX", owner, GuardedDialogProc<aboutMessage>, 0);
}
