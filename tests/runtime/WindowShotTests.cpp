// Screenshots: a window with a caption and a known client colour is read
// back whole, frame included.
#include "tests/support/shots/WindowShot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Opens a small framed window, has SaveWindowShot write it to a bitmap file, and checks pixels of
// that file against the live window. PaintRed fills the client area with one known colour, so a
// pixel there is predictable, while a caption pixel must be neither that colour nor black. The
// window's position is measured before it is destroyed, because the file is read only afterwards.
const COLORREF kClientColour = RGB(200, 30, 40);

LRESULT CALLBACK PaintRed(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // wParam carries the device context to fill. Returning 1 tells Windows the background is
    // erased, so the class needs no brush of its own.
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kClientColour);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Bmp {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    // Pixel (x, y) counted from the top-left, as the window shows it.
    COLORREF At(int x, int y) const
    {
        // Rows are padded to a multiple of four bytes: a width of 301 takes 903 bytes of pixels
        // and a stride of 904.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
        // Rows are stored bottom-up, so with a height of 200 the top line, y = 0, is row 199.
        const size_t row = static_cast<size_t>(height - 1 - y);
        const unsigned char* p = bytes.data() + 54 + row * stride + static_cast<size_t>(x) * 3;
        // Each pixel is stored blue, green, red. The caller must keep x and y inside the bitmap,
        // as nothing here checks them.
        return RGB(p[2], p[1], p[0]);
    }
};

Bmp ReadBmp(const std::wstring& path)
{
    Bmp bmp;
    std::ifstream in(path.c_str(), std::ios::binary);
    bmp.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A missing or shorter file leaves both sizes at 0, so the size assertions stop the test
    // before At reads a pixel.
    if (bmp.bytes.size() >= 54) {
        bmp.width = *reinterpret_cast<const LONG*>(&bmp.bytes[18]);
        bmp.height = *reinterpret_cast<const LONG*>(&bmp.bytes[22]);
    }
    return bmp;
}

std::string ClassOf(HWND window)
{
    char name[64] = "(none)";
    if (window)
        GetClassNameA(window, name, sizeof name);
    return name;
}

TEST(WindowShot, ReadsBackTheWindowWithItsFrame)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PaintRed;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VlwShotTestWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowW(L"VlwShotTestWindow", L"Shot", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                40, 40, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    const std::wstring path = vlwtest::SaveWindowShot(window, L"runtime-window-shot");
    ASSERT_FALSE(path.empty());
    RECT bounds, client;
    GetWindowRect(window, &bounds);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // What the caption met, for a failure to name: the active window and
    // the top-level window at the caption's middle.
    const POINT captionMiddle{(bounds.left + bounds.right) / 2, (bounds.top + origin.y) / 2};
    const std::string state = "active " + ClassOf(GetActiveWindow()) + ", foreground " + ClassOf(GetForegroundWindow())
                              + ", at the caption " + ClassOf(GetAncestor(WindowFromPoint(captionMiddle), GA_ROOT));
    DestroyWindow(window);

    const Bmp bmp = ReadBmp(path);
    ASSERT_EQ(bmp.width, bounds.right - bounds.left);
    ASSERT_EQ(bmp.height, bounds.bottom - bounds.top);
    // Screen coordinates become bitmap ones by subtracting the window's corner, which is pixel (0,
    // 0) of the shot.
    const int clientLeft = origin.x - bounds.left, clientTop = origin.y - bounds.top;
    ASSERT_GT(clientTop, 0) << "the window has a caption above its client area";
    EXPECT_EQ(bmp.At(clientLeft + client.right / 2, clientTop + client.bottom / 2), kClientColour);
    const COLORREF caption = bmp.At(bmp.width / 2, clientTop / 2);
    EXPECT_NE(caption, kClientColour);
    EXPECT_NE(caption, RGB(0, 0, 0)) << "the caption is drawn; " << state;
}

} // namespace
