// Staff printing through its callback on a page-sized picture: the phases,
// the page count, the title block on page 1, justified systems, and the
// messages of pages that cannot be printed.
#include "src32/wnx/views/staff/print/StaffPrint.h"

#include <vector>

#include "src32/wnx/shell/print/PrintingDialog.h"

#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

namespace
{
class StaffPrint : public StaffEngineSong
{
protected:
    void SetUp() override
    {
        StaffEngineSong::SetUp();
        ASSERT_TRUE(font.added());
        UsePPQ(480);
        info.hdc = picture.dc();
        info.pageWidth = picture.width();
        info.pageHeight = picture.height();
        info.pixelsPerInchX = info.pixelsPerInchY = 100;
        target.view = &view;
        target.fonts = &fonts;
        target.title = "Harbour Lights";
        target.subtitle = "for two hands";
        target.author = "A. Composer";
        target.showError = [this](const std::string& text) { errors.push_back(text); };
        SetStaffPrintTarget(&target);
    }
    void TearDown() override
    {
        SetStaffPrintTarget(nullptr);
        ::SelectObject(picture.dc(), ::GetStockObject(SYSTEM_FONT));
        DeleteStaffFonts(fonts);
        StaffEngineSong::TearDown();
    }
    void Song(int measures)
    {
        ShowTrack(1, ClefTreble, 60);
        ShowTrack(2);
        for (int m = 1; m <= measures; ++m)
            for (int b = 1; b <= 4; ++b)
            {
                Note(1, Tick(m, b), 60 + (m + b) % 12, 480);
                Note(1, Tick(m, b), 48 + (m * b) % 10, 480);
                Note(2, Tick(m, b), 67 + b, 240);
                Note(2, Tick(m, b, 240), 69 + b, 240);
            }
    }
    bool InkIn(int x1, int y1, int x2, int y2) const
    {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (picture.Ink(x, y))
                    return true;
        return false;
    }

    NotationFontFile font;
    StaffPicture picture{850, 1100}; // a letter page at 100 dpi
    PrintInfo info{};
    StaffFonts fonts;
    StaffPrintTarget target;
    std::vector<std::string> errors;
};

TEST_F(StaffPrint, ASongPrintsOnPagesWithItsTitleBlockOnTheFirst)
{
    Song(40);
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    EXPECT_EQ(1, StaffPrintCallback(PrintHasOptions, 0, nullptr, &info));
    const int pages = StaffPrintCallback(PrintPageCount, 0, picture.dc(), &info);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(1, StaffPrintCallback(PrintPrepare, pages, picture.dc(), &info));
    EXPECT_EQ(0, StaffPrintCallback(PrintPrepare, pages + 1, picture.dc(), &info));
    for (int p = 1; p <= pages; ++p)
    {
        ::PatBlt(picture.dc(), 0, 0, picture.width(), picture.height(), WHITENESS);
        ASSERT_EQ(1, StaffPrintCallback(PrintDraw, p, picture.dc(), &info)) << p;
        EXPECT_FALSE(picture.Save(L"staff-print-page" + std::to_wstring(p)).empty());
        // The page number: right on odd pages, left on even ones.
        const bool odd = p % 2 == 1;
        EXPECT_TRUE(odd ? InkIn(info.pageWidth / 2, 25, info.pageWidth - 45, 45) : InkIn(50, 25, info.pageWidth / 2, 45))
            << p;
        // The title centred on page 1 only.
        EXPECT_EQ(p == 1, InkIn(info.pageWidth / 2 - 40, 50, info.pageWidth / 2 + 40, 80)) << p;
        // Nothing in the side margins.
        EXPECT_FALSE(InkIn(0, 0, 40, info.pageHeight)) << p;
        EXPECT_FALSE(InkIn(0, info.pageHeight - 40, info.pageWidth, info.pageHeight)) << p;
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
    EXPECT_FALSE(StaffPrintBusy());
}

TEST_F(StaffPrint, AJustifiedLineEndsAtTheWidth)
{
    Song(4);
    HDC screen = ::GetDC(nullptr);
    ASSERT_EQ(1, CreateStaffFonts(fonts, view.metrics, screen, 20));
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, 700));
    view.page.lastSlot = 4;
    JustifyLine(view, 700);
    const MeasureRecord& m = view.page.measures[4];
    EXPECT_NEAR(700, m.x + ((m.Units() * m.wholeWidth + 16) >> 5) - view.originX, 4);
    EXPECT_EQ(4, LastMeasureToPrint(view));
}

TEST_F(StaffPrint, TooManyStavesForThePageAreReportedOnceAndPrintNothing)
{
    target.rastralSize = 0;
    for (int t = 1; t <= 24; ++t)
    {
        ShowTrack(t);
        Note(t, Tick(1), 60, 480);
    }
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    EXPECT_EQ(1, StaffPrintCallback(PrintPageCount, 0, picture.dc(), &info));
    EXPECT_EQ(0, StaffPrintCallback(PrintPrepare, 1, picture.dc(), &info));
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("24 staves cannot fit")) << errors[0];
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
}

// The lowest row inked over most of the printed width: the bottom line of
// the page's last staff.
int LowestStaffLine(const StaffPicture& picture, int left, int right)
{
    for (int y = picture.height() - 1; y >= 0; --y)
    {
        int ink = 0;
        for (int x = left; x < right; ++x)
            ink += picture.Ink(x, y);
        if (ink * 10 > (right - left) * 6)
            return y;
    }
    return -1;
}

TEST_F(StaffPrint, AFullPageSpreadsItsSpareRoomDownToItsBottomMargin)
{
    Song(40);
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    const int pages = StaffPrintCallback(PrintPageCount, 0, picture.dc(), &info);
    ASSERT_GE(pages, 3);
    // Page 2 is full and not the last: its last staff keeps only its own
    // room below it above the bottom margin.
    ::PatBlt(picture.dc(), 0, 0, picture.width(), picture.height(), WHITENESS);
    ASSERT_EQ(1, StaffPrintCallback(PrintDraw, 2, picture.dc(), &info));
    picture.Save(L"staff-print-spread-page2");
    const int dpi = info.pixelsPerInchY;
    const int bottom = info.pageHeight - dpi / 2;
    const StaffRecord& last = view.page.staves[view.page.staffCount - 1];
    const int line = LowestStaffLine(picture, dpi / 2, info.pageWidth - dpi / 2);
    EXPECT_NEAR(bottom - last.spaceBelow, line, view.staffSpace()) << "spare room is left at the bottom";
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
}

TEST_F(StaffPrint, AMeasureTooWideForALineIsPrintedAloneSqueezedToTheWidth)
{
    // Measure 2 holds sixteenth notes: at the largest rastral size on a
    // page half as wide it is wider than the printed line at its own
    // spacing, but its heads fit the line side by side.
    target.rastralSize = 0;
    info.pageWidth = picture.width() / 2;
    ShowTrack(1);
    for (int m : {1, 3, 4})
        for (int b = 1; b <= 4; ++b)
            Note(1, Tick(m, b), 67, 480);
    for (int i = 0; i < 16; ++i)
        Note(1, Tick(2) + i * 120, i % 2 ? 64 : 65, 120);
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    const int pages = StaffPrintCallback(PrintPageCount, 0, picture.dc(), &info);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_GE(pages, 1);
    EXPECT_EQ(0, StaffPrintCallback(PrintPrepare, pages + 1, picture.dc(), &info));
    int lastPrinted = 0;
    for (int p = 1; p <= pages; ++p)
    {
        ::PatBlt(picture.dc(), 0, 0, picture.width(), picture.height(), WHITENESS);
        ASSERT_EQ(1, StaffPrintCallback(PrintDraw, p, picture.dc(), &info)) << p;
        picture.Save(L"staff-print-wide-page" + std::to_wstring(p));
        // The squeezed measure keeps out of the right margin.
        EXPECT_FALSE(InkIn(info.pageWidth - 40, 0, info.pageWidth, info.pageHeight)) << p;
        lastPrinted = song->GetMeterMap()->Tick2Meas(view.firstTime) + view.page.lastSlot - 1;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Every measure, the last one's too, is on the pages.
    EXPECT_EQ(4, lastPrinted);
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
}

// Thirty-second notes that each need an accidental: squeezed to the line
// their heads and accidentals would print over each other. Like a measure
// that cannot be squeezed at all, the measure is named and the print ends
// before its page, whether the pages are counted on the printer or drawn.
TEST_F(StaffPrint, AMeasureThatWouldPrintAsOverlappingInkIsTooWide)
{
    target.rastralSize = 0;
    info.pageWidth = picture.width() / 2;
    ShowTrack(1);
    for (int m = 1; m <= 12; ++m)
    {
        if (m == 9)
            continue;
        for (int b = 1; b <= 4; ++b)
            Note(1, Tick(m, b), 67, 480);
    }
    for (int i = 0; i < 32; ++i)
        Note(1, Tick(9) + i * 60, i % 2 ? 60 : 61, 60);
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    const int failedPage = StaffPrintCallback(PrintPageCount, 0, picture.dc(), &info);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Measure 9 is too wide")) << errors[0];
    ASSERT_GE(failedPage, 1);
    // The pages before it print; its own does not, and says nothing again.
    for (int p = 1; p < failedPage; ++p)
        EXPECT_EQ(1, StaffPrintCallback(PrintDraw, p, picture.dc(), &info)) << p;
    EXPECT_EQ(0, StaffPrintCallback(PrintPrepare, failedPage, picture.dc(), &info));
    EXPECT_EQ(0, StaffPrintCallback(PrintDraw, failedPage, picture.dc(), &info));
    EXPECT_EQ(1u, errors.size());
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
}

// A long song printed page by page as the print manager asks (prepare,
// then draw): every page costs about the same number of system layouts
// whatever its number, since a page is laid out from its own first
// measure; and page 8 drawn straight after the job begins (a print of that
// page alone) is the page 8 that the whole job drew.
TEST_F(StaffPrint, APageCostsTheSameLayoutsWhateverItsNumberAndPrintsTheSameAlone)
{
    Song(120);
    const int compared = 8;
    auto inkOf = [this] {
        std::vector<bool> ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink.push_back(picture.Ink(x, y));
        return ink;
    };
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    std::vector<unsigned> layouts(1, 0);
    std::vector<bool> jobInk;
    int pages = 0;
    for (int p = 1; p <= 40; ++p)
    {
        const unsigned before = view.layoutGeneration;
        if (!StaffPrintCallback(PrintPrepare, p, picture.dc(), &info))
            break;
        ::PatBlt(picture.dc(), 0, 0, picture.width(), picture.height(), WHITENESS);
        ASSERT_EQ(1, StaffPrintCallback(PrintDraw, p, picture.dc(), &info)) << p;
        layouts.push_back(view.layoutGeneration - before);
        pages = p;
        if (p == compared)
            jobInk = inkOf();
    }
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
    ASSERT_GE(pages, compared + 1) << "too few pages to compare";
    // Pages hold about as many systems each (the last may hold fewer).
    const unsigned early = std::max(layouts[2], layouts[3]);
    for (int p = 2; p <= pages; ++p)
        EXPECT_LE(layouts[p], early + early / 2) << "page " << p << " took " << layouts[p] << " layouts, page 2 "
                                                 << layouts[2];

    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    ASSERT_EQ(1, StaffPrintCallback(PrintPrepare, compared, picture.dc(), &info));
    ::PatBlt(picture.dc(), 0, 0, picture.width(), picture.height(), WHITENESS);
    ASSERT_EQ(1, StaffPrintCallback(PrintDraw, compared, picture.dc(), &info));
    EXPECT_TRUE(jobInk == inkOf()) << "page " << compared << " alone differs from the job's";
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
    EXPECT_TRUE(errors.empty());
}

// While a print job runs (its "PRINTING" box up), the callback handles the
// program's messages within a page too: between the pages it lays out on
// the way to a later page, and between the systems it draws. A Cancel
// waiting in the queue then ends the page there.
TEST_F(StaffPrint, ACancelWaitingWhileAPageIsLaidOutOrDrawnEndsThePage)
{
    Song(120);
    struct Case
    {
        const char* what;
        int phase;
        int page;
    } cases[] = {
        {"page 8 prepared first, pages 1-7 laid out on the way", PrintPrepare, 8},
        {"page 1 drawn, system by system", PrintDraw, 1},
    };
    char status[64] = "Printing";
    for (const Case& c : cases)
    {
        ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info)) << c.what;
        HWND box = OpenPrintingDialog(nullptr, status);
        ASSERT_NE(nullptr, box);
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        const unsigned before = view.layoutGeneration;
        EXPECT_EQ(0, StaffPrintCallback(c.phase, c.page, picture.dc(), &info)) << c.what;
        const unsigned cancelled = view.layoutGeneration - before;
        EXPECT_TRUE(PrintCancelled()) << c.what;
        ClosePrintingDialog();
        EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));

        // The same without a Cancel takes the whole page.
        ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
        const unsigned start = view.layoutGeneration;
        EXPECT_EQ(1, StaffPrintCallback(c.phase, c.page, picture.dc(), &info)) << c.what;
        EXPECT_LT(cancelled, view.layoutGeneration - start) << c.what;
        EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
    }
    EXPECT_FALSE(PrintJobRunning());
    EXPECT_TRUE(errors.empty());
}

// The view closes while its pages print (its window's end forgets the
// print target): the job's later calls find nothing to lay out and end.
TEST_F(StaffPrint, AViewClosedWhileItPrintsLeavesTheJobNothingToLayOut)
{
    Song(40);
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, nullptr, &info));
    ASSERT_EQ(1, StaffPrintCallback(PrintPrepare, 1, picture.dc(), &info));
    SetStaffPrintTarget(nullptr);
    EXPECT_EQ(0, StaffPrintCallback(PrintDraw, 1, picture.dc(), &info));
    EXPECT_EQ(0, StaffPrintCallback(PrintPrepare, 2, picture.dc(), &info));
    EXPECT_EQ(0, StaffPrintCallback(PrintPageCount, 0, picture.dc(), &info));
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, nullptr, &info));
    EXPECT_FALSE(StaffPrintBusy());
}

TEST_F(StaffPrint, RastralSizesFollowTheTable)
{
    const int points[] = {33, 29, 26, 26, 23, 22, 20, 18, 13};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(points[i], RastralPointSize(i));
}
} // namespace
