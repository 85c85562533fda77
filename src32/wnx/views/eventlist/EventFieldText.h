// The text of one cell of the event list: what a column shows for an event
// of a track, with how it is laid out. The list pane and the printed list
// both use it. No window code: the strings come through a text source that
// the program points at its string table.
#pragma once

class CEvent;
class CTrack;

// The size of the buffer the pane and the printing pass.
enum { kEventFieldTextSize = 768 };

// A string-table text by id ("" when missing).
typedef const char* (*EventTextSource)(unsigned id);
// Returns the previous source.
EventTextSource SetEventTextSource(EventTextSource source);
const char* EventText(unsigned id);

// The text of column (an index into EventListColumns) for event on track,
// cut to size - 1 characters; its length, 0 for an empty cell. rightAlign
// starts at 1 and clip at 0: a right-aligned text ends at the column's
// right end, a clipped one is cut there, an unclipped left-aligned one may
// run on over the following (empty) columns.
int GetEventFieldText(const CTrack* track, const CEvent& event, int column, char* text, int size, int* rightAlign,
                      int* clip);

// The key signature that names the notes of a track at a time: the song's
// key at that time, spelled in the key the stored notes are written in when
// the track plays transposed by its key offset.
int EventNoteKeySignature(const CTrack* track, long time);
