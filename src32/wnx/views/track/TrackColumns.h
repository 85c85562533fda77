// The track list's column table: which property each column shows, its
// width and left edge in horizontal units, and the arithmetic of the
// table that the pane, the frame's layout and the stored layout share.
// No window code: it is also built and tested natively.
#pragma once

#include <cstdint>

enum TrackColumnKind
{
    COL_NUMBER = 0,
    COL_NAME = 1,
    COL_STATUS = 2,
    COL_SOURCE = 3,
    COL_KEY = 4,
    COL_VEL = 5,
    COL_TIME = 6,
    COL_PORT = 7,
    COL_CHANNEL = 8,
    COL_BANK = 9,
    COL_PATCH = 10,
    COL_VOLUME = 11,
    COL_PAN = 12,
    COL_SIZE = 13
};

const int kTrackColumnCount = 14;
// The smallest width a user resize leaves.
const int kMinColumnWidth = 2;

// Stored as the registry's "ParamsLayout": 14 of these, 12 bytes each.
#pragma pack(push, 1)
struct TrackColumn
{
    int32_t m_nKind;
    int32_t m_nWidth;
    int32_t m_nX;
};
#pragma pack(pop)
static_assert(sizeof(TrackColumn) * kTrackColumnCount == 168, "the stored layout is 168 bytes");

// The default order and widths, edges computed.
void DefaultTrackColumns(TrackColumn* columns);
// Each edge is the previous edge + width + 1 (one unit of rule).
void RecomputeColumnEdges(TrackColumn* columns);
// The right end of the last column.
int TrackTableWidth(const TrackColumn* columns);
// A stored layout is usable only when it holds every kind 0..13 once and
// no width below 1; anything else would index the column tables out of
// range.
bool IsValidColumnLayout(const TrackColumn* columns);
// The index of the first column from firstCol whose right end (counted
// from firstCol's edge) lies beyond x units; 13 when x is past the table.
int ColumnIndexAt(const TrackColumn* columns, int firstCol, int x);
// The column whose kind is kind; -1 when none has it.
int ColumnIndexOfKind(const TrackColumn* columns, int kind);
// The kind of value (ValueKind) that the in-place editor of a column's cell
// edits: the cell edits take it, and so does the query whether a typed
// character opens the editor; -1 for the columns that have none (number,
// status and size).
int TrackColumnValueKind(int kind);
// The highest first column worth scrolling to for a pane splitCols units
// wide: the smallest i (0..12) from which the rest of the table fits, else
// 13.
int LastUsefulFirstColumn(const TrackColumn* columns, int splitCols);
// Moves column from (1..13) to position to (1..13), the columns between
// shifting toward the gap; edges recomputed. False when nothing moved.
bool MoveTrackColumn(TrackColumn* columns, int from, int to);
// The width a header resize gives: at least kMinColumnWidth.
int ResizedColumnWidth(int pointerUnits, int firstColX, int columnX);
