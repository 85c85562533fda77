/*
 * Rounds ticks and lengths to a grid that starts afresh at every measure, and converts that grid
 * when the song's resolution changes. The meter map passed in supplies the measure bounds, with
 * the value song's map used for null.
 */
#include "src32/wnx/shell/values/SnapGrid.h"

#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

const CMeterMap& meterOf(const CMeterMap* meter)
{
    return meter ? *meter : ValueSongMeterMap();
}

long snapGridMulDiv(long a, long b, long c)
{
    const long long n = static_cast<long long>(a) * b;
    // Rounds to the nearest for a positive c, halves away from zero, with the product held in 64
    // bits.
    return static_cast<long>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

} // namespace

long SnapGrid::SnapToGrid(long tick, const CMeterMap* meter) const
{
    if (tick < 0)
        tick = 0;
    if (!IsSnapping())
        return tick;
    const CMeterMap& map = meterOf(meter);
    int measure;
    map.Tick2Mbt(tick, &measure, nullptr, nullptr);
    const long start = map.Mbt2Tick(measure, 1, 0);
    const long next = map.Mbt2Tick(measure + 1, 1, 0);
    // Halves go up: with start 0 and grid 480, tick 719 gives 480 and tick 720 gives 960.
    const long result = start + ((grid / 2 + tick - start) / grid) * grid;
    // A grid that does not divide the measure can overshoot: with grid 200 in a measure of 360,
    // tick 310 rounds to 400 and is held at 360.
    return result >= next ? next : result;
}

long SnapGrid::SnapLength(long tick, const CMeterMap* meter) const
{
    if (!IsSnapping())
        return 0;
    if (tick < 0)
        tick = 0;
    const long measureLength = meterOf(meter).GetTicksPerMeasure(tick);
    return grid < measureLength ? grid : measureLength;
}

void SnapGrid::RescaleGrid(int oldPPQ, int newPPQ)
{
    // Requiring oldPPQ to match the current resolution keeps a repeated call from scaling the grid
    // twice.
    if (newPPQ == ppq || oldPPQ != ppq || oldPPQ <= 0)
        return;
    // From 120 to 480, a grid of 60 becomes 240; a grid of 1 or less keeps its value.
    if (grid > 1)
        grid = snapGridMulDiv(grid, newPPQ, oldPPQ);
    ppq = newPPQ;
}
