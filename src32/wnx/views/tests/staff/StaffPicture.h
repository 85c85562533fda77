// A white 24-bit picture to draw notation into, read back pixel by pixel
// and saved as a BMP beside the test run's screenshots.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/shots/WindowShot.h"

// Drawing goes through a memory device context whose selected bitmap keeps its pixels in memory
// the program can address. Ink, Pixel and Save therefore read the very bits GDI drew, after
// flushing GDI's batched calls so that no drawing is still pending. Handles live as long as the
// picture, and the stride is worked out in one place for reading and saving alike. A second class
// keeps a private font loaded for its own lifetime, and its added() tells a test whether notation
// can be drawn with it.
class StaffPicture
{
public:
    StaffPicture(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height makes the rows run top-down, so row y starts at Stride() * y with no
        // flipping.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        // The previous bitmap is kept because a bitmap still selected into a context cannot be
        // deleted; the destructor puts it back first.
        m_old = ::SelectObject(m_dc, m_bitmap);
        ::PatBlt(m_dc, 0, 0, width, height, WHITENESS);
    }
    ~StaffPicture()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // A copy would delete the same GDI handles a second time.
    StaffPicture(const StaffPicture&) = delete;
    StaffPicture& operator=(const StaffPicture&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool Ink(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        ::GdiFlush();
        const unsigned char* p = static_cast<const unsigned char*>(m_bits) + Stride() * y + 3 * x;
        // All three channels must be dark: pure red (255, 0, 0) does not count as ink.
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    }
    // The point must lie inside the picture. The bytes are stored blue, green, red, hence the
    // reversed order for RGB.
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        const unsigned char* p = static_cast<const unsigned char*>(m_bits) + Stride() * y + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    int InkCount() const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += Ink(x, y);
        return n;
    }
    // Writes NAME.bmp into the shots folder; the path, or empty on failure.
    std::wstring Save(const std::wstring& name) const
    {
        ::GdiFlush();
        const std::wstring folder = vlwtest::ShotFolder();
        ::CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring path = folder + L"\\" + name + L".bmp";
        const DWORD size = static_cast<DWORD>(Stride() * m_height);
        BITMAPFILEHEADER fh{};
        BITMAPINFOHEADER ih{};
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof ih;
        fh.bfSize = fh.bfOffBits + size;
        ih.biSize = sizeof ih;
        ih.biWidth = m_width;
        // Negative again, to match the order in memory, so the bits go out in one write.
        ih.biHeight = -m_height;
        ih.biPlanes = 1;
        ih.biBitCount = 24;
        HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return {};
        DWORD written = 0;
        bool ok = ::WriteFile(f, &fh, sizeof fh, &written, nullptr) && ::WriteFile(f, &ih, sizeof ih, &written, nullptr) &&
                  ::WriteFile(f, m_bits, size, &written, nullptr);
        ::CloseHandle(f);
        return ok ? path : std::wstring();
    }

private:
    // DIB rows are padded to a multiple of four bytes: a width of 850 needs 2550 bytes and gets
    // 2552.
    int Stride() const { return (m_width * 3 + 3) & ~3; }
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

// The notation font file beside the test program, added for this process.
class NotationFontFile
{
public:
    NotationFontFile()
    {
        char path[MAX_PATH];
        const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string p(path, n);
        // Keeps the folder with its trailing backslash; with no backslash, npos + 1 wraps to 0 and
        // the bare file name is left.
        m_path = p.substr(0, p.find_last_of('\\') + 1) + "VLWNOTE.TTR";
        m_added = ::AddFontResourceExA(m_path.c_str(), FR_PRIVATE, nullptr) > 0;
    }
    ~NotationFontFile()
    {
        // Removal has to name the same path and flags as the adding call.
        if (m_added)
            ::RemoveFontResourceExA(m_path.c_str(), FR_PRIVATE, nullptr);
    }
    bool added() const { return m_added; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    bool m_added = false;
};
