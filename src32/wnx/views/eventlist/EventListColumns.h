// The event list's columns and kinds, shared by every event list view, its
// printing and its cell texts; no window code.
#pragma once

// One column: its number, its width in average characters of the base
// font, the string id of its header and its left edge in characters.
struct EventListColumn
{
    int number;
    int width;
    unsigned headerId;
    int left;
};

enum
{
    kEventColumnMark = 0,
    kEventColumnTrack = 1,
    kEventColumnSmpte = 2,
    kEventColumnMbt = 3,
    kEventColumnChannel = 4,
    kEventColumnKind = 5,
    kEventColumnValue1 = 6,
    kEventColumnValue2 = 7,
    kEventColumnValue3 = 8,
    kEventColumnCount = 9
};

extern EventListColumn EventListColumns[kEventColumnCount];

// Each column starts one character after the end of the one before it.
void InitEventListColumns();
// The right edge of column 8, in characters.
int EventListRightEdge();

// One row of the kind table: the string id of the short name and the
// colour element the list draws the row's texts in.
struct EventKindRow
{
    int kind;
    unsigned nameId;
    int colorElement;
};

enum { kEventKindRowCount = 17 };
extern const EventKindRow EventKindTable[kEventKindRowCount];

// The kind table's row of an event kind (CEvent::Type); key aftertouch and
// kinds that the table does not list answer row 1.
int EventKindIndex(int kind);
