// 3-D frames, flicker-free text, the dimming checker and matching fonts,
// drawn into a memory picture and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "util/tests/WindowTestSupport.h"
#include "util/window/CheckerDimmer.h"
#include "util/window/Draw3dRect.h"
#include "util/window/DrawTextNF.h"
#include "util/window/MatchingFont.h"

namespace {

// Calls the drawing helpers on a canvas of known colour and compares the result with an
// expectation worked out separately for the pixels. The helpers get their colours and font from
// the device context, so each test sets these up first and some check that they are put back. The
// text tests share a fixture that owns the canvas and font, measures text with that font and scans
// the canvas for stray pixels. Magenta or white marks what was not drawn on.
const COLORREF kCanvasMagenta = RGB(255, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

TEST(WindowDraw3dRect, LinesHaveTheirColoursAtTheExactPixels)
{
    struct Case
    {
        const char* what;
        void (*draw)(HDC, const RECT&);
        // System colour indexes, not colours; GetSysColor turns them into colours in the loop.
        int topLeft;
        int bottomRight;
    };
    const Case cases[] = {
        {"inset", Draw3dRectInset, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
        {"outset", Draw3dRectOutset, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    };
    ASSERT_NE(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // Covers x 2 to 11 and y 3 to 9, which leaves untouched canvas on all four sides to reveal
    // lines that run too far.
    const RECT rect = {2, 3, 12, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestCanvas canvas(16, 14, kCanvasMagenta);
        ASSERT_TRUE(canvas.IsValid());
        c.draw(canvas.Dc(), rect);

        const COLORREF topLeft = GetSysColor(c.topLeft);
        const COLORREF bottomRight = GetSysColor(c.bottomRight);
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                COLORREF expected = kCanvasMagenta;
                // Each line stops short of one corner. Here top is x 2 to 10, left is y 3 to 8,
                // bottom is x 3 to 11 and right is y 4 to 8. The top-right pixel (11, 3) and the
                // bottom-left pixel (2, 9) therefore keep the canvas colour.
                bool top = y == rect.top && x >= rect.left && x <= rect.right - 2;
                bool left = x == rect.left && y >= rect.top && y <= rect.bottom - 2;
                bool bottom = y == rect.bottom - 1 && x >= rect.left + 1 && x <= rect.right - 1;
                bool right = x == rect.right - 1 && y >= rect.top + 1 && y <= rect.bottom - 2;
                if (top || left)
                    expected = topLeft;
                // The bottom and right lines are drawn last.
                if (bottom || right)
                    expected = bottomRight;
                ASSERT_EQ(expected, canvas.At(x, y)) << "pixel " << x << "," << y;
            }
        }
        // A new memory DC holds the stock black pen. Finding it again shows that the drawing
        // selected its own pens out, without which they could not be deleted.
        EXPECT_EQ(GetStockObject(BLACK_PEN), GetCurrentObject(canvas.Dc(), OBJ_PEN));
    }
}

// DrawTextNF with a plain (not anti-aliased) font, so every pixel of the
// rectangle is either the text colour or the background colour.
class WindowDrawTextNF : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_canvas.IsValid());
        // A negative height asks for the character height without internal leading.
        m_font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
        ASSERT_NE(nullptr, m_font);
        m_oldFont = SelectObject(m_canvas.Dc(), m_font);
        // DrawTextNF has no colour parameters: the text and background colours reach it through
        // the DC.
        SetTextColor(m_canvas.Dc(), kBlack);
        SetBkColor(m_canvas.Dc(), m_background);
    }
    void TearDown() override
    {
        SelectObject(m_canvas.Dc(), m_oldFont);
        DeleteObject(m_font);
    }

    // Measures with the font selected in the canvas, the one the text is drawn with, so the boxes
    // fit only after SetUp has selected it.
    SIZE Extent(const char* text)
    {
        SIZE size;
        GetTextExtentPoint32A(m_canvas.Dc(), text, static_cast<int>(std::strlen(text)), &size);
        return size;
    }

    // Checks that rect holds only background and text pixels, that every
    // text pixel lies inside box and that there is at least one; outside
    // rect (beyond the one-pixel bottom-right seam) the canvas is untouched.
    void ExpectTextOnlyIn(const RECT& rect, const RECT& box)
    {
        int textPixels = 0;
        for (int y = 0; y < m_canvas.Height(); ++y) {
            for (int x = 0; x < m_canvas.Width(); ++x) {
                COLORREF pixel = m_canvas.At(x, y);
                POINT point = {x, y};
                // PtInRect leaves out the right and bottom edges, so adding 1 to each admits
                // exactly one more column and row. Pixels there may have any colour, but black
                // ones must still lie inside box.
                RECT seam = {rect.left, rect.top, rect.right + 1, rect.bottom + 1};
                if (!PtInRect(&seam, point)) {
                    // A failed ASSERT returns from this helper only; the calling test goes on with
                    // its next statement.
                    ASSERT_EQ(kCanvasMagenta, pixel) << "outside at " << x << "," << y;
                    continue;
                }
                if (pixel == kBlack) {
                    ASSERT_TRUE(PtInRect(&box, point)) << "text outside its box at " << x << "," << y;
                    ++textPixels;
                } else if (PtInRect(&rect, point)) {
                    ASSERT_EQ(m_background, pixel) << "unpainted at " << x << "," << y;
                }
            }
        }
        // Without this count a call that painted only the background would pass.
        EXPECT_GT(textPixels, 0);
    }

    CTestCanvas m_canvas{160, 60, kCanvasMagenta};
    const COLORREF m_background = RGB(0, 200, 0);
    // Null until SetUp creates the font, because gtest runs TearDown even when an assertion ended
    // SetUp early.
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

TEST_F(WindowDrawTextNF, AlignsTheTextBoxAndPaintsTheMarginsInTheBackgroundColour)
{
    const RECT rect = {10, 8, 130, 48};
    const SIZE size = Extent("Hi");
    // The space left over beside and below the text. The rectangle is 120 x 40, so a text 12 wide
    // would leave 108: right alignment moves it by 108, centring by 54.
    const int freeX = (rect.right - rect.left) - size.cx;
    const int freeY = (rect.bottom - rect.top) - size.cy;
    struct Case
    {
        const char* what;
        unsigned short format;
        int dx, dy;
    };
    // Without DT_VCENTER the text stays at the top, hence dy 0 in all rows but the centred one. A
    // word-break text that fits on one line is placed like an ordinary one.
    const Case cases[] = {
        {"left", DT_LEFT, 0, 0},
        {"right", DT_RIGHT, freeX, 0},
        {"centre", DT_CENTER | DT_VCENTER, freeX / 2, freeY / 2},
        {"centre wins over right", DT_CENTER | DT_RIGHT, freeX / 2, 0},
        {"word break, fits on one line", DT_WORDBREAK | DT_RIGHT, freeX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one canvas; text left by the previous case would count as text outside
        // the box.
        m_canvas.Fill(kCanvasMagenta);
        DrawTextNF(m_canvas.Dc(), rect, "Hi", -1, c.format);
        RECT box = {rect.left + c.dx, rect.top + c.dy, rect.left + c.dx + size.cx,
                    rect.top + c.dy + size.cy};
        ExpectTextOnlyIn(rect, box);
    }
}

TEST_F(WindowDrawTextNF, CountLimitsTheText)
{
    const RECT rect = {10, 8, 130, 48};
    // Were the count ignored, " there" would put black pixels to the right of the box measured for
    // "Hi".
    DrawTextNF(m_canvas.Dc(), rect, "Hi there", 2, DT_LEFT);
    const SIZE size = Extent("Hi");
    ExpectTextOnlyIn(rect, {rect.left, rect.top, rect.left + size.cx, rect.top + size.cy});
}

TEST_F(WindowDrawTextNF, WordBreakWithALineFeedClearsTheRectangleAndWraps)
{
    const SIZE size = Extent("Hi");
    // Three lines high for two lines of text, so the background must also be painted below the
    // last line.
    const RECT rect = {10, 4, 130, 4 + 3 * size.cy};
    DrawTextNF(m_canvas.Dc(), rect, "Hi\nHi", -1, DT_WORDBREAK);

    // Two lines of text: one in each of the first two line bands.
    int firstBand = 0, secondBand = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            COLORREF pixel = m_canvas.At(x, y);
            // Text pixels are counted by row: the first size.cy rows go to firstBand, everything
            // lower to secondBand.
            if (pixel == kBlack)
                ++(y < rect.top + size.cy ? firstBand : secondBand);
            else
                ASSERT_EQ(m_background, pixel) << "unpainted at " << x << "," << y;
        }
    }
    EXPECT_GT(firstBand, 0);
    EXPECT_GT(secondBand, 0);
    EXPECT_EQ(kCanvasMagenta, m_canvas.At(rect.right + 2, rect.top)) << "only the rectangle is cleared";
}

TEST_F(WindowDrawTextNF, WordBreakWrapsATextWiderThanTheRectangle)
{
    const SIZE word = Extent("Wide");
    // One and a half words wide: with a word of 28 pixels the rectangle has 42, while two words
    // need at least 56.
    const RECT rect = {10, 4, 10 + word.cx + word.cx / 2, 4 + 3 * word.cy};
    DrawTextNF(m_canvas.Dc(), rect, "Wide Wide", -1, DT_WORDBREAK);
    int secondLine = 0;
    // Starts one line height down, so the first word's pixels are not counted.
    for (int y = rect.top + word.cy; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            secondLine += m_canvas.At(x, y) == kBlack;
    EXPECT_GT(secondLine, 0) << "the second word went to the second line";
}

// Whether the pattern pixel at (X, Y), counted from the pattern's origin, is
// black: written out independently of the class.
bool patternMarked(CCheckerDimmer::EStyle style, int X, int Y)
{
    // The % operator keeps the sign in C++, so 6 is added to bring negative coordinates into 0 to
    // 5: -10 gives -4, then 2. Both patterns repeat after 6 cells in each direction.
    X = ((X % 6) + 6) % 6;
    Y = ((Y % 6) + 6) % 6;
    if (style == CCheckerDimmer::eCheckerboard)
        return (X + Y) % 2 == 0;
    // Marks one cell in six: X 0 and 3 in row 0, 1 and 4 in row 2, 2 and 5 in row 4, none in odd
    // rows.
    return Y % 2 == 0 && X % 3 == (Y / 2) % 3;
}

TEST(WindowCheckerDimmer, PatternCellsStayFixedToTheOriginWhereverTheRectanglesLie)
{
    struct Case
    {
        const char* what;
        CCheckerDimmer::EStyle style;
        // The size given to the dimmer for its pattern. The expected picture does not use it, so
        // sizes such as 3 x 5 that do not fit the pattern's period must give the same cells.
        int patternWidth, patternHeight;
        // Added to a logical coordinate to get the pattern cell.
        int xOrigin, yOrigin;
        POINT viewport; // logical (0, 0) lies here on the canvas
        RECT rects[2];  // logical coordinates
    };
    // The two rectangles of a case meet along an edge, so a pattern restarted for each rectangle
    // would break there. In the third case canvas pixel (0, 0) is logical (-12, -9), cell (-10,
    // -6), which wraps to (2, 0): an unmarked cell, so the background colour is expected.
    const Case cases[] = {
        {"checkerboard", CCheckerDimmer::eCheckerboard, 8, 8, 0, 0, {0, 0},
         {{0, 0, 20, 13}, {20, 3, 37, 30}}},
        {"checkerboard, odd origin", CCheckerDimmer::eCheckerboard, 3, 5, 1, 0, {0, 0},
         {{1, 1, 19, 14}, {19, 2, 38, 29}}},
        {"sparse, left of and above the origin", CCheckerDimmer::eSparse, 4, 4, 2, 3, {12, 9},
         {{-12, -9, 5, 7}, {-12, 7, 25, 19}}},
        {"sparse, tiles starting on every row", CCheckerDimmer::eSparse, 7, 9, 0, 1, {0, 0},
         {{0, 0, 30, 1}, {0, 1, 30, 30}}},
    };
    // Black cells stay black; white cells AND the picture (white) with the
    // background colour.
    const COLORREF background = RGB(0xF0, 0xC0, 0x30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestCanvas canvas(40, 32, kWhite);
        ASSERT_TRUE(canvas.IsValid());
        HDC dc = canvas.Dc();
        SetViewportOrgEx(dc, c.viewport.x, c.viewport.y, nullptr);
        SetBkColor(dc, background);
        // A text colour that the expected picture does not contain, so the check after drawing can
        // tell whether it was put back.
        SetTextColor(dc, RGB(1, 2, 3));

        // One dimmer draws both rectangles, so the first Draw must not disturb the second.
        CCheckerDimmer dimmer(dc, c.patternWidth, c.patternHeight, c.xOrigin, c.yOrigin, c.style);
        for (const RECT& rect : c.rects)
            dimmer.Draw(dc, rect);
        EXPECT_EQ(RGB(1, 2, 3), GetTextColor(dc)) << "the text colour is restored";

        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                // The canvas is read in its own pixels, while the rectangles and the pattern use
                // logical coordinates, so the viewport origin is taken off first.
                POINT logical = {x - c.viewport.x, y - c.viewport.y};
                bool covered = PtInRect(&c.rects[0], logical) || PtInRect(&c.rects[1], logical);
                COLORREF expected = kWhite;
                if (covered)
                    expected = patternMarked(c.style, logical.x + c.xOrigin, logical.y + c.yOrigin)
                                   ? kBlack
                                   : background;
                ASSERT_EQ(expected, canvas.At(x, y)) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(WindowMatchingFont, CopiesTheFaceAndMetricsOfTheSelectedFont)
{
    CTestCanvas source(8, 8, kWhite);
    CTestCanvas target(8, 8, kWhite);
    HFONT font = CreateFontA(-19, 0, 0, 0, FW_BOLD, TRUE, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
    ASSERT_NE(nullptr, font);
    HGDIOBJ oldSource = SelectObject(source.Dc(), font);

    // Reads the font selected in the source DC, which therefore has to be selected before this
    // call. The new font belongs to the caller.
    HFONT matching = CreateMatchingFont(source.Dc(), target.Dc());
    ASSERT_NE(nullptr, matching);
    // Metrics and face name are reported for the font selected in a DC, so the new font must be
    // selected before it can be compared.
    HGDIOBJ oldTarget = SelectObject(target.Dc(), matching);

    TEXTMETRICA want, got;
    GetTextMetricsA(source.Dc(), &want);
    GetTextMetricsA(target.Dc(), &got);
    char wantFace[LF_FACESIZE], gotFace[LF_FACESIZE];
    // Asks for the face actually in use, not the name requested above, so the comparison also
    // holds where the system substitutes another face.
    GetTextFaceA(source.Dc(), sizeof(wantFace), wantFace);
    GetTextFaceA(target.Dc(), sizeof(gotFace), gotFace);
    EXPECT_STREQ(wantFace, gotFace);
    EXPECT_EQ(want.tmHeight, got.tmHeight);
    EXPECT_EQ(want.tmWeight, got.tmWeight);
    EXPECT_EQ(want.tmItalic, got.tmItalic);
    EXPECT_EQ(want.tmPitchAndFamily, got.tmPitchAndFamily);

    // Both fonts are selected out before they are deleted, since a font must not be deleted while
    // a DC holds it.
    SelectObject(target.Dc(), oldTarget);
    SelectObject(source.Dc(), oldSource);
    DeleteObject(matching);
    DeleteObject(font);
}

} // namespace
