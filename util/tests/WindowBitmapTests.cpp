// Bitmap resources recoloured to system colours, and owner-drawn bitmap
// buttons, read back pixel by pixel. The picture is the test program's
// resource TEST_SYSCOLORS (see WindowTestResourceIds.h).
#include <gtest/gtest.h>

#include <set>

#include "util/tests/WindowTestResourceIds.h"
#include "util/tests/WindowTestSupport.h"
#include "util/window/BitmapButton.h"
#include "util/window/SysColorBitmap.h"

namespace {

// Checks two users of one small picture: LoadSysColorBitmap, which returns a recoloured bitmap,
// and DrawBitmapButton, which paints the picture into an owner-drawn item. Loaded bitmaps are
// sampled by readPixels, while buttons are drawn on a canvas and looked up by coordinate. The
// expected colours come from GetSysColor at run time, so the tests follow the desktop's colours
// and first assert that the ones they must tell apart differ. Red is in the picture as a colour
// that is not a key.
const COLORREF kRed = RGB(255, 0, 0);
// Fills the canvases before drawing, so a pixel that is still magenta was not painted.
const COLORREF kMagenta = RGB(255, 0, 255);

// Colour indexes whose colours differ from each other and from red, so
// every replaced entry can be told apart.
const int kText = COLOR_HIGHLIGHT;
const int kShadow = COLOR_ACTIVECAPTION;
const int kFace = COLOR_INFOBK;
const int kHighlight = COLOR_WINDOWTEXT;

// The top row (the key colours, then red) and one pixel of the rows below.
struct Pixels
{
    // Columns 0 to 4 of row 0, in the order black, dark grey, light grey, white, red.
    COLORREF top[5];
    COLORREF below;
};

// Gives false, with pixels left unfilled, unless the bitmap is exactly 8 x 4. Callers assert the
// result before they use the colours.
bool readPixels(HBITMAP bitmap, Pixels* pixels)
{
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth != 8 || info.bmHeight != 4)
        return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int x = 0; x < 5; ++x)
        pixels->top[x] = GetPixel(dc, x, 0);
    pixels->below = GetPixel(dc, 3, 2);
    // The bitmap has to leave the DC before the DC goes and before the caller deletes it, because
    // GDI does not delete a bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    return true;
}

// Holds the tests back unless the colours can be told apart: a failed assertion in SetUp keeps the
// test body from running.
class WindowSysColorBitmap : public testing::Test
{
protected:
    void SetUp() override
    {
        // A set drops duplicates, so it has five entries only if the four system colours and red
        // all differ.
        std::set<COLORREF> colors = {GetSysColor(kText), GetSysColor(kShadow), GetSysColor(kFace),
                                     GetSysColor(kHighlight), kRed};
        ASSERT_EQ(5u, colors.size()) << "the chosen system colours must differ";
    }

    HINSTANCE m_module = GetModuleHandleA(nullptr);
};

TEST_F(WindowSysColorBitmap, KeyColoursTakeTheirSystemColoursAndOthersStay)
{
    HBITMAP bitmap = LoadSysColorBitmap(m_module, TEST_SYSCOLORS_BITMAP, 0, kText, kShadow, kFace,
                                        kHighlight);
    ASSERT_NE(nullptr, bitmap);
    Pixels pixels;
    ASSERT_TRUE(readPixels(bitmap, &pixels));
    // The caller owns the returned bitmap. The colours are already copied, so it can be deleted
    // before the checks.
    DeleteObject(bitmap);

    EXPECT_EQ(GetSysColor(kText), pixels.top[0]) << "black";
    EXPECT_EQ(GetSysColor(kShadow), pixels.top[1]) << "dark grey";
    EXPECT_EQ(GetSysColor(kFace), pixels.top[2]) << "light grey";
    EXPECT_EQ(GetSysColor(kHighlight), pixels.top[3]) << "white";
    EXPECT_EQ(kRed, pixels.top[4]) << "no key colour";
    EXPECT_EQ(kRed, pixels.below);
}

TEST_F(WindowSysColorBitmap, TwoToneTurnsEverythingButLightGreyIntoTheShadowColour)
{
    // The 1 asks for the two-tone form. The same four indexes are passed, but the text and
    // highlight colours must not appear in the result.
    HBITMAP bitmap = LoadSysColorBitmap(m_module, TEST_SYSCOLORS_BITMAP, 1, kText, kShadow, kFace,
                                        kHighlight);
    ASSERT_NE(nullptr, bitmap);
    Pixels pixels;
    ASSERT_TRUE(readPixels(bitmap, &pixels));
    DeleteObject(bitmap);

    const COLORREF shadow = GetSysColor(kShadow);
    EXPECT_EQ(shadow, pixels.top[0]);
    EXPECT_EQ(shadow, pixels.top[1]);
    EXPECT_EQ(GetSysColor(kFace), pixels.top[2]);
    EXPECT_EQ(shadow, pixels.top[3]);
    EXPECT_EQ(shadow, pixels.top[4]);
    EXPECT_EQ(shadow, pixels.below);
}

TEST_F(WindowSysColorBitmap, AMissingOrDamagedResourceGivesNull)
{
    EXPECT_EQ(nullptr, LoadSysColorBitmap(m_module, "TEST_NO_SUCH_BITMAP", 0, kText, kShadow,
                                          kFace, kHighlight));
    // GetModuleHandleA finds only a module already loaded into the process and adds no reference,
    // so nothing is released here.
    EXPECT_EQ(nullptr, LoadSysColorBitmap(GetModuleHandleA("VLWUTIL.DLL"), TEST_SYSCOLORS_BITMAP,
                                          0, kText, kShadow, kFace, kHighlight))
        << "another module's resources";
    EXPECT_EQ(nullptr, LoadSysColorBitmap(m_module, TEST_TRUNCATED_BITMAP, 0, kText, kShadow,
                                          kFace, kHighlight))
        << "pixels missing from the resource";
}

// The 8 x 4 picture centred in a 40 x 40 button: its top-left (black, drawn
// in COLOR_BTNTEXT) at (16, 18) from the item rectangle's corner, one pixel
// further right and down while pressed.
TEST(WindowBitmapButton, CentresThePictureAndShiftsItWhilePressed)
{
    struct Case
    {
        const char* what;
        RECT item;
        UINT state;
        POINT corner;
    };
    // The corner is in canvas coordinates: (40 - 8) / 2 = 16 and (40 - 4) / 2 = 18. Pressed adds 1
    // to both, and the third item adds its own left and top: 10 + 16 = 26, 6 + 18 = 24.
    const Case cases[] = {
        {"raised", {0, 0, 40, 40}, 0, {16, 18}},
        {"pressed", {0, 0, 40, 40}, ODS_SELECTED, {17, 19}},
        {"raised, item away from the origin", {10, 6, 50, 46}, 0, {26, 24}},
    };
    // With equal colours the picture's black corner could not be told from the face around it.
    ASSERT_NE(GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestCanvas canvas(60, 60, kMagenta);
        ASSERT_TRUE(canvas.IsValid());
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = c.state;
        item.hDC = canvas.Dc();
        item.rcItem = c.item;
        DrawBitmapButton(GetModuleHandleA(nullptr), TEST_SYSCOLORS_BITMAP, &item);

        EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), canvas.At(c.corner.x, c.corner.y));
        // Red is no key colour and stays red, so finding it four columns to the right confirms the
        // picture's horizontal place.
        EXPECT_EQ(kRed, canvas.At(c.corner.x + 4, c.corner.y)) << "the picture's fifth column";
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.At(c.corner.x - 1, c.corner.y - 1))
            << "the face around the picture";
        EXPECT_NE(kMagenta, canvas.At(c.item.left, c.item.top)) << "the edge is drawn";
        // A RECT excludes its right and bottom edges, so this is the first pixel diagonally
        // outside the item, (40, 40) for the raised case.
        EXPECT_EQ(kMagenta, canvas.At(c.item.right, c.item.bottom)) << "only the item is drawn";
    }
}

TEST(WindowBitmapButton, AFocusChangeDrawsNothing)
{
    CTestCanvas canvas(40, 40, kMagenta);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_FOCUS;
    item.hDC = canvas.Dc();
    item.rcItem = {0, 0, 40, 40};
    DrawBitmapButton(GetModuleHandleA(nullptr), TEST_SYSCOLORS_BITMAP, &item);
    // The two pixels are where a full drawing would put the edge and the picture's corner.
    EXPECT_EQ(kMagenta, canvas.At(0, 0));
    EXPECT_EQ(kMagenta, canvas.At(16, 18));
}

} // namespace
