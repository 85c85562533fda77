// Renders the engines' output into wave files for the host-side check
// (scripts/effectrix-render-check.sh), which measures them with sox and
// numpy: decay times, the two reverb paths, saturation, bypass and the
// chorus's modulation. The tests run only inside that step, which names the
// folder in EFFECTRIX_RENDER_DIR; elsewhere they skip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/effectrix/Chorus/ChorusEngine.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

namespace {

class EffectrixRender : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("EFFECTRIX_RENDER_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "EFFECTRIX_RENDER_DIR is not set: the ctest step effectrix.render_check sets it";
        m_folder = folder;
    }

    // A mono 16-bit wave file of the samples at rate.
    void Write(const std::string& name, const std::vector<short>& samples, int rate = 44100)
    {
        const std::string path = m_folder + "\\" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file) << path;
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        auto put32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
        auto put16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
        std::fwrite("RIFF", 1, 4, file);
        put32(36 + dataBytes);
        std::fwrite("WAVEfmt ", 1, 8, file);
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        std::fwrite("data", 1, 4, file);
        put32(dataBytes);
        std::fwrite(samples.data(), 2, samples.size(), file);
        ASSERT_EQ(0, std::fclose(file));
    }

    // One line of the manifest that the check reads.
    void Note(const std::string& line)
    {
        const std::string path = m_folder + "\\manifest.txt";
        FILE* file = std::fopen(path.c_str(), "a");
        ASSERT_NE(nullptr, file);
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }

    std::string m_folder;
};

std::vector<short> Noise(size_t count, int amplitude)
{
    std::vector<short> samples(count);
    uint32_t seed = 99;
    for (short& x : samples) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<short>((static_cast<int32_t>(seed) >> 16) * amplitude / 32768);
    }
    return samples;
}

// The reverberation time the comb design gives at DC, averaged over the six
// combs: each loses -20 log10(G1 + G2) dB per pass through its delay.
double DesignDecayTime(const CReverbEngine& engine)
{
    double sum = 0;
    for (int i = 0; i < 6; ++i) {
        const CCombFilter& comb = engine.GetComb(i);
        const double dbPerPass = -20 * std::log10(double(comb.GetG1()) + comb.GetG2());
        sum += 60.0 / dbPerPass * comb.GetDelay() / engine.GetSampleRate();
    }
    return sum / 6;
}

TEST_F(EffectrixRender, ImpulseResponsesForEachDecayOnBothPaths)
{
    for (double decay : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        for (int bFloat : {0, 1}) {
            ReverbPtr engine = MakeReverb(bFloat);
            ASSERT_EQ(S_OK, engine->SetDecay(decay));
            engine->SetWetGain(1.0);
            engine->SetDryGain(0);
            engine->Reset();
            const double design = DesignDecayTime(*engine);
            // The whole decay through Process (the tail mode stops 45 dB
            // down): an impulse, then silence for twice the design time.
            std::vector<short> samples(static_cast<size_t>(44100 * (2 * design + 0.5)), 0);
            samples[0] = 32767;
            for (size_t i = 0; i < samples.size(); i += 4096)
                ASSERT_EQ(1, engine->Process(samples.data() + i,
                                             static_cast<int>(std::min<size_t>(4096, samples.size() - i))));
            char name[64];
            std::snprintf(name, sizeof name, "ir-%s-%g.wav", bFloat ? "float" : "fixed", decay);
            Write(name, samples);
            char line[128];
            std::snprintf(line, sizeof line, "ir %s %s %g %.4f", name, bFloat ? "float" : "fixed", decay, design);
            Note(line);
        }
    }
}

TEST_F(EffectrixRender, BypassAndFullScale)
{
    std::vector<short> in = Noise(44100, 32767);
    Write("noise.wav", in);
    ReverbPtr bypass = MakeReverb(1);
    bypass->SetWetGain(0);
    bypass->SetDryGain(1.0);
    std::vector<short> out = in;
    ASSERT_EQ(1, bypass->Process(out.data(), static_cast<int>(out.size())));
    Write("bypass.wav", out);

    std::vector<short> square(44100);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 300) % 2 ? -32768 : 32767;
    Write("square.wav", square);
    for (int bFloat : {0, 1}) {
        for (int half : {0, 1}) {
            ReverbPtr engine = MakeReverb(bFloat);
            engine->SetWetGain(half ? 0.495 : 0.99);
            engine->SetDryGain(half ? 0.475 : 0.95);
            std::vector<short> result = square;
            ASSERT_EQ(1, engine->Process(result.data(), static_cast<int>(result.size())));
            Write(std::string("square-") + (bFloat ? "float" : "fixed") + (half ? "-half" : "-full") + ".wav",
                  result);
        }
    }
}

TEST_F(EffectrixRender, ChorusOnASine)
{
    for (double rate : {1.5, 4.0}) {
        CChorusEngine chorus;
        ASSERT_EQ(S_OK, chorus.SetDepth(0.1));    // 4 samples: a narrow swing
        ASSERT_EQ(S_OK, chorus.SetRate(rate));
        chorus.SetFeedback(0);
        chorus.SetWetGain(1.0);
        chorus.SetDryGain(0);
        chorus.Reset();
        std::vector<short> samples(44100 * 16);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<short>(std::lround(16000 * std::sin(2 * 3.14159265358979 * 1000 * i / 44100.0)));
        ASSERT_TRUE(chorus.Process(samples.data(), static_cast<int>(samples.size())));
        char name[64];
        std::snprintf(name, sizeof name, "chorus-%g.wav", rate);
        Write(name, samples);
        char line[128];
        std::snprintf(line, sizeof line, "chorus %s %g", name, rate);
        Note(line);
    }
}

}
