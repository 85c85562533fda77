// The piano roll's arithmetic as tables: the pixel mapping with its clamps,
// key rows, scrolling in time and keys, the zoom steps, the fit of the keys
// to the notes, displayed lengths and the zones of a hit.
#include <gtest/gtest.h>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/pianoroll/NoteGeometry.h"

namespace {

// Checks the piano roll's arithmetic without opening a window: each table row builds a
// NoteGeometry here and compares one result. The line height is fixed at 16, and a row is twice
// that divided by zoomKeys, truncated: 16 pixels at 2, 10 at 3, 2 at 12. The scroll and zoom
// functions change the geometry they are given and report separately whether it moved, so their
// loops build a fresh one for each case. Only the time scrolling needs a song, for its meter map.
NoteGeometry geometry(long left, int ppq, int zoomTime, int zoomKeys = 2, int topKey = 72)
{
    NoteGeometry g;
    g.tickLeft = left;
    g.ppq = ppq;
    g.zoomTime = zoomTime;
    g.zoomKeys = zoomKeys;
    g.topKey = topKey;
    g.lineHeight = 16;
    return g;
}

TEST(NoteGeometry, TickToXTruncatesEachDivisionAndClamps)
{
    struct Case
    {
        long left;
        int ppq, zoom;
        long tick;
        int x;
    };
    // The pixel is (tick - left) * 120 / ppq, then * zoom / 100, each division truncated, and the
    // result is held to the 16 bit range. At 96 ticks a quarter, tick 16000000 would be pixel
    // 20000000; its product with 120, 1920000000, still fits a 32 bit long.
    const Case cases[] = {
        {0, 480, 100, 480, 120},          // a quarter note is 120 pixels at 100 %
        {0, 480, 50, 480, 60},
        {0, 480, 10, 480, 12},
        {0, 480, 30, 7, 0},               // 7 * 120 / 480 = 1, * 30 / 100 = 0
        {0, 480, 30, 17, 1},              // 4 * 30 / 100 = 1
        {960, 480, 100, 480, -120},       // left of the edge is negative
        {0, 480, 100, 131064, 32766},     // the last pixel drawn as it is
        {0, 480, 100, 131068, 32767},     // 32767 above that
        {0, 96, 100, 16000000, 32767},
        {131068, 480, 100, 0, -32767},
        {131072, 480, 100, 0, -32768},    // -32768 below -32767
        {0, 120, 70, 1000, 700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.x, geometry(c.left, c.ppq, c.zoom).TickToX(c.tick)) << c.left << " " << c.zoom << " " << c.tick;
    // A length ignores the left edge but has the same upper clamp: 200000 ticks would be 50000
    // pixels.
    EXPECT_EQ(32767, geometry(0, 480, 100).LengthToWidth(200000));
    EXPECT_EQ(15, geometry(0, 480, 50).LengthToWidth(120));
}

TEST(NoteGeometry, XToTickAndKeyRows)
{
    struct XCase
    {
        long left;
        int ppq, zoom, x;
        long tick;
    };
    // The way back also truncates twice: x * 100 / zoom, then * ppq / 120, plus the left edge. At
    // 30 % x 1 gives 3 and then tick 12. A negative x works too: -120 at 96 ticks a quarter is
    // -96, and 100 - 96 = 4.
    const XCase xs[] = {
        {0, 480, 100, 120, 480}, {0, 480, 50, 60, 480}, {1920, 480, 10, 12, 2400}, {0, 480, 30, 1, 12}, {100, 96, 100, -120, 4},
    };
    for (const XCase& c : xs)
        EXPECT_EQ(c.tick, geometry(c.left, c.ppq, c.zoom).XToTick(c.x)) << c.x;

    struct KeyCase
    {
        int zoomKeys, topKey, key, y;
    };
    const KeyCase keys[] = {
        {2, 72, 72, 0}, {2, 72, 71, 16}, {2, 72, 60, 192}, {3, 72, 71, 10}, {12, 127, 0, 254}, {8, 60, 61, -4},
    };
    for (const KeyCase& c : keys)
        EXPECT_EQ(c.y, geometry(0, 480, 50, c.zoomKeys, c.topKey).KeyToY(c.key)) << c.zoomKeys << " " << c.key;

    struct RowCase
    {
        int zoomKeys, topKey, y, key;
    };
    // Rows count down from the top key: with top 5, y 64 and y 70 both fall in the fifth row, 5 -
    // 4 = 1. A top of 130 still answers 127.
    const RowCase rows[] = {
        {2, 72, 0, 72}, {2, 72, 15, 72}, {2, 72, 16, 71}, {2, 127, 0, 127}, {2, 130, 0, 127}, {2, 5, 80, 0},
        {2, 5, 64, 1}, {2, 5, 70, 1}, {12, 10, 20, 0},
    };
    for (const RowCase& c : rows)
        EXPECT_EQ(c.key, geometry(0, 480, 50, c.zoomKeys, c.topKey).YToKey(c.y)) << c.topKey << " " << c.y;

    const NoteGeometry g = geometry(0, 480, 50, 2, 72);
    EXPECT_EQ(16, g.RowHeight());
    // Only whole rows count: 330 / 16 = 20. The bottom key, 72 - 20 = 52, is the one in the partly
    // visible row below them; with top 10 the result stops at 0.
    EXPECT_EQ(20, g.RowsInView(330));
    EXPECT_EQ(52, g.BottomKey(330));
    EXPECT_EQ(0, geometry(0, 480, 50, 2, 10).BottomKey(330));
}

TEST(NoteGeometry, OnlyTheSavedZoomSetsAreAccepted)
{
    for (int z : {10, 20, 50, 100})
        EXPECT_TRUE(IsNoteZoomTime(z)) << z;
    // 15 lies within the range but between two steps of ten, so a plain range check would not do.
    // The same goes for the divisors 5 and 7 below.
    for (int z : {0, 5, 15, 110, -10})
        EXPECT_FALSE(IsNoteZoomTime(z)) << z;
    for (int d : {2, 3, 4, 6, 8, 12})
        EXPECT_TRUE(IsNoteZoomKeys(d)) << d;
    for (int d : {0, 1, 5, 7, 16, -2})
        EXPECT_FALSE(IsNoteZoomKeys(d)) << d;
}

// Owns a song only for its meter map. The reference from Meters() is good until TearDown destroys
// the song. At 480 ticks a quarter, a 4/4 measure is 1920 ticks.
class NoteScrollTest : public ::testing::Test
{
protected:
    void SetUp() override { m_song = CSeq::Create(); m_song->SetPPQ(480); }
    void TearDown() override { CSeq::Destroy(m_song); }
    const CMeterMap& Meters() const { return *m_song->GetMeterMap(); }
    CSeq* m_song = nullptr;
};

TEST_F(NoteScrollTest, TimeScrollSteps)
{
    // Pane 800 pixels wide at 50 %: a page is 600 pixels = 4800 ticks.
    struct Case
    {
        long left;
        int code, position;
        int moved;
        long newLeft;
        int pixels;
    };
    // At 50 % a pixel is 8 ticks. Codes 0 and 1 move by a quarter note, 480 ticks or 60 pixels,
    // and report the pixels to shift, positive when going back in time. The larger jumps report 0
    // pixels even though they moved. Code 5 takes a measure counted from 1: (3 - 1) * 1920 = 3840.
    // Code 7 goes on by the whole pane: 100 + 800 * 8 = 6500.
    const Case cases[] = {
        {479, 0, 0, 0, 479, 0},      // less than a quarter from 0: nothing
        {480, 0, 0, 1, 0, 60},
        {0, 1, 0, 1, 480, -60},
        {6000, 2, 0, 1, 1200, 0},
        {4800, 2, 0, 1, 0, 0},       // not more than a page to go: 0
        {0, 2, 0, 0, 0, 0},
        {0, 3, 0, 1, 4800, 0},
        {0, 5, 3, 1, 3840, 0},       // measure 3 of 4/4
        {960, 6, 0, 1, 0, 0},
        {0, 6, 0, 0, 0, 0},
        {100, 7, 0, 1, 6500, 0},     // a whole pane on
        {100, 8, 0, 0, 100, 0},      // end scroll
    };
    for (const Case& c : cases)
    {
        NoteGeometry g = geometry(c.left, 480, 50);
        const NoteScroll s = NoteHScroll(g, c.code, c.position, 800, Meters());
        EXPECT_EQ(c.moved, s.moved) << c.left << " code " << c.code;
        EXPECT_EQ(c.newLeft, g.tickLeft) << c.left << " code " << c.code;
        EXPECT_EQ(c.pixels, s.scrollPixels) << c.left << " code " << c.code;
    }
}

TEST_F(NoteScrollTest, TheTimeBarSpansAtLeast128Measures)
{
    NoteTimeBar empty = NoteTimeBarFor(0, 0, Meters());
    EXPECT_EQ(1, empty.first);
    EXPECT_EQ(128, empty.last);
    EXPECT_EQ(1, empty.position);
    // 200 measures of 1920 ticks end where measure 201 starts, hence last is 201. The left edge
    // 3840 is the start of measure 3.
    NoteTimeBar longSong = NoteTimeBarFor(3840, 1920 * 200, Meters());
    EXPECT_EQ(201, longSong.last);
    EXPECT_EQ(3, longSong.position);
}

TEST(NoteGeometry, KeyScrollSteps)
{
    // 330 pixels at divisor 2: 20 rows in view.
    struct Case
    {
        int top, code, position;
        int moved, newTop, pixels;
    };
    // The top key stays between the rows in view, 20, and 127, which keeps the pane full of keys.
    // A page is 20 keys: 120 + 20 is cut to 127, and 30 - 20 = 10 is raised to 20. The bar runs
    // from the high keys down, so position 27 means top 127 - 27 = 100, and position 55 at top 72
    // moves nothing.
    const Case cases[] = {
        {127, 0, 0, 0, 127, 0}, {72, 0, 0, 1, 73, 16},   {20, 1, 0, 0, 20, 0},  {21, 1, 0, 1, 20, -16},
        {120, 2, 0, 1, 127, 0}, {72, 2, 0, 1, 92, 0},    {127, 2, 0, 0, 127, 0}, {72, 3, 0, 1, 52, 0},
        {30, 3, 0, 1, 20, 0},   {20, 3, 0, 0, 20, 0},    {72, 5, 55, 0, 72, 0}, {72, 5, 27, 1, 100, 0},
        {72, 5, 120, 1, 20, 0}, {72, 6, 0, 1, 127, 0},   {127, 6, 0, 0, 127, 0}, {72, 7, 0, 1, 20, 0},
        {20, 7, 0, 0, 20, 0},   {72, 8, 0, 0, 72, 0},
    };
    for (const Case& c : cases)
    {
        NoteGeometry g = geometry(0, 480, 50, 2, c.top);
        const NoteScroll s = NoteKeyScroll(g, c.code, c.position, 330);
        EXPECT_EQ(c.moved, s.moved) << c.top << " code " << c.code;
        EXPECT_EQ(c.newTop, g.topKey) << c.top << " code " << c.code;
        EXPECT_EQ(c.pixels, s.scrollPixels) << c.top << " code " << c.code;
    }
    NoteKeyBar bar = NoteKeyBarFor(geometry(0, 480, 50, 2, 72), 330);
    // The range is the span the top key can travel, 127 - 20 = 107, and the position is 127 - 72 =
    // 55.
    EXPECT_EQ(107, bar.rangeEnd);
    EXPECT_EQ(55, bar.position);
    EXPECT_EQ(1, bar.enabled);
    // Every key fits: 1000 rows of 2 pixels.
    NoteKeyBar all = NoteKeyBarFor(geometry(0, 480, 50, 12, 127), 2000);
    EXPECT_EQ(0, all.rangeEnd);
    EXPECT_EQ(0, all.enabled);
}

TEST(NoteGeometry, ZoomStepsKeepTheMiddleKey)
{
    struct Case
    {
        int button;
        bool shift;
        int zoomKeys, zoomTime;
        int changed, newKeys, newTime;
    };
    // Keys step through the divisors 2, 3, 4, 6, 8, 12 and time through tens from 10 to 100. Shift
    // goes straight to the end of the range. A step from the end itself reports 0 and leaves the
    // zoom as it was.
    const Case cases[] = {
        {NoteZoomOutKeys, false, 2, 50, 1, 3, 50},   {NoteZoomOutKeys, false, 8, 50, 1, 12, 50},
        {NoteZoomOutKeys, false, 12, 50, 0, 12, 50}, {NoteZoomOutKeys, true, 3, 50, 1, 12, 50},
        {NoteZoomInKeys, false, 3, 50, 1, 2, 50},    {NoteZoomInKeys, false, 12, 50, 1, 8, 50},
        {NoteZoomInKeys, false, 6, 50, 1, 4, 50},    {NoteZoomInKeys, true, 8, 50, 1, 2, 50},
        {NoteZoomInKeys, false, 2, 50, 0, 2, 50},    {NoteZoomOutTime, false, 2, 50, 1, 2, 40},
        {NoteZoomOutTime, false, 2, 10, 0, 2, 10},   {NoteZoomOutTime, true, 2, 60, 1, 2, 10},
        {NoteZoomInTime, false, 2, 90, 1, 2, 100},   {NoteZoomInTime, false, 2, 100, 0, 2, 100},
        {NoteZoomInTime, true, 2, 20, 1, 2, 100},    {NoteZoomInTime, true, 2, 100, 0, 2, 100},
    };
    for (const Case& c : cases)
    {
        NoteGeometry g = geometry(960, 480, c.zoomTime, c.zoomKeys, 90);
        // Has to be taken before NoteZoom changes g. At divisor 2 there are 20 rows, so top 90 has
        // middle 80; at divisor 3 there are 32 rows of 10 pixels, and the top must become 96 to
        // keep 80.
        const int middle = g.topKey - g.RowsInView(320) / 2;
        EXPECT_EQ(c.changed, NoteZoom(g, c.button, c.shift, 320)) << c.button << " " << c.zoomKeys;
        EXPECT_EQ(c.newKeys, g.zoomKeys) << c.button << " " << c.zoomKeys;
        EXPECT_EQ(c.newTime, g.zoomTime) << c.button << " " << c.zoomTime;
        EXPECT_EQ(960, g.tickLeft); // a time zoom keeps the left edge
        // Unless the top would pass key 127, the middle key stays.
        if (c.changed && c.button <= NoteZoomInKeys && middle + g.RowsInView(320) / 2 <= 127)
        {
            EXPECT_EQ(middle, g.topKey - g.RowsInView(320) / 2) << c.button << " " << c.zoomKeys;
        }
    }
    // A row height below 1 pixel is refused.
    NoteGeometry tiny = geometry(0, 480, 50, 8, 72);
    // With line height 5, divisor 8 gives rows of 10 / 8 = 1 pixel, but 12 would give 0, and later
    // divisions by the row height would fail.
    tiny.lineHeight = 5;
    EXPECT_EQ(0, NoteZoom(tiny, NoteZoomOutKeys, false, 320));
    EXPECT_EQ(8, tiny.zoomKeys);
}

TEST(NoteGeometry, FitKeysToNotesCentresWhatReachesTheLeftEdge)
{
    const NoteGeometry g = geometry(960, 480, 50, 2, 72); // 20 rows in 330 pixels
    struct Case
    {
        std::vector<NoteSpan> notes;
        int paneHeight;
        int top;
    };
    // The top is (rows + lowest - highest) / 2 + highest, then held between the rows in view and
    // 127: keys 2 and 4 give 13, raised to 20; 120 and 127 give 133, cut to 127. A note that ends
    // exactly at the left edge, 960, still counts: without key 60 the third case would give 74,
    // not 72. With no note to fit, the top stays.
    const Case cases[] = {
        {{}, 330, 72},
        {{{60, 0, 480}}, 330, 72},                         // ends before the left edge
        {{{60, 0, 960}, {64, 2000, 60}}, 330, 72},          // lo 60, hi 64: (20 + 60 - 64) / 2 + 64
        {{{30, 960, 60}, {40, 1000, 60}}, 330, 45},
        {{{2, 960, 60}, {4, 1000, 60}}, 330, 20},           // raised to the rows in view
        {{{120, 960, 60}, {127, 1000, 60}}, 330, 127},      // clamped
        {{{50, 960, 60}, {70, 1000, 60}}, 10, 70},          // no whole row: the highest key
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.top, FitTopKeyToNotes(g, c.paneHeight, c.notes)) << c.notes.size();
}

TEST(NoteGeometry, DisplayedLengthAndZones)
{
    // Short notes are shown at least 60 ticks long here so that they can still be seen and hit; a
    // drum note gets 60 whatever its length. 65535 passes through unchanged.
    EXPECT_EQ(60, DisplayDuration(480, false, 1));
    EXPECT_EQ(480, DisplayDuration(480, false, 480));
    EXPECT_EQ(60, DisplayDuration(480, true, 960));
    EXPECT_EQ(65535, DisplayDuration(480, false, 0xFFFF));
    struct Case
    {
        long start, length, t;
        bool drum;
        int zone;
    };
    // A note splits into thirds, a drum note into halves, and a boundary belongs to the earlier
    // zone: of 60 ticks, 20 is still zone 1 and 21 is zone 2. In the 3 tick note the first third
    // is one tick, so 101 is zone 1.
    const Case cases[] = {
        {0, 60, 0, false, 1},  {0, 60, 20, false, 1}, {0, 60, 21, false, 2}, {0, 60, 40, false, 2},
        {0, 60, 41, false, 3}, {0, 60, 60, false, 3}, {0, 60, 30, true, 1},  {0, 60, 31, true, 2},
        {100, 3, 101, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zone, NoteZone(c.start, c.length, c.t, c.drum)) << c.start << " " << c.t;
    // The left edge is the time rounded down to a multiple of the second argument: 1999 / 50 = 39,
    // and 39 * 50 = 1950. An exact multiple stays.
    EXPECT_EQ(1950, NotePageLeftForNow(1999, 50));
    EXPECT_EQ(2000, NotePageLeftForNow(2000, 100));
}

} // namespace
