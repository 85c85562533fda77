/*
 * Keeps the track list's columns as an array in display order, where position and property kind
 * are separate things. Edges are derived from the widths, so whatever changes a width or the order
 * here ends in RecomputeColumnEdges, and the hit test, table width and scroll limit rely on those
 * edges being current.
 */
#include "src32/wnx/views/track/TrackColumns.h"

#include "src32/wnx/shell/values/ValueKind.h"

namespace {

const int kDefaultWidths[kTrackColumnCount] = {3, 12, 2, 7, 4, 4, 10, 6, 4, 5, 12, 4, 4, 6};

} // namespace

void DefaultTrackColumns(TrackColumn* columns)
{
    for (int i = 0; i < kTrackColumnCount; ++i)
        columns[i] = {i, kDefaultWidths[i], 0};
    RecomputeColumnEdges(columns);
}

void RecomputeColumnEdges(TrackColumn* columns)
{
    int x = 0;
    for (int i = 0; i < kTrackColumnCount; ++i)
    {
        // With the default widths 3, 12, 2 the edges come out as 0, 4 and 17; the whole table is
        // 97 units wide.
        columns[i].m_nX = x;
        x += columns[i].m_nWidth + 1;
    }
}

int TrackTableWidth(const TrackColumn* columns)
{
    const TrackColumn& last = columns[kTrackColumnCount - 1];
    return last.m_nX + last.m_nWidth + 1;
}

bool IsValidColumnLayout(const TrackColumn* columns)
{
    bool seen[kTrackColumnCount] = {};
    for (int i = 0; i < kTrackColumnCount; ++i)
    {
        const int kind = columns[i].m_nKind;
        // Fourteen entries in range without a duplicate must hold each kind once, so no separate
        // check for a missing kind is needed.
        if (kind < 0 || kind >= kTrackColumnCount || seen[kind])
            return false;
        // Wider than any screen would overflow the edge arithmetic.
        if (columns[i].m_nWidth < 1 || columns[i].m_nWidth > 10000)
            return false;
        seen[kind] = true;
    }
    return true;
}

int ColumnIndexAt(const TrackColumn* columns, int firstCol, int x)
{
    const int origin = columns[firstCol].m_nX;
    // The rule unit belongs to the column on its left: with the defaults and firstCol 0, x = 3
    // gives column 0 and x = 4 gives column 1.
    for (int i = firstCol; i < kTrackColumnCount; ++i)
        if (columns[i].m_nX + columns[i].m_nWidth + 1 - origin > x)
            return i;
    return kTrackColumnCount - 1;
}

int ColumnIndexOfKind(const TrackColumn* columns, int kind)
{
    for (int i = 0; i < kTrackColumnCount; ++i)
        if (columns[i].m_nKind == kind)
            return i;
    return -1;
}

int LastUsefulFirstColumn(const TrackColumn* columns, int splitCols)
{
    const int width = TrackTableWidth(columns);
    // With the default table and splitCols 40, column 8 (edge 56) leaves 96 - 56 = 40, which is
    // not below 40, so the answer is 9.
    for (int i = 0; i < kTrackColumnCount - 1; ++i)
        if (width - 1 - columns[i].m_nX < splitCols)
            return i;
    return kTrackColumnCount - 1;
}

bool MoveTrackColumn(TrackColumn* columns, int from, int to)
{
    // Position 0 is neither moved nor displaced.
    if (from < 1 || from >= kTrackColumnCount || to < 1 || to >= kTrackColumnCount || from == to)
        return false;
    const TrackColumn moved = columns[from];
    if (from < to)
        for (int i = from; i < to; ++i)
            columns[i] = columns[i + 1];
    else
        for (int i = from; i > to; --i)
            columns[i] = columns[i - 1];
    columns[to] = moved;
    RecomputeColumnEdges(columns);
    return true;
}

int ResizedColumnWidth(int pointerUnits, int firstColX, int columnX)
{
    // Pane units become table units before the left edge is taken off: pointer 20, first edge 4
    // and column edge 17 give width 7.
    const int width = pointerUnits + firstColX - columnX;
    return width < kMinColumnWidth ? kMinColumnWidth : width;
}

int TrackColumnValueKind(int kind)
{
    switch (kind)
    {
    case COL_NAME: return Text;
    case COL_KEY: return Semitones;
    case COL_TIME: return TickOffset;
    case COL_SOURCE:
    case COL_VEL:
    case COL_PORT:
    case COL_CHANNEL:
    case COL_BANK:
    case COL_PATCH:
    case COL_VOLUME:
    case COL_PAN: return Integer;
    default: return -1;
    }
}
