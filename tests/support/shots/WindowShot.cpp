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
    for (int pass = 0; pass < 8; ++pass) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        UpdateWindow(window);
    }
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
    DWORD n = GetEnvironmentVariableW(L"VLW_SHOT_DIR", folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return folder;
    return L"T:\\shots";
}

std::wstring SaveWindowShot(HWND window, const std::wstring& name)
{
    if (!IsWindow(window))
        return {};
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
    GdiFlush();
    SelectObject(memoryDc, old);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);

    std::wstring path;
    if (copied) {
        const std::wstring folder = ShotFolder();
        CreateDirectoryW(folder.c_str(), nullptr);
        path = folder + L"\\" + name + L".bmp";
        const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        if (!WriteBmp(path, width, height, bits, stride * static_cast<DWORD>(height)))
            path.clear();
    }
    DeleteObject(bitmap);
    return path;
}

} // namespace vlwtest
