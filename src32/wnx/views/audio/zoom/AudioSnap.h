// The audio view's snapping: to a musical grid, to the edges of the clips
// shown and to zero crossings of a clip's waveform. No window code: the
// view hands in the song's maps and the clip edges, tests hand in their own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class CMeterMap;
class CTempoMap;
class CAudEvent;

// Grid values with a meaning of their own.
enum
{
    AudioSnapEvents = -1 // snap to the edges of the clips shown
};

class AudioSnap
{
public:
    AudioSnap() = default;
    AudioSnap(const AudioSnap&) = delete;
    AudioSnap& operator=(const AudioSnap&) = delete;

    // Ticks; -1 clip edges, the song's PPQ x 4000 whole measures, 0 or 1 no
    // snapping.
    long grid = 0;
    // The PPQ the grid was set under.
    long gridPpq = 480;
    bool snapOn = false;

    // Snaps t to the grid within the measure holding it: never past the
    // next measure's start. ppq is the song's.
    long SnapTicks(long t, const CMeterMap& meters, long ppq) const;

    // The "SnapTo" dialog on the grid, under the song's PPQ: true when OK
    // changed it.
    bool DoSnapToDialog(HWND owner, long ppq);

    // Turning it on gets the window buffer, off frees it.
    void SetSnapToZero(bool on);
    bool SnapToZero() const { return m_zero; }
    bool HasZeroBuffer() const { return m_buffer != nullptr; }

    // Reads samples from..to-1 of a clip into the buffer; false on failure.
    using SampleReader = std::function<bool(long from, long to, int16_t* buffer)>;
    // The zero crossing nearest to sample a of a clip of duration samples,
    // within 2048 samples either way; a itself when the flag is off, the
    // read fails or there is none.
    long SnapToZeroCrossing(long duration, long a, const SampleReader& read) const;
    long SnapToZeroCrossing(const CAudEvent* clip, long a) const;

    enum
    {
        ZeroWindow = 2048,
        ZeroBufferSamples = 4097
    };

private:
    bool m_zero = false;
    std::unique_ptr<int16_t[]> m_buffer;
};

// The zero crossing nearest to index within count samples: the forward and
// backward scans stop at a zero sample or where the sign (above zero or
// not) changes; the forward one wins only when strictly nearer. -1 when
// neither finds one.
long FindZeroCrossing(const int16_t* samples, long count, long index);

// The nearest of a sorted set of edges (the earlier on a tie); s itself
// when there are none.
long SnapToEdge(const std::set<long>& edges, long s);

// The length of the measure holding t (negative t counts as 0).
long MeasureLengthAt(const CMeterMap& meters, long t);

// What sample snapping needs of the view.
struct AudioSnapContext
{
    const AudioSnap* snap;
    const CTempoMap* tempos;
    const CMeterMap* meters;
    long ppq;
    long sampleRate;
    const std::set<long>* edges;
};

// Mode 0 nearest, 1 the start of a range (toward the grid point at or
// before), 2 the end of a range (toward the next one).
long SnapSampleToTick(const AudioSnapContext& context, long sample, int mode);
long SnapSample(const AudioSnapContext& context, long sample, int mode);
// Orders from and to, snaps from as a range start and to as a range end.
void SnapRange(const AudioSnapContext& context, long* from, long* to);
