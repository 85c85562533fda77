// Helpers of the Effectrix tests: formats, engines on a chosen path, and
// signals.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/effectrix/Reverb/ReverbEngine.h"

inline WAVEFORMATEX MonoFormat(DWORD rate, WORD channels = 1)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * channels);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

struct CReverbEngineDeleter
{
    void operator()(CReverbEngine* engine) const { CReverbEngine::Destroy(engine); }
};
typedef std::unique_ptr<CReverbEngine, CReverbEngineDeleter> ReverbPtr;

// A reverb on the given path (1 float, 0 fixed) at rate, reset for a stream.
inline ReverbPtr MakeReverb(int bFloat, DWORD rate = 44100)
{
    ReverbPtr engine(CReverbEngine::Create(bFloat));
    if (engine) {
        WAVEFORMATEX format = MonoFormat(rate);
        engine->SetSampleRate(&format);
        engine->Reset();
    }
    return engine;
}

// Runs samples through the engine in blocks of block samples, then drains
// the tail (at most maxTail samples) into the result.
inline std::vector<short> RenderReverb(CReverbEngine& engine, std::vector<short> samples, int block = 1024,
                                       size_t maxTail = 20 * 44100)
{
    for (size_t i = 0; i < samples.size(); i += block) {
        int n = static_cast<int>(std::min<size_t>(block, samples.size() - i));
        engine.Process(samples.data() + i, n);
    }
    std::vector<short> tail(block);
    int produced = 0;
    size_t total = 0;
    while (total < maxTail && engine.GetTail(tail.data(), block, &produced)) {
        samples.insert(samples.end(), tail.begin(), tail.begin() + produced);
        total += produced;
    }
    return samples;
}

// Bursts of a falling tone (a quarter second on, a quarter off at 44.1 kHz)
// over quiet noise: loud and silent stretches, so that the reverb's wet part
// shows both inside the input and in its tail.
inline std::vector<int16_t> BurstSignal(size_t count, uint32_t seed)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<int32_t>(seed) / 2147483648.0 * 300;
        const double burst = (i / 11025) % 2 ? 0 : 12000 * std::sin(i * (0.05 - i * 1e-7));
        samples[i] = static_cast<int16_t>(burst + noise);
    }
    return samples;
}
