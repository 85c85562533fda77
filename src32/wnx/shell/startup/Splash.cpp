/*
 * Shows a picture loaded from disk in a borderless topmost window during start-up and can hold the
 * caller until a minimum time has passed. ShowSplash creates the window, whose WM_CREATE loads the
 * picture and fits the window to it, and then sets the closing time. CloseSplash sleeps out what
 * is left of that time and destroys the window, which frees the picture. A null g_splash means no
 * splash is up, and the later calls test it.
 */
#include "src32/wnx/shell/startup/Splash.h"

#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

const char kSplashClass[] = "SplashScreen";

HWND g_splash = nullptr;
// Belongs to the splash window: loaded in WM_CREATE, deleted in WM_DESTROY.
HBITMAP g_picture = nullptr;
DWORD g_closeAfter = 0;

DWORD splashSystemClock()
{
    return ::GetTickCount();
}

void systemSleep(DWORD ms)
{
    ::Sleep(ms);
}

void paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    HPALETTE oldPalette = nullptr;
    // The palette must be in the device context before the picture is drawn; the old one goes back
    // before EndPaint.
    if (HalftonePalette)
    {
        oldPalette = ::SelectPalette(dc, HalftonePalette, FALSE);
        ::RealizePalette(dc);
    }
    ::SetStretchBltMode(dc, HALFTONE);
    BITMAP info = {};
    ::GetObjectA(g_picture, sizeof info, &info);
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, g_picture);
    ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    if (oldPalette)
        ::SelectPalette(dc, oldPalette, FALSE);
    ::EndPaint(window, &ps);
}

LRESULT splashMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        g_picture = static_cast<HBITMAP>(::LoadImageA(nullptr, ProgramFile("Splash.dib").c_str(), IMAGE_BITMAP, 0,
                                                      0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        // Returning -1 from WM_CREATE makes CreateWindowEx fail, so without the picture ShowSplash
        // returns 0.
        if (!g_picture)
            return -1;
        BITMAP info = {};
        ::GetObjectA(g_picture, sizeof info, &info);
        RECT work = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        const int x = ((work.right - work.left) - info.bmWidth) / 2;
        const int y = ((work.bottom - work.top) - info.bmHeight) / 2;
        ::MoveWindow(window, x, y, info.bmWidth, info.bmHeight, FALSE);
        return 0;
    }
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DESTROY:
        if (g_picture)
            ::DeleteObject(g_picture);
        g_picture = nullptr;
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK splashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A C++ exception must not leave a window procedure and pass through the system code that
    // called it.
    try
    {
        return splashMessage(window, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

DWORD (*SplashClock)() = splashSystemClock;
void (*SplashSleep)(DWORD ms) = systemSleep;

int ShowSplash(DWORD delayMs)
{
    HDC display = ::GetDC(nullptr);
    // Colour depth is bits per pixel times planes: 8 x 1 gives 8, so 256 colours get no splash.
    const int bits = ::GetDeviceCaps(display, BITSPIXEL) * ::GetDeviceCaps(display, PLANES);
    ::ReleaseDC(nullptr, display);
    if (bits <= 8)
        return 0;

    WNDCLASSA cls = {};
    cls.lpfnWndProc = splashProc;
    cls.hInstance = g_hInstance;
    cls.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    cls.lpszClassName = kSplashClass;
    WNDCLASSA existing;
    // The class stays registered after the window is gone, so a second call finds it and does not
    // register it again.
    if (!::GetClassInfoA(g_hInstance, kSplashClass, &existing) && !::RegisterClassA(&cls))
        return 0;
    g_splash = ::CreateWindowExA(WS_EX_TOOLWINDOW, kSplashClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 g_hInstance, nullptr);
    if (!g_splash)
        return 0;
    ::SetWindowPos(g_splash, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::UpdateWindow(g_splash);
    // Counted from after the first paint. A delay of 15000 becomes 10000.
    g_closeAfter = SplashClock() + (delayMs < kLongestSplashDelay ? delayMs : kLongestSplashDelay);
    return 1;
}

void CloseSplash(int immediately)
{
    if (g_splash)
    {
        if (!immediately)
        {
            const DWORD now = SplashClock();
            // The unsigned difference read as signed survives the tick counter's wrap: closing at
            // 0x100 with the clock at 0xFFFFFF00 leaves 0x200, or 512 ms. A time already past
            // comes out negative and does not wait.
            const long left = static_cast<long>(g_closeAfter - now);
            if (left > 0)
                SplashSleep(static_cast<DWORD>(left));
        }
        ::DestroyWindow(g_splash);
        g_splash = nullptr;
    }
    if (FrameWindow)
        ::SetFocus(FrameWindow);
}

void SetSplashTopmost(int on)
{
    if (g_splash)
        ::SetWindowPos(g_splash, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND SplashWindow()
{
    return g_splash;
}
