// The quantize grid: a time moves toward the nearer point of a grid of
// cells of the resolution, laid afresh from every measure start, by a
// strength in percent.
#pragma once

class CMeterMap;

struct QuantizedTime
{
    long time;      // the new time (never negative)
    long following; // the grid point after the chosen one
    bool moved;     // false when the point lay outside the window
};

// resolution at least 1; strength 0..100.
QuantizedTime QuantizeTime(const CMeterMap* meters, long time, long resolution, int strength);

// The resolution a quantize uses: the given one, or a sixteenth note
// (ticks per quarter / 4, at least 1 tick) when it is below 1.
long UsableResolution(long resolution, int ticksPerQuarter);
