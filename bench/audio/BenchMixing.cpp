// Times the engine's mixing primitives beside plain scalar loops doing the
// same arithmetic on the same data: N mono voices summed to stereo and to
// mono, stereo interleave, peak scan and overview decimation. Each pair is
// checked to give the same result before it is timed. Speeds are in
// millions of samples a second (voice summing: voice samples; interleave
// and peak scan: frames; decimation: source samples); the ratio is ours
// over the loop's.
// Usage: bench_mixing [samples per block] [voices]  (default 4096, and 8,
// 32 and 64 voices in turn).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "audio/engine/mixing/MixLevels.h"
#include "audio/engine/mixing/Render16M.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/mixing/WaveMix.h"
#include "bench/BenchTiming.h"

namespace {

// Keeps results observable so that no timed loop is optimised away.
volatile uint32_t g_sink;

// Counts the rows whose two results differed; main turns any nonzero count into exit code 1, so a
// script can tell a wrong routine from a slow one.
int g_failures = 0;

// Prints one row from the work done in a call (items) and the seconds a call took on each side.
// With 8 voices of 4096 samples, items is 32768, so a call of 10 microseconds shows as 3276.8. A
// mismatch is printed and counted but doesn't stop the run.
void Report(const char* what, double items, double ours, double loop, bool same)
{
    BenchCountReport();
    const double oursRate = items / ours / 1e6;
    const double loopRate = items / loop / 1e6;
    std::printf("%-26s %12.1f %12.1f %8.2f  %s\n", what, oursRate, loopRate,
        loopRate > 0.0 ? oursRate / loopRate : 0.0, same ? "same" : "DIFFERENT");
    if (!same)
        ++g_failures;
}

// Saturates a finished sum to 16 bits. It must run once, after all voices are added: 30000 + 10000
// - 15000 gives 25000, while clamping after each voice would give 17767.
int16_t Clamp16(int32_t sum)
{
    return static_cast<int16_t>(sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum));
}

// ---- voice summing

struct Voices
{
    // Samples lie voice after voice in memory, count for each of the n voices. Both must be at
    // least 1, since Record points at the last sample of the last voice.
    int n, count;
    std::vector<int16_t> memory;
    uint32_t levels[kWaveMixMaxVoices];

    const int16_t* Voice(int v) const { return memory.data() + static_cast<size_t>(v) * count; }

    // Describes these voices for the engine's routines. pRead starts at the very last sample: with
    // 8 voices of 4096 that is index 7 * 4096 + 4095 = 32767. The stride is in bytes, hence count
    // * 2, while pOut is the start of the output. The record borrows memory and levels, so this
    // object must outlive it.
    WaveMix Record(void* out) const
    {
        WaveMix mix = WaveMix();
        mix.nSamples = count;
        mix.voiceStride = count * 2;
        mix.pRead = Voice(n - 1) + count - 1;
        mix.pOut = out;
        mix.nVoices = n;
        mix.bChanged = 1;
        mix.bClip = 1;
        mix.pLevels = levels;
        return mix;
    }
};

// The rule sample by sample, each voice's gains looked up once.
void LoopMix(const Voices& voices, bool stereo, void* out)
{
    struct Gains { int mult, shift, louderRight, otherMult, otherShift; } gains[kWaveMixMaxVoices];
    for (int v = 0; v < voices.n; ++v) {
        const MixGain level = MixLevelGain(MixEntryLevel(voices.levels[v]));
        const int pan = MixEntryPan(voices.levels[v]);
        // Pan is folded so that both sides share one gain table: 100 looks up 28, just as 28 does.
        // 127 is sent to 0 because 128 - 127 would give 1, and hard right would then not match
        // hard left.
        const MixGain side = MixPanGain(pan <= 64 ? pan : (pan == 127 ? 0 : 128 - pan));
        gains[v] = { level.mult, level.shift, pan > 64, side.mult, side.shift };
    }
    for (int t = voices.count - 1; t >= 0; --t) {
        int32_t left = 0, right = 0;
        for (int v = 0; v < voices.n; ++v) {
            const Gains& g = gains[v];
            // The right shift rounds negative products down, not towards zero: -3 >> 1 is -2.
            // Dividing instead would break the exact comparison with the engine's routine.
            const int32_t c = (voices.Voice(v)[t] * g.mult) >> g.shift;
            if (!stereo) {
                left += c;
                continue;
            }
            // The quieter side is scaled from the already shifted c, so rounding happens twice.
            // Merging the two gains into one multiplication could change the low bits.
            const int32_t d = (c * g.otherMult) >> g.otherShift;
            if (g.louderRight) {
                right += c;
                left += d;
            } else {
                left += c;
                right += d;
            }
        }
        // Right goes in the high half and left in the low. The casts through uint16_t stop a
        // negative left from spreading its sign over the right: left -1 and right 1 pack to
        // 0x0001FFFF.
        if (stereo)
            static_cast<uint32_t*>(out)[t] = (static_cast<uint32_t>(static_cast<uint16_t>(Clamp16(right))) << 16)
                                             | static_cast<uint16_t>(Clamp16(left));
        else
            static_cast<int16_t*>(out)[t] = Clamp16(left);
    }
}

// Runs the same random voices through the stereo and then the mono routine. nVoices must not
// exceed kWaveMixMaxVoices, the fixed size of the level and gain arrays.
void BenchVoices(int count, int nVoices, std::mt19937& random)
{
    Voices voices;
    voices.n = nVoices;
    voices.count = count;
    voices.memory.resize(static_cast<size_t>(nVoices) * count);
    std::uniform_int_distribution<int> sample(-12000, 12000), level(80, 110), pan(0, 127);
    for (int16_t& s : voices.memory)
        s = static_cast<int16_t>(sample(random));
    for (int v = 0; v < nVoices; ++v)
        voices.levels[v] = MakeMixLevelEntry(level(random), pan(random));

    for (int stereo = 1; stereo >= 0; --stereo) {
        std::vector<uint32_t> ours(count), loop(count);
        WaveMix mix = voices.Record(ours.data());
        void (*routine)(WaveMix*) = stereo ? WaveMix_Stereo : WaveMix_Mono;
        routine(&mix);
        LoopMix(voices, stereo != 0, loop.data());
        // Mono fills only half of the 32-bit buffers, so just the bytes written are compared: 8192
        // of 16384 for 4096 samples.
        const size_t bytes = static_cast<size_t>(count) * (stereo ? 4 : 2);
        const bool same = std::memcmp(ours.data(), loop.data(), bytes) == 0;
        const double tOurs = SecondsPerCall([&] {
            WaveMix call = mix;
            routine(&call);
            g_sink = ours[0];
        });
        const double tLoop = SecondsPerCall([&] {
            LoopMix(voices, stereo != 0, loop.data());
            g_sink = loop[0];
        });
        char what[64];
        std::snprintf(what, sizeof what, "%d voices to %s", nVoices, stereo ? "stereo" : "mono");
        Report(what, static_cast<double>(count) * nVoices, tOurs, tLoop, same);
    }
}

// ---- stereo interleave and peak scan

void BenchInterleave(int count, std::mt19937& random)
{
    // The left channel fills the first count samples and the right channel the next count.
    std::vector<int16_t> planes(2 * static_cast<size_t>(count));
    std::uniform_int_distribution<int> sample(-32768, 32767);
    for (int16_t& s : planes)
        s = static_cast<int16_t>(sample(random));
    std::vector<uint32_t> ours(count), loop(count);
    auto plain = [&] {
        for (int i = 0; i < count; ++i)
            loop[i] = (static_cast<uint32_t>(static_cast<uint16_t>(planes[count + i])) << 16)
                      | static_cast<uint16_t>(planes[i]);
    };
    WaveMix_Interleave(ours.data(), planes.data(), count);
    plain();
    const bool same = ours == loop;
    const double tOurs = SecondsPerCall([&] {
        WaveMix_Interleave(ours.data(), planes.data(), count);
        g_sink = ours[count / 2];
    });
    const double tLoop = SecondsPerCall([&] {
        plain();
        g_sink = loop[count / 2];
    });
    Report("stereo interleave", count, tOurs, tLoop, same);
}

uint32_t LoopPeaks(const uint32_t* frames, int n)
{
    uint32_t peakL = 0, peakR = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t l = static_cast<int16_t>(frames[i] & 0xFFFF);
        const int32_t r = static_cast<int16_t>(frames[i] >> 16);
        // Negation is done in 32 bits, so -32768 becomes 32768, which still fits the unsigned
        // 16-bit half of the result.
        const uint32_t ml = static_cast<uint32_t>(l < 0 ? -l : l);
        const uint32_t mr = static_cast<uint32_t>(r < 0 ? -r : r);
        peakL = ml > peakL ? ml : peakL;
        peakR = mr > peakR ? mr : peakR;
    }
    return (peakR << 16) | peakL;
}

void BenchPeaks(int count, std::mt19937& random)
{
    std::vector<uint32_t> frames(count);
    std::uniform_int_distribution<int> sample(-20000, 20000);
    for (uint32_t& f : frames)
        f = (static_cast<uint32_t>(static_cast<uint16_t>(sample(random))) << 16)
            | static_cast<uint16_t>(sample(random));
    // The other samples stay within 20000, so this frame alone decides the left peak, and a scan
    // that mishandles the one value without a positive 16-bit counterpart shows up as different.
    frames[count / 3] = 0x00008000u;  // -32768 on the left
    const bool same = ScanPeaks_16S(frames.data(), count) == LoopPeaks(frames.data(), count);
    const double tOurs = SecondsPerCall([&] { g_sink = ScanPeaks_16S(frames.data(), count); });
    const double tLoop = SecondsPerCall([&] { g_sink = LoopPeaks(frames.data(), count); });
    Report("peak scan", count, tOurs, tLoop, same);
}

// ---- overview decimation

void LoopRender(OverviewRender16& r)
{
    // Resumes the pair already stored at pOut, so the caller must seed it before the first block.
    int32_t lo = static_cast<int16_t>(*r.pOut & 0xFFFF), hi = static_cast<int16_t>(*r.pOut >> 16);
    for (int i = 0; i < r.nSource; ++i) {
        const int16_t s = r.pSource[i];
        hi = s > hi ? s : hi;
        lo = s < lo ? s : lo;
        r.counter -= r.step;
        if (r.counter <= 0) {
            *r.pOut++ = (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) | static_cast<uint16_t>(lo);
            lo = 32767;
            hi = -32768;
            // Adding the period keeps the remainder. With period 1500 and step 1000, pairs close
            // after samples 2 and 3, then the pattern repeats: two pairs for three samples.
            r.counter += r.period;
        }
    }
    *r.pOut = (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) | static_cast<uint16_t>(lo);
}

void BenchRender(int count, int samplesPerPair, std::mt19937& random)
{
    std::vector<int16_t> source(count);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    for (int16_t& s : source)
        s = static_cast<int16_t>(sample(random));
    // Period T over step P: P pairs every T samples.
    const int32_t period = 1000 * samplesPerPair, step = 1000;
    // At one sample a pair, count pairs are closed and one more, still open, is written after
    // them. The last slot stays zero in the loop's buffer, so a stray extra pair also fails the
    // comparison.
    std::vector<uint32_t> ours(count + 2), loop(count + 2);
    // Rendering moves pOut and the counter, so each run needs a new record and a freshly emptied
    // first pair.
    auto start = [&](std::vector<uint32_t>& out) {
        out[0] = kOverviewEmptyPair;
        OverviewRender16 r = { period, source.data(), count, out.data(), step, period };
        return r;
    };
    OverviewRender16 a = start(ours), b = start(loop);
    Render_16M(&a);
    LoopRender(b);
    // The end state counts too: the counter and the output position are what a following block
    // would continue from.
    const bool same = ours == loop && a.counter == b.counter && a.pOut - ours.data() == b.pOut - loop.data();
    const double tOurs = SecondsPerCall([&] {
        OverviewRender16 r = start(ours);
        Render_16M(&r);
        g_sink = ours[1];
    });
    const double tLoop = SecondsPerCall([&] {
        OverviewRender16 r = start(loop);
        LoopRender(r);
        g_sink = loop[1];
    });
    char what[64];
    std::snprintf(what, sizeof what, "Render_16M %d a pair", samplesPerPair);
    Report(what, count, tOurs, tLoop, same);
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4096;
    std::vector<int> voiceCounts = {8, 32, 64};
    // The cap protects the fixed arrays; atoi gives 0 for text that isn't a number, which becomes
    // 1 voice.
    if (argc > 2)
        voiceCounts = {std::min(kWaveMixMaxVoices, std::max(1, std::atoi(argv[2])))};
    // The fixed seed repeats the data from run to run. The benchmarks share this generator, so
    // changing the sizes or their order changes the data of later ones.
    std::mt19937 random(1234);
    std::printf("%d samples a block; Msamples/s\n", count);
    std::printf("%-26s %12s %12s %8s\n", "", "ours", "plain loop", "ratio");
    for (int voices : voiceCounts)
        BenchVoices(count, voices, random);
    BenchInterleave(count, random);
    BenchPeaks(count, random);
    BenchRender(count, 1, random);
    BenchRender(count, 16, random);
    BenchRender(count, 256, random);
    if (g_failures)
        std::printf("%d results differ\n", g_failures);
    return g_failures ? 1 : 0;
}
