// The staff ruler's picture: each marker on the page has its flag where the
// hit test finds it, markers before the first shown time have none, and the
// measure band carries the beat ticks and the bars of the shown measures.
// A marker drag's drop line stands at the snapped time.
#include <gtest/gtest.h>

#include <algorithm>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffRulerMarkers.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"

namespace {

class StaffRulerPaint : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        CMarkerMap* markers = Song()->GetMarkerMap();
        ASSERT_NE(nullptr, markers);
        const struct
        {
            long tick;
            const char* name;
        } marks[] = {{480, "Verse"}, {2400, "Chorus"}, {8160, "Bridge"}};
        for (const auto& m : marks)
        {
            CMarker marker(0, 0, m.name);
            markers->SetTickTime(marker, m.tick);
            ASSERT_TRUE(markers->Add(marker));
        }
        collecting.tracks = {MakeTrack(0, {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84, 86, 88})};
        m_view = Open();
        ASSERT_NE(nullptr, m_view);
        if (CTrkEvtSelection* selection = GetAppSelection())
            selection->SetTickRange(0, 0);
        ::UpdateWindow(m_view->GetHwnd());
    }
    // The ruler painted into a picture over the button face, as the window
    // erases it.
    void Paint(StaffPicture& picture)
    {
        RECT all = {0, 0, picture.width(), picture.height()};
        ::FillRect(picture.dc(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
        m_view->PaintRuler(picture.dc(), all);
    }
    RECT Client()
    {
        RECT client = {};
        ::GetClientRect(m_view->Ruler(), &client);
        return client;
    }
    // The ruler x of a time, or StaffXNotVisible.
    int X(long tick)
    {
        RECT pane = {};
        ::GetClientRect(m_view->Pane(), &pane);
        const int x = TimeToStaffX(m_view->Layout(), tick, pane.right);
        return x == StaffXNotVisible ? x : x - m_view->Layout().originX;
    }
    static int StripTop() { return std::max(LineHeight, 8) / 3; }
    static int FlagHeight() { return std::max(LineHeight, 8) / 2; }
    // The flag's four corners and middle are the marker colour, the column
    // before it is not, and each of those points finds the marker.
    void ExpectFlag(const StaffPicture& picture, int x, int index, const char* name)
    {
        const COLORREF flag = GetElementColor(RulerMarkerColourElement);
        const int cw = AveCharWidth, top = StripTop(), h = FlagHeight();
        const POINT points[] = {{x, top}, {x + cw - 1, top}, {x, top + h - 1}, {x + cw - 1, top + h - 1},
                                {x + cw / 2, top + h / 2}};
        for (const POINT& p : points)
        {
            EXPECT_EQ(flag, picture.Pixel(p.x, p.y)) << name << " at " << p.x << "," << p.y;
            int found = -1;
            EXPECT_EQ(1, FindRulerMarker(m_view, p.x, p.y, &found)) << name << " at " << p.x << "," << p.y;
            EXPECT_EQ(index, found) << name;
        }
        EXPECT_NE(flag, picture.Pixel(x - 1, top + h / 2)) << name;
        // The pole runs on down from the flag.
        EXPECT_EQ(flag, picture.Pixel(x, top + h + 1)) << name;
    }
    // The flags in the picture: runs of a flag's width of columns that are
    // the marker colour over the flag's whole height (a pole or a letter of
    // a name is never that).
    int FlagRuns(const StaffPicture& picture)
    {
        const COLORREF flag = GetElementColor(RulerMarkerColourElement);
        int runs = 0, run = 0;
        for (int x = 0; x < picture.width(); ++x)
        {
            bool full = true;
            for (int y = StripTop(); y < StripTop() + FlagHeight() && full; ++y)
                full = picture.Pixel(x, y) == flag;
            run = full ? run + 1 : 0;
            runs += run == AveCharWidth;
        }
        return runs;
    }

    CStaffView* m_view = nullptr;
};

TEST_F(StaffRulerPaint, FlagsStandWhereTheHitTestFindsThem)
{
    const RECT client = Client();
    StaffPicture picture(client.right, client.bottom);
    Paint(picture);
    picture.Save(L"staff-ruler-markers");
    ASSERT_NE(StaffXNotVisible, X(480));
    ASSERT_NE(StaffXNotVisible, X(2400));
    ExpectFlag(picture, X(480), 0, "Verse");
    ExpectFlag(picture, X(2400), 1, "Chorus");
    // Between the flags nothing is found.
    int found = -1;
    EXPECT_EQ(0, FindRulerMarker(m_view, (X(480) + X(2400)) / 2, StripTop() + 1, &found));
    const int onPage = X(8160) == StaffXNotVisible ? 2 : 3;
    EXPECT_EQ(onPage, FlagRuns(picture));

    // Scrolled to the measure of the bridge, the markers before the first
    // shown time have no flag and are not found.
    ASSERT_EQ(1, ScrollStaffTime(m_view->GetHwnd(), StaffScrollTo, 5));
    ASSERT_EQ(7680, m_view->Layout().firstTime);
    StaffPicture scrolled(client.right, client.bottom);
    Paint(scrolled);
    scrolled.Save(L"staff-ruler-scrolled");
    ASSERT_NE(StaffXNotVisible, X(8160));
    ExpectFlag(scrolled, X(8160), 2, "Bridge");
    EXPECT_EQ(1, FlagRuns(scrolled));
    for (int x = 0; x < X(8160); ++x)
        EXPECT_EQ(0, FindRulerMarker(m_view, x, StripTop() + 1, &found)) << x;
}

// The flags are drawn only where the paint meets the marker strip.
TEST_F(StaffRulerPaint, AFlagIsDrawnOnlyWhereThePaintMeetsTheStrip)
{
    const RECT client = Client();
    StaffPicture picture(client.right, client.bottom);
    RECT all = {0, 0, picture.width(), picture.height()};
    ::FillRect(picture.dc(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
    const RECT above = {0, 0, client.right, StripTop()};
    DrawRulerMarkers(m_view, picture.dc(), above);
    EXPECT_EQ(0, FlagRuns(picture));
    DrawRulerMarkers(m_view, picture.dc(), all);
    EXPECT_EQ(X(8160) == StaffXNotVisible ? 2 : 3, FlagRuns(picture));
}

// In the measure band: a tick at each beat after the first (shadow, then
// highlight) below the band, and the bar of each measure from a third of
// the way down the band.
TEST_F(StaffRulerPaint, BeatTicksAndBarsInTheMeasureBand)
{
    const RECT client = Client();
    StaffPicture picture(client.right, client.bottom);
    Paint(picture);
    const int bottom = client.bottom - 1;
    const int bandTop = RulerMeasureBandTop(client.bottom);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    struct Case
    {
        long tick;
        int y;
    } cases[] = {
        {960, bottom}, {1440, bottom},                                             // beats 3 and 4 of measure 1
        {1920, bandTop + std::max(LineHeight, 8) / 3 + 1}, {1920, bottom},           // the bar of measure 2
        {2880, bottom},                                                          // beat 3 of measure 2
    };
    for (const Case& c : cases)
    {
        const int x = X(c.tick);
        ASSERT_NE(StaffXNotVisible, x) << c.tick;
        EXPECT_EQ(shadow, picture.Pixel(x, c.y)) << c.tick;
        EXPECT_EQ(highlight, picture.Pixel(x + 1, c.y)) << c.tick;
        EXPECT_EQ(face, picture.Pixel(x - 2, c.y)) << c.tick;
    }
    // Between the beats the bottom row is plain.
    EXPECT_EQ(face, picture.Pixel((X(960) + X(1440)) / 2, bottom));
    // Each measure's number is written in the band.
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    int ink = 0;
    for (int y = bandTop; y < bandTop + std::max(LineHeight, 8); ++y)
        for (int x = X(0); x < X(1920); ++x)
            ink += picture.Pixel(x, y) == text;
    EXPECT_GT(ink, 0);
}

// A marker drag's drop line stands where the marker would land: with the
// snap on, at the beat nearest the pointer.
TEST_F(StaffRulerPaint, TheDropLineStandsAtTheSnappedTime)
{
    const int third = (X(960) - X(480)) / 3;
    ASSERT_GT(third, 1);
    struct Case
    {
        bool snap;
        int x;
        int line;
    } cases[] = {
        {true, X(480) + third, X(480)},
        {true, X(960) - third, X(960)},
        {true, X(960), X(960)},
        {false, X(480) + third, X(480) + third},
    };
    for (const Case& c : cases)
    {
        m_view->Entry().snapOn = c.snap;
        EXPECT_EQ(c.line, RulerDragLineX(m_view, c.x)) << c.snap << " " << c.x;
    }
}

} // namespace
