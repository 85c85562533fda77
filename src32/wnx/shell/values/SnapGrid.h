// A view's snap-to-grid record and the snapping rule: a time snaps to the
// nearest grid point counted from the start of its measure, never beyond
// the next measure.
#pragma once

class CMeterMap;

struct SnapGrid
{
    long grid = 1;          // ticks; 0 or 1 mean no snapping
    int ppq = 120;          // the PPQ the grid was set for
    bool on = true;
    bool allowNoGrid = false;

    bool IsSnapping() const { return on && grid > 1; }

    // Against the value song's meter map (ValueSong.h) unless one is given.
    long SnapToGrid(long tick, const CMeterMap* meter = nullptr) const;
    long SnapLength(long tick, const CMeterMap* meter = nullptr) const;
    void RescaleGrid(int oldPPQ, int newPPQ);
};
