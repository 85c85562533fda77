// What a staff view's pane shows on the screen, read back from its window:
// the pixels of its client area, and counts of a colour in a rectangle of
// pane coordinates.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class StaffPaneShot
{
public:
    explicit StaffPaneShot(HWND pane)
    {
        RECT client = {};
        ::GetClientRect(pane, &client);
        m_width = client.right;
        m_height = client.bottom;
        if (m_width <= 0 || m_height <= 0)
            return;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = m_width;
        bi.bmiHeader.biHeight = -m_height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC window = ::GetDC(pane);
        HDC memory = ::CreateCompatibleDC(window);
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(window, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, m_width, m_height, window, 0, 0, SRCCOPY);
        ::GdiFlush();
        const auto* words = static_cast<const uint32_t*>(bits);
        m_pixels.assign(words, words + static_cast<size_t>(m_width) * m_height);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(pane, window);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour at a pane point; white outside the pane.
    COLORREF Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return RGB(255, 255, 255);
        const uint32_t w = m_pixels[static_cast<size_t>(y) * m_width + x];
        return RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF);
    }
    // Pixels of exactly that colour in the rectangle (pane coordinates).
    int Count(COLORREF colour, RECT r) const
    {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(m_height, static_cast<int>(r.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(m_width, static_cast<int>(r.right)); ++x)
                n += Pixel(x, y) == colour;
        return n;
    }
    // Pixels darker than mid grey (ink) in the rectangle.
    int Ink(RECT r) const
    {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(m_height, static_cast<int>(r.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(m_width, static_cast<int>(r.right)); ++x)
            {
                const COLORREF c = Pixel(x, y);
                n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
            }
        return n;
    }
    // Pixels that differ from another shot's in the rectangle.
    int Differences(const StaffPaneShot& other, RECT r) const
    {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(m_height, static_cast<int>(r.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(m_width, static_cast<int>(r.right)); ++x)
                n += Pixel(x, y) != other.Pixel(x, y);
        return n;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
