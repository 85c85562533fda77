/*
 * Computes where ticks and keys fall in the pane and how scrolling and zooming change that. The
 * state lives in the NoteGeometry passed in: the scroll and zoom functions change it and report
 * whether they did, while the rest only read it. Scrolling, zooming and fitting build on the same
 * few conversions, so row height and visible rows follow the current zoom everywhere. Results are
 * whole numbers, and each division drops its remainder.
 */
#include "src32/wnx/views/pianoroll/NoteGeometry.h"

#include <algorithm>

#include "seqeng/model/maps/MeterMap.h"

namespace {

// Pixel distances beyond these are drawn just outside any pane.
int clampX(long long x)
{
    if (x > 32766)
        return 32767;
    if (x < -32767)
        return -32768;
    return static_cast<int>(x);
}

// Kept to 0..127 the way the view rounds keys: above 126 is 127, below 1
// is 0.
int clampKey(int key)
{
    if (key > 126)
        return 127;
    if (key < 1)
        return 0;
    return key;
}

// At ppq 480 and zoom 50, 480 ticks give 120 and then 60 pixels. The 64-bit type keeps the
// products from overflowing before clampX cuts the result.
long long ticksToPixels(const NoteGeometry& g, long long ticks)
{
    return ticks * 120 / g.ppq * g.zoomTime / 100;
}

// Undoes ticksToPixels only roughly because of the truncation: at ppq 480 and zoom 50, pixel 1
// gives 8 ticks, but 7 ticks give pixel 0.
long pixelsToTicks(const NoteGeometry& g, long long pixels)
{
    return static_cast<long>(pixels * 100 / g.zoomTime * g.ppq / 120);
}

// Must stay in ascending order, as NoteZoom finds the neighbouring step by binary search.
const int kKeyZooms[] = {2, 3, 4, 6, 8, 12};

} // namespace

int NoteGeometry::RowHeight() const
{
    return lineHeight * 2 / zoomKeys;
}

int NoteGeometry::TickToX(long tick) const
{
    return clampX(ticksToPixels(*this, static_cast<long long>(tick) - tickLeft));
}

int NoteGeometry::LengthToWidth(long ticks) const
{
    return clampX(ticksToPixels(*this, ticks));
}

long NoteGeometry::XToTick(int x) const
{
    return pixelsToTicks(*this, x) + tickLeft;
}

int NoteGeometry::KeyToY(int key) const
{
    return RowHeight() * (topKey - key);
}

int NoteGeometry::YToKey(int y) const
{
    const int row = RowHeight();
    // With top key 72 and rows of 16 pixels, y 40 is two rows down, key 70. A row height of 0
    // would divide by zero, so the top key is returned.
    return clampKey(row > 0 ? topKey - y / row : topKey);
}

int NoteGeometry::RowsInView(int paneHeight) const
{
    const int row = RowHeight();
    return row > 0 ? paneHeight / row : 0;
}

// This is the row after the last whole one, which may be partly visible: top key 72 with 10 whole
// rows gives 62, although the whole rows end at 63.
int NoteGeometry::BottomKey(int paneHeight) const
{
    const int key = topKey - RowsInView(paneHeight);
    return key < 1 ? 0 : key;
}

bool IsNoteZoomTime(int zoomTime)
{
    return zoomTime >= 10 && zoomTime <= 100 && zoomTime % 10 == 0;
}

bool IsNoteZoomKeys(int zoomKeys)
{
    return std::find(std::begin(kKeyZooms), std::end(kKeyZooms), zoomKeys) != std::end(kKeyZooms);
}

// Only the single steps of one quarter note set scrollPixels; larger jumps leave it 0 for a full
// repaint. A page is three quarters of the pane, so some of the old picture stays in sight.
NoteScroll NoteHScroll(NoteGeometry& g, int code, int position, int paneWidth, const CMeterMap& meters)
{
    NoteScroll result;
    const long page = pixelsToTicks(g, static_cast<long long>(paneWidth) * 3 / 4);
    switch (code)
    {
    case 0:
        // A step of a full quarter would pass tick 0 from here, so nothing moves; paging left
        // still reaches 0.
        if (g.tickLeft < g.ppq)
            return result;
        g.tickLeft -= g.ppq;
        result.scrollPixels = g.LengthToWidth(g.ppq);
        break;
    case 1:
        g.tickLeft += g.ppq;
        result.scrollPixels = -g.LengthToWidth(g.ppq);
        break;
    case 2:
        if (g.tickLeft <= 0)
            return result;
        g.tickLeft = page >= g.tickLeft ? 0 : g.tickLeft - page;
        break;
    case 3: g.tickLeft += page; break;
    case 5: g.tickLeft = meters.Mbt2Tick(position, 1, 0); break;
    case 6:
        if (g.tickLeft <= 0)
            return result;
        g.tickLeft = 0;
        break;
    case 7: g.tickLeft = g.XToTick(paneWidth); break;
    default: return result;
    }
    result.moved = 1;
    return result;
}

// The top key moves between 127 and the number of whole rows, at which point the lowest keys are
// in view. Moves that would pass either end are cut short or refused.
NoteScroll NoteKeyScroll(NoteGeometry& g, int code, int position, int paneHeight)
{
    NoteScroll result;
    const int rows = g.RowsInView(paneHeight);
    int& top = g.topKey;
    switch (code)
    {
    case 0:
        if (top > 126)
            return result;
        ++top;
        result.scrollPixels = g.RowHeight();
        break;
    case 1:
        if (rows >= top)
            return result;
        --top;
        result.scrollPixels = -g.RowHeight();
        break;
    case 2:
        if (top > 126)
            return result;
        // From 120 with 10 rows the sum is 130, so the top becomes 127.
        top = top + rows > 126 ? 127 : top + rows;
        break;
    case 3:
        if (rows >= top)
            return result;
        // With 10 rows, a top of 25 goes to 15, but 15 goes to 10 and not 5.
        top = top >= rows * 2 ? top - rows : rows;
        break;
    case 5:
    {
        // The bar runs downward while keys run upward, hence 127 - position. With 40 rows,
        // position 100 would give key 27 and is raised to 40.
        const int wanted = std::max(127 - position, rows);
        if (wanted == top)
            return result;
        top = std::min(wanted, 127);
        break;
    }
    case 6:
        if (top > 126)
            return result;
        top = 127;
        break;
    case 7:
        if (rows >= top)
            return result;
        top = rows;
        break;
    default: return result;
    }
    result.moved = 1;
    return result;
}

NoteKeyBar NoteKeyBarFor(const NoteGeometry& g, int paneHeight)
{
    NoteKeyBar bar;
    const int rows = g.RowsInView(paneHeight);
    // The second value keeps the thumb inside the range when the top key is below the row count:
    // 40 rows and top 30 give 97, not 87.
    bar.rangeEnd = std::max(127 - rows, 127 - g.topKey);
    bar.position = 127 - g.topKey;
    bar.enabled = bar.rangeEnd != 0;
    return bar;
}

NoteTimeBar NoteTimeBarFor(long t, long lastEventTime, const CMeterMap& meters)
{
    NoteTimeBar bar;
    const long latest = std::max({t, lastEventTime, meters.Mbt2Tick(128, 1, 0)});
    bar.last = meters.Tick2Meas(latest);
    bar.position = meters.Tick2Meas(t);
    return bar;
}

int NoteZoom(NoteGeometry& g, int button, bool shift, int paneHeight)
{
    switch (button)
    {
    case NoteZoomOutKeys:
    case NoteZoomInKeys:
    {
        const int old = g.zoomKeys;
        int next = old;
        if (button == NoteZoomOutKeys)
        {
            if (old >= 12)
                return 0;
            // The check above guarantees a larger entry exists, so the search result can be
            // dereferenced; 4 leads to 6.
            next = shift ? 12 : *std::upper_bound(std::begin(kKeyZooms), std::end(kKeyZooms), old);
        }
        else
        {
            if (old <= 2)
                return 0;
            next = shift || old == 3 ? 2 : *(std::lower_bound(std::begin(kKeyZooms), std::end(kKeyZooms), old) - 1);
        }
        // Taken before the zoom changes. With line height 16, a pane of 160 and top 72, the middle
        // is 67; going from divisor 2 to 3 turns 10 rows into 16, and the top becomes 75.
        const int middle = g.topKey - g.RowsInView(paneHeight) / 2;
        g.zoomKeys = next;
        // A small line height can give rows of 0 pixels, for instance 5 * 2 / 12; the old zoom is
        // then put back.
        if (g.RowHeight() < 1)
        {
            g.zoomKeys = old;
            return 0;
        }
        g.topKey = clampKey(middle + g.RowsInView(paneHeight) / 2);
        return 1;
    }
    case NoteZoomOutTime:
        if (shift)
        {
            if (g.zoomTime <= 10)
                return 0;
            g.zoomTime = 10;
            return 1;
        }
        if (g.zoomTime - 10 < 10)
            return 0;
        g.zoomTime -= 10;
        return 1;
    case NoteZoomInTime:
        if (shift)
        {
            if (g.zoomTime >= 100)
                return 0;
            g.zoomTime = 100;
            return 1;
        }
        if (g.zoomTime + 10 > 100)
            return 0;
        g.zoomTime += 10;
        return 1;
    default: return 0;
    }
}

int FitTopKeyToNotes(const NoteGeometry& g, int paneHeight, const std::vector<NoteSpan>& notes)
{
    // Starting values outside the key range: hi stays -1 if no note counts.
    int lo = 128, hi = -1;
    for (const NoteSpan& n : notes)
    {
        if (n.start + n.displayLength < g.tickLeft)
            continue;
        lo = std::min(lo, n.key);
        hi = std::max(hi, n.key);
    }
    if (hi < 0)
        return 72;
    const int rows = g.RowsInView(paneHeight);
    int top = hi;
    // With 10 rows and notes from 60 to 64 the top is 67, leaving three rows above and two below.
    // The lower bound of rows avoids empty space under key 0.
    if (rows >= 1)
        top = std::max((rows + lo - hi) / 2 + hi, rows);
    return clampKey(top);
}

// At ppq 480 the least length is 60 ticks, so even a note of duration 0 stays visible.
long DisplayDuration(int ppq, bool drumMode, unsigned duration)
{
    const long least = ppq / 8;
    if (drumMode)
        return least;
    return std::max<long>(static_cast<long>(duration), least);
}

int NoteZone(long start, long d, long t, bool drumMode)
{
    if (drumMode)
        return start + d / 2 < t ? 2 : 1;
    // The last third is tested first, since a point there also passes the next test. With start 0
    // and length 90, tick 60 is still zone 2 and 61 is zone 3.
    if (start + d * 2 / 3 < t)
        return 3;
    if (start + d / 3 < t)
        return 2;
    return 1;
}

long NotePageLeftForNow(long now, int zoomTime)
{
    // At zoom 50, tick 1234 gives 1200; the check keeps a zoom of 0 out of the remainder.
    return zoomTime > 0 ? now - now % zoomTime : now;
}
