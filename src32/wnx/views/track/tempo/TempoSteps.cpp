/*
 * Turns pixel rows, a linear series or the time between two taps into tempo values. The two
 * drawing functions map columns to ticks and rows to values through the caller's GridGeometry and
 * clamp each value; the series is not clamped, so its values stay in range only if begin and end
 * do.
 */
#include "src32/wnx/views/track/tempo/TempoSteps.h"

#include <algorithm>

#include "src32/wnx/views/track/grid/GridMapping.h"
#include "util/module/MulDiv32.h"

int ClampTempo(int tempo)
{
    return std::min(std::max(tempo, kLowestTempo), kHighestTempo);
}

std::vector<CTempo> FreeDrawTempos(const int* columns, int xMin, int xMax, const GridGeometry& geometry)
{
    std::vector<CTempo> tempos;
    int last = -1;
    for (int column = xMin; column <= xMax; ++column)
    {
        const int c = columns[column];
        // A gap leaves last unchanged, so columns holding 5, 0, 5 give one change, not two.
        if (c == 0 || c == last)
            continue;
        last = c;
        tempos.emplace_back(geometry.XToTick(column), ClampTempo(geometry.YToValue(c - 1)));
    }
    return tempos;
}

int LineRowAt(int column, int xStart, int yStart, int xEnd, int yEnd)
{
    // A vertical line would divide by zero below, so it takes the press row.
    if (xEnd == xStart || yEnd == yStart)
        return yStart;
    return static_cast<int>(static_cast<long long>(yEnd - yStart) * (column - xStart) / (xEnd - xStart) + yStart);
}

std::vector<CTempo> LineDrawTempos(int xStart, int yStart, int xEnd, int yEnd, int xMin, int xMax,
                                   const GridGeometry& geometry)
{
    std::vector<CTempo> tempos;
    int last = -1;
    for (int column = xMin; column <= xMax; ++column)
    {
        const int y = LineRowAt(column, xStart, yStart, xEnd, yEnd);
        if (y == last)
            continue;
        last = y;
        tempos.emplace_back(geometry.XToTick(column), ClampTempo(geometry.YToValue(y)));
    }
    return tempos;
}

std::vector<CTempo> RampTempos(long a, long b, int begin, int end, int step)
{
    std::vector<CTempo> tempos;
    if (end == begin || a == b)
    {
        tempos.emplace_back(a, begin);
        return tempos;
    }
    step = std::max(step, 1);
    int n = end > begin ? (end - begin) / step : (begin - end) / step;
    if (end < begin)
        step = -step;
    int v = begin;
    long previous = a;
    for (int k = 0; k <= n; ++k, v += step)
    {
        // In a falling series both differences are negative, so the ticks still run from a to b:
        // 12000 to 10000 by 1000 over 0..960 gives 0, 480, 960.
        const long tick = a + MulDiv32(b - a, v - begin, end - begin);
        if (tick != previous || v == begin || v == end)
            tempos.emplace_back(tick, v);
        previous = tick;
    }
    return tempos;
}

int TapIntervalTempo(unsigned long interval)
{
    if (interval <= 1)
        interval = 1;
    // Dividing first drops the fraction: 700 ms gives 85, so 8500 and not 8571.
    const unsigned long tempo = 60000ul / interval * 100ul;
    return static_cast<int>(std::max<unsigned long>(std::min<unsigned long>(tempo, kHighestTempo), kLowestTempo));
}
