/*
 * Snaps positions in the audio view to a musical grid, to clip edges or to zero crossings.
 * SnapRange orders a range and hands each end to SnapSample, which tries the edges first, then
 * goes through SnapSampleToTick to AudioSnap::SnapTicks and converts the tick back to a sample.
 * Zero-crossing snapping is a separate path with its own flag and buffer: unless SetSnapToZero has
 * allocated the buffer, samples come back unchanged.
 */
#include "src32/wnx/views/audio/zoom/AudioSnap.h"

#include <new>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"

long AudioSnap::SnapTicks(long t, const CMeterMap& meters, long ppq) const
{
    if (!snapOn || grid <= 1)
        return t;
    const long m = meters.Mbt2Tick(meters.Tick2Meas(t), 1, 0);
    const long next = meters.TickNextMeas(m);
    long g = grid;
    if (static_cast<long long>(grid) == static_cast<long long>(ppq) * 4000)
        g = next - m;
    if (g <= 0)
        return t;
    // Rounds to the nearest grid point counted from the measure's start. With m 0 and g 480, tick
    // 700 gives 940 / 480 = 1, so 480, while tick 730 gives 960.
    const long r = m + g * ((t + g / 2 - m) / g);
    return r >= next ? next : r;
}

void AudioSnap::SetSnapToZero(bool on)
{
    m_zero = on;
    if (!on)
        m_buffer.reset();
    else if (!m_buffer)
        m_buffer.reset(new (std::nothrow) int16_t[ZeroBufferSamples]);
}

long FindZeroCrossing(const int16_t* samples, long count, long index)
{
    long forward = -1;
    for (long i = index; i < count; ++i)
    {
        if (samples[i] == 0 || (i + 1 < count && (samples[i] > 0) != (samples[i + 1] > 0)))
        {
            forward = i;
            break;
        }
    }
    long backward = -1;
    // index can equal count when the position is the clip's very end, so the scan then starts at
    // the last sample.
    for (long i = index < count ? index : count - 1; i >= 0; --i)
    {
        if (samples[i] == 0 || (i > 0 && (samples[i - 1] > 0) != (samples[i] > 0)))
        {
            backward = i;
            break;
        }
    }
    if (forward < 0)
        return backward;
    if (backward < 0)
        return forward;
    return forward - index < index - backward ? forward : backward;
}

long AudioSnap::SnapToZeroCrossing(long duration, long a, const SampleReader& read) const
{
    if (!m_zero || !m_buffer)
        return a;
    const long start = a - ZeroWindow > 0 ? a - ZeroWindow : 0;
    // At most 2048 samples on either side, 4096 in all, so the window fits the 4097-sample buffer.
    const long end = a + ZeroWindow < duration ? a + ZeroWindow : duration;
    if (end <= start || a < start || a > end || !read(start, end, m_buffer.get()))
        return a;
    const long found = FindZeroCrossing(m_buffer.get(), end - start, a - start);
    return found < 0 ? a : start + found;
}

long AudioSnap::SnapToZeroCrossing(const CAudEvent* clip, long a) const
{
    if (!clip)
        return a;
    return SnapToZeroCrossing(clip->GetDuration(), a, [clip](long from, long to, int16_t* buffer) {
        return clip->GetWaveData(from, to, buffer) != 0;
    });
}

long SnapToEdge(const std::set<long>& edges, long s)
{
    if (edges.empty())
        return s;
    if (s <= *edges.begin())
        return *edges.begin();
    if (s >= *edges.rbegin())
        return *edges.rbegin();
    // s now lies strictly between the first and last edge, so the iterator is neither begin nor
    // end and std::prev is valid.
    const auto after = edges.lower_bound(s);
    if (*after == s)
        return s;
    const long next = *after;
    const long before = *std::prev(after);
    return next - s < s - before ? next : before;
}

long MeasureLengthAt(const CMeterMap& meters, long t)
{
    if (t < 0)
        t = 0;
    const long m = meters.Mbt2Tick(meters.Tick2Meas(t), 1, 0);
    return meters.TickNextMeas(m) - m;
}

namespace
{
long GridOf(const AudioSnapContext& c)
{
    return c.snap->snapOn ? c.snap->grid : 0;
}
} // namespace

long SnapSampleToTick(const AudioSnapContext& c, long s, int mode)
{
    long g = GridOf(c);
    if (g == AudioSnapEvents && c.edges)
        s = SnapToEdge(*c.edges, s);
    long t = c.tempos->Sample2Tick(s, c.sampleRate);
    if (static_cast<long long>(g) == static_cast<long long>(c.ppq) * 4000)
        g = MeasureLengthAt(*c.meters, t);
    // SnapTicks rounds to the nearest point, so shifting by half a grid biases it: with g 480,
    // tick 500 becomes 740 and snaps to 960 in mode 2, or becomes 260 and snaps to 480 in mode 1.
    if (mode == 2)
        t += g / 2;
    else if (mode == 1)
        t -= g / 2;
    if (g <= 0)
        return t;
    return c.snap->SnapTicks(t, *c.meters, c.ppq);
}

long SnapSample(const AudioSnapContext& c, long s, int mode)
{
    const long g = GridOf(c);
    if (g == AudioSnapEvents && c.edges)
        s = SnapToEdge(*c.edges, s);
    // Returning here keeps a clip edge at its exact sample, without a round trip through ticks.
    if (g <= 0)
        return s;
    return c.tempos->Tick2Sample(SnapSampleToTick(c, s, mode), c.sampleRate);
}

void SnapRange(const AudioSnapContext& c, long* from, long* to)
{
    if (*to < *from)
    {
        const long keep = *from;
        *from = *to;
        *to = keep;
    }
    *from = SnapSample(c, *from, 1);
    *to = SnapSample(c, *to, 2);
}
