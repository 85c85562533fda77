// Helpers of the window-utility tests: a 32-bit memory picture whose pixels
// can be read back, and a real top-level window.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// A 32-bit top-down DIB section selected into a memory DC, filled with one
// colour. GDI draws into it exactly, so GetPixel reads what was drawn.
class CTestCanvas
{
public:
    CTestCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~CTestCanvas()
    {
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    CTestCanvas(const CTestCanvas&) = delete;
    CTestCanvas& operator=(const CTestCanvas&) = delete;

    bool IsValid() const { return m_dc && m_bitmap; }
    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Fill(COLORREF color)
    {
        RECT all = {0, 0, m_width, m_height};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    // The pixel at device coordinates (x, y).
    COLORREF At(int x, int y) const
    {
        POINT origin;
        GetViewportOrgEx(m_dc, &origin);
        return GetPixel(m_dc, x - origin.x, y - origin.y);
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
};

// A top-level window of a private class, destroyed with the object. It is
// not shown: hiding a shown window waits for a window manager that the test
// display does not have.
class CTestWindow
{
public:
    CTestWindow(int x, int y, int width, int height, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = "VlwUtilTestWindow";
        RegisterClassA(&windowClass); // fails harmlessly once registered
        m_hwnd = CreateWindowExA(0, "VlwUtilTestWindow", "test", style, x, y, width,
                                 height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~CTestWindow()
    {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd;
};
