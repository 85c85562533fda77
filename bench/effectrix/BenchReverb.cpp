// The reverb's real-time factor on both paths: a stereo 16-bit wave file
// (bench/effectrix/reverb-bench.sh makes a 60 s one at 44100 Hz and times
// sox's reverb on it in the same run) through two mono engines, one per
// channel, in blocks of 4096 frames. Then the cost of the tail after a
// burst: a loud second followed by 60 s of silence, the silent blocks'
// median time per block beside the loud blocks' (a ratio far above 1 means the
// float path sank into subnormal numbers; with a decay of 0.5 s its ring
// passes through their range within the 60 s).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "plugins/effectrix/Reverb/ReverbEngine.h"

namespace {

typedef std::chrono::steady_clock Clock;
const int kBlock = 4096;

// The interleaved 16-bit samples of a PCM wave file's data chunk, and its
// rate and channel count; false when the file is no such file.
bool ReadWave(const char* path, std::vector<short>& samples, int& rate, int& channels)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::vector<char> bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return false;
    size_t at = 12;
    bool format = false;
    while (at + 8 <= bytes.size()) {
        uint32_t size;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const char* body = bytes.data() + at + 8;
        if (size > bytes.size() - at - 8)
            size = static_cast<uint32_t>(bytes.size() - at - 8);
        if (!std::memcmp(bytes.data() + at, "fmt ", 4) && size >= 16) {
            uint16_t tag, count, bits;
            uint32_t perSecond;
            std::memcpy(&tag, body, 2);
            std::memcpy(&count, body + 2, 2);
            std::memcpy(&perSecond, body + 4, 4);
            std::memcpy(&bits, body + 14, 2);
            if (tag != 1 || bits != 16 || count == 0)
                return false;
            channels = count;
            rate = static_cast<int>(perSecond);
            format = true;
        } else if (!std::memcmp(bytes.data() + at, "data", 4) && format) {
            samples.resize(size / 2);
            std::memcpy(samples.data(), body, samples.size() * 2);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void RunFile(int bFloat, const std::vector<short>& interleaved, int rate, int channels)
{
    std::vector<CReverbEngine*> engines;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    for (int c = 0; c < channels; ++c) {
        CReverbEngine* engine = CReverbEngine::Create(bFloat);
        engine->SetSampleRate(&format);
        engine->SetDecay(2.0);
        engine->Reset();
        engines.push_back(engine);
    }
    const size_t frames = interleaved.size() / channels;
    std::vector<std::vector<short>> mono(channels, std::vector<short>(frames));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            mono[c][i] = interleaved[i * channels + c];
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < frames; i += kBlock) {
        const int n = static_cast<int>(frames - i < size_t(kBlock) ? frames - i : size_t(kBlock));
        for (int c = 0; c < channels; ++c)
            engines[c]->Process(mono[c].data() + i, n);
    }
    const double took = Seconds(start);
    const double audio = double(frames) / rate;
    std::printf("reverb %-5s: %6.1f s of %d-channel audio in %7.3f s, real-time factor %6.1f\n",
                bFloat ? "float" : "fixed", audio, channels, took, audio / took);
    for (CReverbEngine* engine : engines)
        CReverbEngine::Destroy(engine);
}

void RunBurstAndSilence(int bFloat)
{
    CReverbEngine* engine = CReverbEngine::Create(bFloat);
    engine->SetDecay(0.5);
    engine->Reset();
    std::vector<short> block(kBlock);
    uint32_t seed = 5;
    std::vector<double> loud, quiet;
    for (int i = 0; i < 61 * 44100 / kBlock; ++i) {
        const bool burst = i < 44100 / kBlock;
        for (short& x : block) {
            seed = seed * 1664525u + 1013904223u;
            x = burst ? static_cast<short>(static_cast<int32_t>(seed) >> 17) : 0;
        }
        const Clock::time_point start = Clock::now();
        engine->Process(block.data(), kBlock);
        const double took = Seconds(start);
        (burst ? loud : quiet).push_back(took);
    }
    // Medians: a block that the scheduler interrupted says nothing.
    std::sort(loud.begin(), loud.end());
    std::sort(quiet.begin(), quiet.end());
    const double loudPer = loud[loud.size() / 2], quietPer = quiet[quiet.size() / 2];
    const double lastPer = quiet[quiet.size() * 9 / 10];
    std::printf("tail  %-5s: median loud block %6.1f us, silent block %6.1f us (90th percentile %6.1f us), "
                "silent/loud %.2f\n",
                bFloat ? "float" : "fixed", loudPer * 1e6, quietPer * 1e6, lastPer * 1e6, quietPer / loudPer);
    CReverbEngine::Destroy(engine);
}

}

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::vector<short> samples;
        int rate = 0, channels = 0;
        if (!ReadWave(argv[1], samples, rate, channels)) {
            std::fprintf(stderr, "bench_reverb: %s is no 16-bit PCM wave file\n", argv[1]);
            return 1;
        }
        for (int bFloat : {0, 1})
            RunFile(bFloat, samples, rate, channels);
    }
    for (int bFloat : {0, 1})
        RunBurstAndSilence(bFloat);
    return 0;
}
