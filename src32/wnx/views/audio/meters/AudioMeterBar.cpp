/*
 * Draws a horizontal level meter out of evenly spaced segments and turns the held level into text.
 * DrawMeterBar scales the level to pixels, then sends lit, dark and peak segments to the sink.
 * MeterBarState carries the last lit position, the peak and its age between passes, so a pass that
 * isn't full repaints only part of the bar and relies on the state matching the screen. Zero in
 * lastLitX or peakX means none.
 */
#include "src32/wnx/views/audio/meters/AudioMeterBar.h"

#include <algorithm>
#include <cstdio>

namespace {

struct BarLimits
{
    int left, right, red, yellow;
};

MeterColour SegmentColour(const BarLimits& bar, int x, bool peak)
{
    if (x >= bar.red)
        return MeterColour::Red;
    // A segment reaching past the yellow limit is already yellow, while red needs its left edge at
    // the limit. The peak has its own colour only in the green part.
    if (x + kMeterSegmentWidth > bar.yellow)
        return MeterColour::Yellow;
    return peak ? MeterColour::PeakGreen : MeterColour::Green;
}

void FillSegment(IMeterSegmentSink* sink, int x, MeterColour colour)
{
    sink->Fill(x, x + kMeterSegmentWidth, colour);
}

// The first segment position at or past x.
int SegmentAtOrPast(const BarLimits& bar, int x)
{
    if (x <= bar.left)
        return bar.left;
    // Rounds up to whole steps, so a position already on a segment stays there.
    const int steps = (x - bar.left + kMeterSegmentPitch - 1) / kMeterSegmentPitch;
    return bar.left + steps * kMeterSegmentPitch;
}

} // namespace

int MeterLitWidth(int width, long level)
{
    // Levels outside the lit range are clamped, so the result stays between 0 and the width.
    const long above = std::max(level - static_cast<long>(kMeterLowestLit), 0L);
    const long span = kMeterFullScale - kMeterLowestLit;
    // Rounded to the nearest pixel.
    return static_cast<int>((static_cast<long long>(width) * std::min(above, span) * 2 + span) / (2 * span));
}

void DrawMeterBar(int left, int right, const MeterPass& pass, MeterBarState* state, IMeterSegmentSink* sink)
{
    const int width = right - left;
    const int unit = width / 24;
    // With left 0 and right 240 the unit is 10: yellow begins at 210 and red at 225.
    const BarLimits bar{left, right, right - (3 * unit) / 2, right - 3 * unit};
    const int lastSegment = right - kMeterSegmentWidth;
    const long level = pass.reading ? state->level : 0;
    if (!pass.reading) {
        state->level = 0;
        if (state->peakX)
            FillSegment(sink, state->peakX, MeterColour::Dark);
        state->peakX = 0;
        state->peakAge = 0;
        // A held value at full scale survives the loss of readings; lower ones are cleared.
        if (state->held < kMeterFullScale)
            state->held = 0;
    }
    const int oldLast = pass.full ? 0 : state->lastLitX;

    // The last position at which a whole segment still fits in the lit width.
    const int litEnd = std::max(left + MeterLitWidth(width, level) - kMeterSegmentWidth, 0);
    const bool anyLit = level > kMeterLowestLit;
    // A growing bar starts at its old end, a shrinking one at its new end.
    int x = anyLit && oldLast < litEnd ? SegmentAtOrPast(bar, std::max(oldLast, left)) : SegmentAtOrPast(bar, litEnd);
    if (!anyLit)
        x = left;
    int lastLit = 0;
    for (; anyLit && x <= litEnd && x <= lastSegment; x += kMeterSegmentPitch) {
        FillSegment(sink, x, SegmentColour(bar, x, false));
        lastLit = x;
    }
    if (anyLit && lastLit == 0 && x - kMeterSegmentPitch >= left)
        lastLit = x - kMeterSegmentPitch; // nothing new lit: the bar stands where it stood
    // Dark segments: up to the old end when the bar shrank, else to the end.
    const int darkEnd = !pass.full && oldLast > lastLit ? std::min(oldLast, lastSegment) : lastSegment;
    // The held peak's segment is left standing; the peak is drawn below.
    for (int dark = lastLit ? lastLit + kMeterSegmentPitch : left; dark <= darkEnd; dark += kMeterSegmentPitch)
        if (dark != state->peakX)
            FillSegment(sink, dark, MeterColour::Dark);

    if (state->peakX > lastLit) {
        ++state->peakAge;
        const int old = state->peakX;
        // At 20 updates per second the peak stands for 20 passes, slides one segment per pass from
        // the 21st and goes dark on the 31st.
        if (state->peakAge > pass.updatesPerSecond)
            state->peakX -= kMeterSegmentPitch;
        if (state->peakAge > (3 * pass.updatesPerSecond) / 2 || state->peakX < left) {
            FillSegment(sink, old, MeterColour::Dark);
            state->peakX = 0;
            state->peakAge = 0;
        } else {
            if (state->peakX != old)
                FillSegment(sink, old, MeterColour::Dark);
            FillSegment(sink, state->peakX, SegmentColour(bar, state->peakX, true));
        }
    } else if (pass.reading && lastLit) {
        state->peakX = lastLit;
        state->peakAge = 0;
        if (state->held != kMeterFullScale)
            state->held = level;
    } else if (pass.reading && state->peakX == 0 && state->held != kMeterFullScale) {
        // Keeps the highest level even when it is too low to light a segment.
        state->held = std::max(state->held, level);
    }
    state->lastLitX = lastLit;
}

std::string MeterReadout(long held)
{
    // Two dB per step: 31 gives 0 and 20 gives -22, while 0 or less reads -96.
    long db = 2 * held - 62;
    if (db <= -62)
        db = -96;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", db);
    return text;
}

int MeterUpdatesPerSecond(int periodMs)
{
    // The lower bound of 2 prevents a division by zero and caps the rate at 500; 50 ms gives 20.
    return 1000 / std::max(periodMs, 2);
}
