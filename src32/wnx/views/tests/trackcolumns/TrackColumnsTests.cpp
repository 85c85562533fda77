// The track list's column table: defaults, the layout checks that keep a
// damaged stored layout out, resizing, reordering, and the page keys'
// arithmetic of rows.
#include <gtest/gtest.h>

#include "src32/wnx/views/track/TrackColumns.h"
#include "src32/wnx/views/track/TrackRowNavigation.h"

namespace {

// Checks layout and row arithmetic on plain values, with no view opened. Each column test builds
// its own array with DefaultTrackColumns and then damages, moves or measures it, so no test leans
// on another. A column takes its width plus one unit of gap: the last starts at 90 and takes 6 +
// 1, hence 97.
TEST(TrackColumns, DefaultTableHasItsEdgesAndIsNinetySevenUnitsWide)
{
    TrackColumn columns[kTrackColumnCount];
    DefaultTrackColumns(columns);
    const int edges[kTrackColumnCount] = {0, 4, 17, 20, 28, 33, 38, 49, 56, 61, 67, 80, 85, 90};
    for (int i = 0; i < kTrackColumnCount; ++i)
    {
        EXPECT_EQ(i, columns[i].m_nKind);
        EXPECT_EQ(edges[i], columns[i].m_nX) << "column " << i;
    }
    EXPECT_EQ(97, TrackTableWidth(columns));
    EXPECT_TRUE(IsValidColumnLayout(columns));
}

// Each case spoils one field and keeps the other at its default, so the refusal comes from that
// field alone: index 5 keeps its width of 4 but takes kind 3, which index 3 already has.
TEST(TrackColumns, DamagedLayoutsAreRefused)
{
    struct Case
    {
        const char* what;
        int index, kind, width;
    } cases[] = {
        {"repeated kind", 5, 3, 4},
        {"kind 14", 13, 14, 6},
        {"negative kind", 2, -1, 2},
        {"width 0", 7, 7, 0},
        {"negative width", 1, 1, -5},
    };
    for (const Case& c : cases)
    {
        TrackColumn columns[kTrackColumnCount];
        DefaultTrackColumns(columns);
        columns[c.index].m_nKind = c.kind;
        columns[c.index].m_nWidth = c.width;
        EXPECT_FALSE(IsValidColumnLayout(columns)) << c.what;
    }
}

TEST(TrackColumns, ResizeKeepsTwoUnitsAndReorderShiftsTheColumnsBetween)
{
    // The width is the dragged edge less the column's left edge, but at least 2: 13 - 4 = 9, while
    // 5 - 4 = 1 and 0 - 17 = -17 both give 2.
    EXPECT_EQ(2, ResizedColumnWidth(5, 0, 4));
    EXPECT_EQ(2, ResizedColumnWidth(0, 0, 17));
    EXPECT_EQ(9, ResizedColumnWidth(13, 0, 4));

    TrackColumn columns[kTrackColumnCount];
    DefaultTrackColumns(columns);
    // Port (7) dragged to position 2: Status..Time move one to the right.
    ASSERT_TRUE(MoveTrackColumn(columns, 7, 2));
    const int order[kTrackColumnCount] = {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < kTrackColumnCount; ++i)
        EXPECT_EQ(order[i], columns[i].m_nKind) << "position " << i;
    EXPECT_EQ(columns[1].m_nX + columns[1].m_nWidth + 1, columns[2].m_nX);
    EXPECT_EQ(97, TrackTableWidth(columns));
    // Onto itself or column 0: nothing moves.
    EXPECT_FALSE(MoveTrackColumn(columns, 4, 4));
    EXPECT_FALSE(MoveTrackColumn(columns, 4, 0));
}

TEST(TrackColumns, ColumnScrollingStopsWhereTheRestOfTheTableFits)
{
    TrackColumn columns[kTrackColumnCount];
    DefaultTrackColumns(columns);
    // 96 - x < 30 first holds at Patch (x 67).
    EXPECT_EQ(10, LastUsefulFirstColumn(columns, 30));
    EXPECT_EQ(0, LastUsefulFirstColumn(columns, 97));
    EXPECT_EQ(13, LastUsefulFirstColumn(columns, 3));
    EXPECT_EQ(1, ColumnIndexAt(columns, 0, 4));
    // Column 1 covers units 4 to 15, and the gap at 16 still counts as part of it.
    EXPECT_EQ(1, ColumnIndexAt(columns, 0, 16));
    EXPECT_EQ(2, ColumnIndexAt(columns, 0, 17));
    // Counted from the first visible column.
    EXPECT_EQ(11, ColumnIndexAt(columns, 10, 13));
}

// With 10 rows the last full page starts at 256 - 10 = 246. Page Down from 245 and 250 aims at 255
// and 260, cut to 246 and 255, but a top already past 246 stays put.
TEST(TrackRowKeys, PageAndEndKeysMoveTopAndCurrentTrack)
{
    struct Case
    {
        TrackRowKey key;
        int top, current, visible, newTop, newCurrent;
    } cases[] = {
        {RowKeyPageDown, 245, 250, 10, 246, 255},
        {RowKeyPageDown, 0, 3, 10, 10, 13},
        {RowKeyPageDown, 250, 255, 10, 250, 255},
        {RowKeyPageUp, 20, 25, 10, 10, 15},
        {RowKeyPageUp, 5, 8, 10, 0, 0},
        {RowKeyPageUp, 0, 0, 10, 0, 0},
        {RowKeyEnd, 0, 3, 10, 246, 255},
        {RowKeyEnd, 100, 255, 10, 100, 255},
        {RowKeyHome, 40, 45, 10, 0, 0},
    };
    for (const Case& c : cases)
    {
        const TrackRows rows = MoveRowsByKey({c.top, c.current}, c.key, c.visible);
        EXPECT_EQ(c.newTop, rows.top) << "key " << c.key << " from " << c.current;
        EXPECT_EQ(c.newCurrent, rows.current) << "key " << c.key << " from " << c.current;
    }
    // The track lands half a page below the top, 100 - 5 = 95, unless that would put the top below
    // 0.
    EXPECT_EQ(0, TopRowShowingTrack(3, 10));
    EXPECT_EQ(95, TopRowShowingTrack(100, 10));
}

} // namespace
