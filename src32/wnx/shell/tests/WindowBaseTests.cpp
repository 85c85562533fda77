// The window and tool bases and the drawing and keyboard helpers.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/shell/wndbase/ListBoxPairLine.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/shell/wndbase/Tool.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"

namespace {

// Detaching on destruction takes the handle's entry out with the object, which the test below
// checks once its block has closed.
struct View : CBaseWindow
{
    ~View() override { Detach(); }
};

// The popup is created without WS_VISIBLE, so a test that needs it on screen shows it itself.
HWND plainWindow()
{
    return ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(BaseWindow, FindsTheObjectOfAWindowOnlyWhileThatObjectHoldsIt)
{
    HWND first = plainWindow(), second = plainWindow();
    {
        View a, b;
        EXPECT_EQ(nullptr, CBaseWindow::FromHandle(first));
        a.Attach(first);
        EXPECT_EQ(&a, CBaseWindow::FromHandle(first));

        // The entry overwritten by an object that then holds another handle.
        b.Attach(first);
        EXPECT_EQ(&b, CBaseWindow::FromHandle(first));
        b.Attach(second);
        // Moving b to second drops the entry for first. The entry does not fall back to a,
        // although a was attached to first and has not been detached.
        EXPECT_EQ(nullptr, CBaseWindow::FromHandle(first));
        EXPECT_EQ(&b, CBaseWindow::FromHandle(second));

        // a detaching does not remove b's entry.
        a.Attach(second);
        // b already held second, but a has just overwritten the entry, so b attaches again to
        // become the latest holder.
        b.Attach(second);
        a.Detach();
        EXPECT_EQ(&b, CBaseWindow::FromHandle(second));
    }
    EXPECT_EQ(nullptr, CBaseWindow::FromHandle(second));
    EXPECT_EQ(nullptr, CBaseWindow::FromHandle(nullptr));
    ::DestroyWindow(first);
    ::DestroyWindow(second);
}

TEST(Tool, ReleasesTheCaptureOfItsWindowOnMouseUpAndCancel)
{
    HWND window = plainWindow();
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    // The tool is built on a null pointer; the window whose capture is to be released comes with
    // each call.
    CTool tool(nullptr);
    // Pass 0 ends the capture by a mouse up and pass 1 by a cancel. Each pass takes the capture
    // anew because the one before gave it up.
    for (int cancel : {0, 1})
    {
        ::SetCapture(window);
        // Without this check the final test for no capture could pass although none was ever
        // taken.
        ASSERT_EQ(window, ::GetCapture());
        tool.OnMouseUp(plainWindow(), 0, 0, 0); // another window: kept
        EXPECT_EQ(window, ::GetCapture());
        if (cancel)
            tool.OnCancelMode(window);
        else
            tool.OnMouseUp(window, 0, 0, 0);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
    ::DestroyWindow(window);
}

// A white memory bitmap to draw on and read back.
struct Canvas
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    int size;
    explicit Canvas(int side = 40) : size(side)
    {
        HDC screen = ::GetDC(nullptr);
        // The bitmap is made to match the screen and not dc: a new memory DC holds a monochrome
        // bitmap, and one compatible with it would be monochrome too.
        bitmap = ::CreateCompatibleBitmap(screen, size, size);
        ::ReleaseDC(nullptr, screen);
        // The DC's first bitmap is kept because the destructor must select it back: GDI does not
        // delete a bitmap that is still selected into a DC.
        old = ::SelectObject(dc, bitmap);
        ::PatBlt(dc, 0, 0, size, size, WHITENESS);
    }
    ~Canvas()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // GetPixel takes logical coordinates, so a test that moved the window origin must set it back
    // to 0, 0 before reading. A point outside the bitmap gives CLR_INVALID and so counts as not
    // black.
    bool Black(int x, int y) const { return ::GetPixel(dc, x, y) == RGB(0, 0, 0); }
    int BlackCount() const
    {
        int count = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                count += Black(x, y);
        return count;
    }
};

TEST(DrawHelpers, BlackRectanglesAreNormalisedAndFilled)
{
    struct Case
    {
        int left, top, right, bottom;
        // Right and bottom are exclusive, as usual for a RECT: the last black pixel is at right -
        // 1, bottom - 1.
        RECT filled;
    };
    // An empty rectangle grows to one pixel, swapped corners are put in order, and an ordered
    // rectangle stays as it is. The areas are 1, 10 * 4 = 40 and 4 * 6 = 24 pixels.
    const Case cases[] = {
        {10, 10, 10, 10, {10, 10, 11, 11}},
        {20, 5, 10, 1, {10, 1, 20, 5}},
        {2, 3, 6, 9, {2, 3, 6, 9}},
    };
    for (const Case& c : cases)
    {
        const RECT r = NormalBlackRect(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(c.filled.left, r.left);
        EXPECT_EQ(c.filled.top, r.top);
        EXPECT_EQ(c.filled.right, r.right);
        EXPECT_EQ(c.filled.bottom, r.bottom);
        // Each case gets a fresh white canvas, since the black pixels are counted over the whole
        // of it.
        Canvas canvas;
        DrawBlackRect(canvas.dc, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ((c.filled.right - c.filled.left) * (c.filled.bottom - c.filled.top), canvas.BlackCount());
        EXPECT_TRUE(canvas.Black(c.filled.left, c.filled.top));
        EXPECT_TRUE(canvas.Black(c.filled.right - 1, c.filled.bottom - 1));
    }
}

TEST(DrawHelpers, TheDragFrameInvertsAndDrawingItTwiceRemovesIt)
{
    Canvas canvas;
    const int rop = ::SetROP2(canvas.dc, R2_COPYPEN);
    HGDIOBJ pen = ::GetCurrentObject(canvas.dc, OBJ_PEN);
    DrawXorRect(canvas.dc, 5, 5, 20, 10);
    // Both corners are read because a pixel inverted twice within one drawing would be white
    // again.
    EXPECT_TRUE(canvas.Black(5, 5));
    EXPECT_TRUE(canvas.Black(25, 15)); // the far corner is width + 1 on
    EXPECT_FALSE(canvas.Black(15, 10)); // hollow
    EXPECT_EQ(R2_COPYPEN, ::GetROP2(canvas.dc));
    EXPECT_EQ(pen, ::GetCurrentObject(canvas.dc, OBJ_PEN));
    DrawXorRect(canvas.dc, 5, 5, 20, 10);
    EXPECT_EQ(0, canvas.BlackCount());
    ::SetROP2(canvas.dc, rop);
}

TEST(ListBoxPairLine, LinksTheSelectedItemsAcrossTheGapAndFollowsScrolling)
{
    HWND dialog = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                    nullptr);
    // Twenty items are more than a list 100 pixels high can show, so the selected ones can be
    // scrolled out of sight later.
    auto makeList = [dialog](int x) {
        HWND list = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, x, 10, 100, 100,
                                      dialog, nullptr, nullptr, nullptr);
        for (int i = 0; i < 20; ++i)
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        return list;
    };
    HWND left = makeList(10), right = makeList(150);
    ::SendMessageA(left, LB_SETCURSEL, 2, 0);
    ::SendMessageA(right, LB_SETCURSEL, 4, 0);

    CListBoxPairLine line(PS_SOLID, 1, RGB(0, 0, 0), RGB(255, 255, 255));
    ASSERT_TRUE(line.Attach(dialog, left, right));
    EXPECT_EQ(&line, CListBoxPairLine::OfDialog(dialog));
    const RECT gap = line.Gap();
    // The gap is in the dialog's client coordinates: the left list ends at 10 + 100 = 110 and the
    // right one starts at 150.
    EXPECT_EQ(110, gap.left);
    EXPECT_EQ(150, gap.right);
    EXPECT_EQ(10, gap.top);
    RECT box;
    ::GetWindowRect(left, &box);
    // GetWindowRect answers in screen coordinates, so only the height is taken from it and added
    // to the list's top of 10.
    EXPECT_EQ(10 + box.bottom - box.top, gap.bottom); // lists keep whole items, so may be shorter
    const int middle = (gap.left + gap.right) / 2;

    const CListBoxPairLine::Anchor from = CListBoxPairLine::AnchorOf(dialog, left);
    const CListBoxPairLine::Anchor to = CListBoxPairLine::AnchorOf(dialog, right);
    ASSERT_TRUE(from.found && to.found);
    EXPECT_FALSE(from.hidden || to.hidden);
    // Both lists still show their first item on top, so item 4 lies lower than item 2.
    EXPECT_LT(from.y, to.y);
    {
        Canvas canvas(100); // the line drawn shifted into it
        ::SetWindowOrgEx(canvas.dc, gap.left - 2, from.y - 2, nullptr);
        line.DrawLink(canvas.dc, left, right);
        ::SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
        // The origin put gap.left and from.y at pixel 2, so canvas x is dialog x - 108: the
        // middle, 130, is read at 22 and the last column before the right list, 149, at 41.
        EXPECT_TRUE(canvas.Black(2, 2));                         // leaves the left list
        EXPECT_TRUE(canvas.Black(middle - gap.left + 2, to.y - from.y)); // down the middle
        EXPECT_TRUE(canvas.Black(gap.right - gap.left + 1, to.y - from.y + 2)); // reaches the right list
    }

    // The right item scrolled out of sight above: the line ends in the
    // middle at the list's top.
    ::SendMessageA(right, LB_SETTOPINDEX, 10, 0);
    const CListBoxPairLine::Anchor above = CListBoxPairLine::AnchorOf(dialog, right);
    EXPECT_TRUE(above.hidden);
    EXPECT_EQ(10, above.y);
    {
        Canvas canvas(100);
        ::SetWindowOrgEx(canvas.dc, gap.left - 2, 8, nullptr);
        line.DrawLink(canvas.dc, left, right);
        ::SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
        // With the origin's y at 8, the list's top of 10 is canvas row 2. Row 3 is on the upright
        // part, while row 2 beside the right list stays white because the line stops in the
        // middle.
        EXPECT_TRUE(canvas.Black(middle - gap.left + 2, 3));
        EXPECT_FALSE(canvas.Black(gap.right - gap.left + 1, 2));
    }
    // Both out of sight: no line.
    ::SendMessageA(left, LB_SETTOPINDEX, 10, 0);
    {
        Canvas canvas(100);
        ::SetWindowOrgEx(canvas.dc, gap.left - 2, 8, nullptr);
        line.DrawLink(canvas.dc, left, right);
        ::SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
        EXPECT_EQ(0, canvas.BlackCount());
    }

    // Scrolling a list redraws the gap.
    ::ValidateRect(dialog, nullptr);
    ::SendMessageA(right, WM_VSCROLL, SB_LINEDOWN, 0);
    RECT update = {};
    // The dialog was validated just before the scroll, so this update region comes from the scroll
    // and not from earlier painting.
    EXPECT_TRUE(::GetUpdateRect(dialog, &update, FALSE));
    EXPECT_LE(update.left, gap.left);
    EXPECT_GE(update.right, gap.right);

    ::DestroyWindow(left);
    // Destroying one of the two lists is enough to end the link, though the line object and the
    // right list still exist.
    EXPECT_EQ(nullptr, CListBoxPairLine::OfDialog(dialog));
    ::DestroyWindow(dialog);
}

TEST(Mnemonics, ClickTheMarkedButtonOfAWindowThatIsNotADialog)
{
    // The ChkBit class must be registered before a window of that class can be created below.
    ASSERT_TRUE(RegisterChkBit());
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND snap = ::CreateWindowExA(0, "ChkBit", "SNAPTO&n", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, window,
                                  reinterpret_cast<HMENU>(31), nullptr, nullptr);
    HWND check = ::CreateWindowExA(0, "BUTTON", "&Loop", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 30, 60, 20,
                                   window, reinterpret_cast<HMENU>(32), nullptr, nullptr);
    HWND off = ::CreateWindowExA(0, "BUTTON", "&Quit", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 60, 60, 20, window,
                                 reinterpret_cast<HMENU>(33), nullptr, nullptr);
    ASSERT_TRUE(snap && check && off);
    // Empties the queue of WM_COMMAND messages, so none is left for the next check, and returns
    // the last control id. 0 means nothing was posted, as the ids here start at 31.
    auto postedCommand = [window]() {
        MSG msg;
        int id = 0;
        while (::PeekMessageA(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            id = LOWORD(msg.wParam);
        return id;
    };

    EXPECT_TRUE(DispatchMnemonic(window, 'N'));
    EXPECT_EQ(31, postedCommand());
    // Case does not matter: 'N' found "&n" and 'l' finds "&Loop".
    EXPECT_TRUE(DispatchMnemonic(window, 'l'));
    EXPECT_EQ(32, postedCommand());
    // The check box has really been clicked, not just reported by a command.
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(check, BM_GETCHECK, 0, 0));
    EXPECT_TRUE(DispatchMnemonic(window, 'q')); // disabled: handled, nothing posted
    EXPECT_EQ(0, postedCommand());
    EXPECT_FALSE(DispatchMnemonic(window, 'z'));

    // Pairs of virtual key and control id, closed by {0, 0}. F2 leads to the check box and F3 to
    // the disabled button.
    const MnemonicKey table[] = {{VK_F2, 32}, {VK_F3, 33}, {0, 0}};
    EXPECT_TRUE(DispatchMnemonicByTable(window, VK_F2, table));
    EXPECT_EQ(32, postedCommand());
    // The second click on the same check box clears it again.
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(check, BM_GETCHECK, 0, 0));
    EXPECT_TRUE(DispatchMnemonicByTable(window, VK_F3, table));
    EXPECT_EQ(0, postedCommand());
    EXPECT_FALSE(DispatchMnemonicByTable(window, VK_F4, table));
    ::DestroyWindow(window);
}

TEST(ViewHelpers, TheFirstTickOfAMeasureAndItsNumber)
{
    int measure = 0;
    EXPECT_TRUE(TickToMeasure(0, &measure)); // no song: tick 0 is measure 1
    EXPECT_EQ(1, measure);

    CSeq* song = CSeq::Create();
    ASSERT_NE(nullptr, song);
    const CMeterMap& meters = *song->GetMeterMap();
    // The length is read from the map, so the cases below do not depend on the meter a new song
    // starts with.
    const long bar = meters.GetTicksPerMeasure(0);
    struct Case
    {
        long tick;
        bool first;
        int measure;
    };
    // A measure runs from its first tick up to the tick before the next: bar - 1 is still in
    // measure 1 and bar opens measure 2. For 3 * bar + 7, three measures have passed, so it lies
    // inside measure 4.
    const Case cases[] = {{0, true, 1}, {1, false, 1}, {bar - 1, false, 1}, {bar, true, 2}, {3 * bar + 7, false, 4}};
    for (const Case& c : cases)
    {
        // No case expects 0, so a call that leaves the number unwritten fails.
        measure = 0;
        EXPECT_EQ(c.first, TickToMeasure(meters, c.tick, &measure)) << c.tick;
        EXPECT_EQ(c.measure, measure) << c.tick;
    }
    // The number may be left out by passing null; the answer about the first tick is still given.
    EXPECT_TRUE(TickToMeasure(meters, bar, nullptr));
    // The meter map belongs to the song, so the reference is not used after this.
    CSeq::Destroy(song);
}

} // namespace
