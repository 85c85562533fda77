// Rectangles, coordinates, centring and the display's colour count, in real
// windows on the test display.
#include <gtest/gtest.h>

#include "util/tests/WindowTestSupport.h"
#include "util/window/CenterWindow.h"
#include "util/window/DisplayColors.h"
#include "util/window/WindowRects.h"

namespace {

// Checks the rectangle, point, centring and colour helpers against the platform's own functions or
// against worked values. Helpers that share a platform name are overloads told apart by their
// arguments, so tests call both forms side by side. The centring test changes the system-wide work
// area and relies on a scope guard to put it back.
bool sameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

TEST(WindowRects, ByValueFormsMatchThePlatformFormsWhichStayCallable)
{
    CTestWindow window(30, 40, 300, 200);
    HWND hwnd = window.Handle();
    ASSERT_NE(nullptr, hwnd);

    RECT platform;
    ASSERT_TRUE(GetWindowRect(hwnd, &platform));
    EXPECT_TRUE(sameRect(platform, GetWindowRect(hwnd)));
    EXPECT_EQ(300, platform.right - platform.left);

    ASSERT_TRUE(GetClientRect(hwnd, &platform));
    EXPECT_TRUE(sameRect(platform, GetClientRect(hwnd)));
    // A client rectangle starts at (0, 0), so its right and bottom equal the width and height.
    EXPECT_EQ(platform.right, GetClientCX(hwnd));
    EXPECT_EQ(platform.bottom, GetClientCY(hwnd));
    EXPECT_GT(GetClientCX(hwnd), 0);

    RECT none = GetWindowRect(static_cast<HWND>(nullptr));
    EXPECT_TRUE(IsRectEmpty(&none));
}

// For {10, 20, 30, 40} the inside runs from x 10 to 29 and y 20 to 39: (29, 39) is in, (30, 30) is
// out. A null rectangle contains nothing.
TEST(WindowRects, PtInRectTakesTheTopLeftEdgesButNotTheBottomRight)
{
    RECT rect = {10, 20, 30, 40};
    struct Case
    {
        int x, y;
        BOOL inside;
    };
    const Case cases[] = {
        {10, 20, 1}, {29, 39, 1}, {20, 30, 1}, {30, 30, 0}, {20, 40, 0}, {9, 30, 0}, {20, 19, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, PtInRect(&rect, c.x, c.y)) << c.x << "," << c.y;
        POINT point = {c.x, c.y};
        // Reduces both sides to true or false, since a BOOL only promises nonzero for success.
        EXPECT_EQ(c.inside != 0, PtInRect(&rect, point) != 0) << "the platform's form";
    }
    EXPECT_EQ(0, PtInRect(nullptr, 0, 0));
}

TEST(WindowRects, PointConversionsWorkInPlaceLikeThePlatformsAndRoundTrip)
{
    CTestWindow window(50, 60, 200, 150);
    HWND hwnd = window.Handle();
    ASSERT_NE(nullptr, hwnd);

    int x = 7, y = 9;
    ClientToScreen(hwnd, &x, &y);
    POINT point = {7, 9};
    ClientToScreen(hwnd, &point);
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
    // Without this check, conversions that did nothing would pass the round trip below.
    EXPECT_NE(7, x) << "the window does not sit at the screen's corner";

    ScreenToClient(hwnd, &x, &y);
    EXPECT_EQ(7, x);
    EXPECT_EQ(9, y);
}

// A taskbar along the top: the work area starts below it, and the window is
// centred in the work area, not on the whole screen.
TEST(WindowCenter, CentresTheWindowInTheWorkArea)
{
    RECT saved;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved, 0));
    // A failed ASSERT returns from the test at once; the destructor still restores the saved work
    // area then.
    struct Restore
    {
        RECT area;
        ~Restore() { SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0); }
    } restore = {saved};

    RECT work = {0, 100, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0));
    EXPECT_TRUE(sameRect(work, GetShellWorkspaceRect()));

    CTestWindow window(0, 0, 301, 201, WS_POPUP);
    ASSERT_NE(nullptr, window.Handle());
    CenterWindow(window.Handle(), 1);
    RECT rect = GetWindowRect(window.Handle());
    EXPECT_EQ(301, rect.right - rect.left);
    EXPECT_EQ(201, rect.bottom - rect.top);
    EXPECT_EQ((work.right - 301) / 2, rect.left);
    // On a screen 768 high this is 100 + (768 - 100 - 201) / 2 = 333, the odd half pixel dropped;
    // centring on the whole screen would give 283.
    EXPECT_EQ(100 + (work.bottom - 100 - 201) / 2, rect.top) << "below the taskbar's place";
}

// Depth 24 gives 16777216. Depth 32 would need 2^32, which a 32-bit unsigned long can't hold, so
// 32 and 48 both expect 2147483648.
TEST(WindowColors, ColorCountIsTwoToTheDepthCappedAtTwoToThe31)
{
    struct Case
    {
        int bits;
        unsigned long colors;
    };
    const Case cases[] = {
        {0, 1},          {1, 2},         {4, 16},
        {8, 256},        {16, 65536},    {24, 16777216},
        {32, 2147483648UL}, {48, 2147483648UL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colors, ColorCountForBitDepth(c.bits)) << c.bits << " bits";
}

TEST(WindowColors, TheDisplaysColorCountFollowsItsDepth)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    // Total depth is planes times bits per plane.
    int bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);

    // The test display is 24 bits deep; the platform reports 24 or 32 bits.
    ASSERT_TRUE(bits == 24 || bits == 32) << bits;
    EXPECT_EQ(bits == 24 ? 16777216UL : 2147483648UL, GetNumberOfColors());
    EXPECT_EQ(GetNumberOfColors(), GetNumberOfColors());
}

} // namespace
