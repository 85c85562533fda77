// The arithmetic of the piano-roll view, free of windows: the mapping
// between pane pixels and (tick, key), scrolling in time and in keys, the
// two zooms, the fit of the key range to the notes, the displayed length of
// a note and the zones of a note hit. The view keeps its fields and asks
// these functions what to do; they are tested as plain tables.
#pragma once

#include <vector>

class CMeterMap;

struct NoteGeometry
{
    long tickLeft = 0;   // tick at the left edge of the note pane
    int ppq = 480;       // ticks per quarter note as the view knows it
    int zoomTime = 50;   // percent: 10 to 100 in steps of 10
    int zoomKeys = 2;    // row divisor: 2, 3, 4, 6, 8 or 12
    int topKey = 72;     // key of the top row
    int lineHeight = 16; // the interface font's line height

    // lineHeight * 2 / zoomKeys.
    int RowHeight() const;
    // x = (t - left) * 120 / ppq * zoom / 100, each division truncating;
    // above 32766 becomes 32767, below -32767 becomes -32768.
    int TickToX(long tick) const;
    // The same formula on a length.
    int LengthToWidth(long ticks) const;
    long XToTick(int x) const;
    // The top pixel row of key's row.
    int KeyToY(int key) const;
    // The key under pixel row y, kept to 0..127.
    int YToKey(int y) const;
    // Whole rows in a pane of that height.
    int RowsInView(int paneHeight) const;
    // The lowest key in view (0 when the rows reach below key 1).
    int BottomKey(int paneHeight) const;
};

// The sets a loaded record must keep to; any other value (0 among them)
// would reach the conversions, which divide by both.
bool IsNoteZoomTime(int zoomTime);
bool IsNoteZoomKeys(int zoomKeys);

// What a scroll did. moved 0: nothing changed. scrollPixels: the pixels
// already drawn move by that much (positive: right/down) and only the
// uncovered strip is repainted; 0 with moved set: repaint whole.
struct NoteScroll
{
    int moved = 0;
    int scrollPixels = 0;
};

// Scroll-bar codes as Windows numbers them: 0 line left/up, 1 line
// right/down, 2 page left/up, 3 page right/down, 5 thumb track, 6 top,
// 7 bottom. position is the thumb position (a measure for the time bar).
NoteScroll NoteHScroll(NoteGeometry& g, int code, int position, int paneWidth, const CMeterMap& meters);
NoteScroll NoteKeyScroll(NoteGeometry& g, int code, int position, int paneHeight);

// The key scroll bar: range 0..rangeEnd, position 127 - top, disabled when
// the range end is 0.
struct NoteKeyBar
{
    int rangeEnd = 0;
    int position = 0;
    int enabled = 0;
};
NoteKeyBar NoteKeyBarFor(const NoteGeometry& g, int paneHeight);

// The time scroll bar counts measures: 1 .. the measure of the latest of t,
// the song's last event and measure 128.
struct NoteTimeBar
{
    int first = 1;
    int last = 128;
    int position = 1;
};
NoteTimeBar NoteTimeBarFor(long t, long lastEventTime, const CMeterMap& meters);

enum NoteZoomButton
{
    NoteZoomOutKeys = 0,
    NoteZoomInKeys = 1,
    NoteZoomOutTime = 2,
    NoteZoomInTime = 3
};
// One of the four zoom buttons; shift jumps to the end of the scale. A key
// zoom keeps the key at the middle of the pane there. 1 when it changed.
int NoteZoom(NoteGeometry& g, int button, bool shift, int paneHeight);

// A note as the fit and the hit test see it.
struct NoteSpan
{
    int key = 0;
    long start = 0;
    long displayLength = 0;
};
// The top key that centres the notes reaching the left edge or later; 72
// when there are none.
int FitTopKeyToNotes(const NoteGeometry& g, int paneHeight, const std::vector<NoteSpan>& notes);

// A note's drawn length: ppq / 8 in drum mode, else its duration raised to
// at least that.
long DisplayDuration(int ppq, bool drumMode, unsigned duration);

// The zone of a point at tick t within a hit note: 1 its first third (the
// start), 2 the middle, 3 the last third; in drum mode 1 or 2 by halves.
int NoteZone(long start, long displayLength, long t, bool drumMode);

// The left edge that brings Now into sight: Now rounded down to a
// multiple of the zoom percent.
long NotePageLeftForNow(long now, int zoomTime);
