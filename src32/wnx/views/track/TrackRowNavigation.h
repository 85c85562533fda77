// Where the page and end keys of the track list put the top row and the
// current track. No window code: it is also built and tested natively.
#pragma once

struct TrackRows
{
    int top;     // track number in the top row
    int current; // current track number
};

enum TrackRowKey
{
    RowKeyPageUp,
    RowKeyPageDown,
    RowKeyEnd,
    RowKeyHome
};

// The rows after one of the four keys with visible rows shown (at least
// one); track numbers run 0..255.
TrackRows MoveRowsByKey(TrackRows rows, TrackRowKey key, int visible);
// The top row that brings a current track scrolled out of view back into
// the middle of visible rows.
int TopRowShowingTrack(int current, int visible);
