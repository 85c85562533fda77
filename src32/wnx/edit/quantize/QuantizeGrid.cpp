/*
 * Moves one time toward the nearer of the two grid points around it. QuantizeTime takes a grid
 * origin from the meter map, finds the points before and after the time, and applies the strength
 * to the distance. The resolution must be at least 1, since the code divides by twice its value;
 * UsableResolution supplies such a value for a smaller one.
 */
#include "src32/wnx/edit/quantize/QuantizeGrid.h"

#include <cstdlib>

#include "seqeng/model/maps/MeterMap.h"
#include "util/module/MulDiv32.h"

namespace {

// The grid's fixed swing (percent), window (percent) and offset (ticks).
const long kSwing = 50;
const long kWindow = 100;
const long kOffset = 0;

long gridOrigin(const CMeterMap* meters, long time)
{
    if (time >= 0)
    {
        int measure = 1, beat = 1, tick = 0;
        meters->Tick2Mbt(time, &measure, &beat, &tick);
        return meters->Mbt2Tick(measure, 1, 0);
    }
    const long measureLength = meters->Mbt2Tick(2, 1, 0);
    if (measureLength == 0)
        return 0;
    // Division truncates toward zero, so one more measure is taken off to put the origin below the
    // time: with 1920-tick measures, -100 gives -1920.
    return (time / measureLength - 1) * measureLength;
}

} // namespace

QuantizedTime QuantizeTime(const CMeterMap* meters, long time, long resolution, int strength)
{
    const long pair = 2 * resolution;
    const long origin = gridOrigin(meters, time);
    const long a = origin + ((time - origin) / pair) * pair + kOffset;
    const long b = a + pair * kSwing / 100;
    long previous, next, after;
    if (b < time)
    {
        previous = b;
        next = a + pair;
        after = b + pair;
    }
    else
    {
        previous = a;
        next = b;
        after = a + pair;
    }
    long move;
    QuantizedTime result = {time, 0, true};
    // Ties go to the later point.
    if (time - previous < next - time)
    {
        move = previous - time;
        result.following = next;
    }
    else
    {
        move = next - time;
        result.following = after;
    }
    if ((next - previous) * kWindow / 100 < std::labs(move))
    {
        result.moved = false;
        return result;
    }
    // At resolution 120 and origin 0, time 170 lies between 120 and 240, so the move is -50 and
    // strength 50 gives 145.
    long moved = strength == 0 ? time : strength == 100 ? time + move : time + MulDiv32(move, strength, 100);
    result.time = moved < 0 ? 0 : moved;
    return result;
}

long UsableResolution(long resolution, int ticksPerQuarter)
{
    if (resolution >= 1)
        return resolution;
    const long sixteenth = ticksPerQuarter * 4L / 16;
    return sixteenth >= 1 ? sixteenth : 1;
}
