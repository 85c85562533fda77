/*
 * Photographs a window through its own device context and reads such pictures back for checks.
 * SaveWindowShot makes the window repaint, copies it into a 24-bit bitmap and writes that as a BMP
 * file; ShotPicture loads a file of that layout and answers questions about its pixels. Its
 * coordinates count from the window's top-left corner, frame included, and ShotRect converts a
 * child's client area into them. Writer and reader both rely on rows being padded to a multiple of
 * four bytes.
 */
#include "tests/support/shots/WindowShot.h"

#include <vector>

namespace vlwtest {
namespace {

// Lets the window finish whatever painting its messages still ask for.
void DrainPaintMessages(HWND window)
{
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    // Handling one message can post others or invalidate the window again, so emptying the queue
    // and updating are repeated, for eight passes at most.
    for (int pass = 0; pass < 8; ++pass) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        UpdateWindow(window);
    }
    // GDI may batch drawing calls; this carries them out before the caller copies the picture.
    GdiFlush();
}

bool WriteBmp(const std::wstring& path, int width, int height, const void* bits, DWORD bitsSize)
{
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height; // bottom-up, as BMP files store rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = bitsSize;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bitsSize;

    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // The chain stops at the first failed or short write, and the file is then deleted, so no
    // truncated picture stays behind.
    bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) && written == sizeof file
        && WriteFile(out, &info, sizeof info, &written, nullptr) && written == sizeof info
        && WriteFile(out, bits, bitsSize, &written, nullptr) && written == bitsSize;
    CloseHandle(out);
    if (!ok)
        DeleteFileW(path.c_str());
    return ok;
}

} // namespace

std::wstring ShotFolder()
{
    wchar_t folder[MAX_PATH];
    // The result is 0 for an unset variable and the needed size for a value too long for the
    // buffer, so only a complete value passes the test below.
    DWORD n = GetEnvironmentVariableW(L"VLW_SHOT_DIR", folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return folder;
    return L"T:\\shots";
}

std::wstring SaveWindowShot(HWND window, const std::wstring& name)
{
    if (!IsWindow(window))
        return {};
    // Comes before the measuring, because a message handled here may still resize the window.
    DrainPaintMessages(window);

    RECT bounds;
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return {};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes the bitmap bottom-up, the row order WriteBmp declares, so its memory
    // can be written unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return {};

    // The window's own DC reads its surface, so windows above it or a
    // display that has not been updated yet do not show in the shot.
    HDC windowDc = GetWindowDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BOOL copied = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    // The pixels are later read straight from memory, so the copy must have finished by then.
    GdiFlush();
    SelectObject(memoryDc, old);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);

    std::wstring path;
    if (copied) {
        const std::wstring folder = ShotFolder();
        // The result is ignored because the folder may exist already; if it cannot be made,
        // opening the file in WriteBmp fails.
        CreateDirectoryW(folder.c_str(), nullptr);
        path = folder + L"\\" + name + L".bmp";
        // Rounds the row size up to a multiple of 4: width 5 gives 15 bytes of pixels and (15 + 3)
        // & ~3 = 16.
        const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        if (!WriteBmp(path, width, height, bits, stride * static_cast<DWORD>(height)))
            path.clear();
    }
    DeleteObject(bitmap);
    return path;
}

ShotPicture::ShotPicture(const std::wstring& path)
{
    HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    DWORD read = 0;
    bool ok = ReadFile(in, &file, sizeof file, &read, nullptr) && read == sizeof file && file.bfType == 0x4D42
        && ReadFile(in, &info, sizeof info, &read, nullptr) && read == sizeof info && info.biBitCount == 24
        && info.biWidth > 0 && info.biHeight > 0;
    if (ok) {
        const DWORD stride = (static_cast<DWORD>(info.biWidth) * 3 + 3) & ~3u;
        m_bits.resize(stride * static_cast<DWORD>(info.biHeight));
        ok = SetFilePointer(in, static_cast<LONG>(file.bfOffBits), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER
            && ReadFile(in, m_bits.data(), static_cast<DWORD>(m_bits.size()), &read, nullptr)
            && read == m_bits.size();
    }
    CloseHandle(in);
    if (!ok) {
        m_bits.clear();
        return;
    }
    // The size is set only once every pixel has been read; after any failure it stays 0 by 0 and
    // At answers CLR_INVALID everywhere.
    m_width = info.biWidth;
    m_height = info.biHeight;
}

COLORREF ShotPicture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    // With width 5 and height 10 a row takes 16 bytes, so pixel (1, 0) starts at (10 - 1 - 0) * 16
    // + 1 * 3 = 147.
    const size_t stride = (static_cast<size_t>(m_width) * 3 + 3) & ~static_cast<size_t>(3);
    // Rows are stored bottom-up, each pixel blue, green, red.
    const unsigned char* pixel = &m_bits[(static_cast<size_t>(m_height) - 1 - y) * stride + x * 3];
    return RGB(pixel[2], pixel[1], pixel[0]);
}

bool ShotPicture::Holds(const RECT& area, COLORREF colour) const
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == colour)
                return true;
    return false;
}

bool ShotPicture::Differs(const RECT& area, COLORREF colour) const
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // Points outside the picture are skipped, as CLR_INVALID would otherwise count as
            // another colour.
            const COLORREF at = At(x, y);
            if (at != CLR_INVALID && at != colour)
                return true;
        }
    return false;
}

RECT ShotRect(HWND top, HWND child)
{
    RECT window{}, area{};
    GetWindowRect(top, &window);
    GetClientRect(child, &area);
    // Maps both corners to screen coordinates, the ones GetWindowRect uses. A client area at (110,
    // 80) in a window at (100, 50) ends up at (10, 30).
    MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&area), 2);
    OffsetRect(&area, -window.left, -window.top);
    return area;
}

} // namespace vlwtest
