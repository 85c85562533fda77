// One channel's level bar of the audio meters, without windows: which
// segments a drawing pass fills in which colour, the falling peak hold and
// the held numeric reading. The view hands the fills to the device context.
#pragma once

#include <string>

// Engine meter levels run 0..31 in 2 dB steps; 31 is full scale (0 dB).
enum
{
    kMeterFullScale = 31,
    kMeterLowestLit = 7, // levels at or below this light nothing
    kMeterSegmentWidth = 5,
    kMeterSegmentPitch = 6
};

enum class MeterColour
{
    Dark,
    Green,
    Yellow,
    Red,
    PeakGreen
};

// Receives the segments a pass fills: [left, right) across the bar's height.
class IMeterSegmentSink
{
public:
    virtual void Fill(int left, int right, MeterColour colour) = 0;

protected:
    ~IMeterSegmentSink() {}
};

struct MeterBarState
{
    long level = 0;
    int lastLitX = 0; // left edge of the last lit segment drawn (0: none)
    int peakX = 0;    // left edge of the held peak segment (0: none)
    int peakAge = 0;  // updates since the peak was set
    long held = 0;    // level shown in the read-out; full scale sticks
};

struct MeterPass
{
    bool full = false;        // the whole bar is redrawn
    bool reading = false;     // the levels were read from the engine this pass
    int updatesPerSecond = 1; // fast updates per second, for the peak hold
};

// Draws one pass of the bar spanning [left, right) for state.level and
// updates the state. An idle pass (not a reading) clears the bar.
void DrawMeterBar(int left, int right, const MeterPass& pass, MeterBarState* state, IMeterSegmentSink* sink);

// Pixels lit for a level on a bar of the given width.
int MeterLitWidth(int width, long level);

// The read-out text of a held level in dB: "-96" for nothing held.
std::string MeterReadout(long held);

// Fast updates per second for a timer period in milliseconds (at least 2 ms).
int MeterUpdatesPerSecond(int periodMs);
