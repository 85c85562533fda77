/*
 * Works out new top and current track numbers for the paging keys by value, without touching a
 * window; a page that would pass either end falls back to the Home or End result.
 */
#include "src32/wnx/views/track/TrackRowNavigation.h"

namespace {

const int kLastTrack = 255;

TrackRows home(TrackRows rows)
{
    if (rows.current != 0)
        rows.top = rows.current = 0;
    return rows;
}

TrackRows end(TrackRows rows, int visible)
{
    if (rows.current != kLastTrack)
    {
        // With 20 visible rows the top becomes 236, so tracks 236 to 255 fill them.
        rows.top = kLastTrack + 1 - visible;
        if (rows.top < 0)
            rows.top = 0;
        rows.current = kLastTrack;
    }
    return rows;
}

} // namespace

TrackRows MoveRowsByKey(TrackRows rows, TrackRowKey key, int visible)
{
    if (visible < 1)
        visible = 1;
    switch (key)
    {
    case RowKeyPageUp:
        if (rows.top >= visible)
        {
            rows.top -= visible;
            rows.current -= visible;
            if (rows.current < 0)
                rows.current = 0;
            return rows;
        }
        return home(rows);
    case RowKeyPageDown:
        if (rows.current + visible < kLastTrack)
        {
            rows.top += visible;
            rows.current += visible;
            return rows;
        }
        return end(rows, visible);
    case RowKeyEnd:
        return end(rows, visible);
    case RowKeyHome:
        return home(rows);
    }
    return rows;
}

int TopRowShowingTrack(int current, int visible)
{
    // Half a page goes above the current track: 100 with 20 rows gives 90, while 5 gives 0.
    return current < visible / 2 ? 0 : current - visible / 2;
}
