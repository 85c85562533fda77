// Wave files made by sox (the ctest step wave.sox_inputs puts them on the
// test drive): format, length and samples as sox itself decodes them.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tests/WaveFileTestSupport.h"
#include "audio/engine/wave/RiffWaveFile.h"

namespace {

const char kSoxFolder[] = "T:\\wave\\sox\\";

struct SoxCase
{
    const char* name;
    HRESULT result;
    WORD formatTag;
    WORD channels;
    DWORD rate;
    WORD bits;
    long frames;         // -1: not checked (compressed audio counts blocks)
    bool compareSamples; // the file's data equals sox's raw output
};

// A row that expects failure leaves its format fields at zero, because the test goes on to the
// next mode before comparing them.
const SoxCase kSoxCases[] = {
    {"mono16", S_OK, WAVE_FORMAT_PCM, 1, 44100, 16, 1001, true},
    {"stereo16", S_OK, WAVE_FORMAT_PCM, 2, 48000, 16, 777, true},
    {"mono8", S_OK, WAVE_FORMAT_PCM, 1, 8000, 8, 501, true},
    {"mono24", S_OK, WAVE_FORMAT_EXTENSIBLE, 1, 44100, 24, 333, true},
    {"float32", S_OK, WAVE_FORMAT_IEEE_FLOAT, 1, 22050, 32, 250, true},
    {"list16", S_OK, WAVE_FORMAT_PCM, 1, 22050, 16, 4099, true},
    {"ima", S_OK, WAVE_FORMAT_IMA_ADPCM, 1, 8000, 4, -1, false},
    {"cut16", AUD_E_READ, 0, 0, 0, 0, 0, false},
};

class WaveFileSox : public testing::TestWithParam<SoxCase>
{
protected:
    CWaveSettingsGuard m_settings;
};

TEST_P(WaveFileSox, ReadsWhatSoxWrote)
{
    const SoxCase& c = GetParam();
    const std::string path = std::string(kSoxFolder) + c.name + ".wav";
    // The skip is decided for each case, so one absent input leaves the other cases running.
    if (!CTestFolder::Exists(path))
        GTEST_SKIP() << path << " is missing: the ctest step wave.sox_inputs makes it";

    // Mode 1 reads buffered and mode 9 adds the unbuffered bit (8). Both must give the same
    // result, each from a newly constructed file object.
    for (int mode : {1, 9}) {
        CRiffWaveFile file;
        // Cleared so that an error code left by the previous pass cannot satisfy the check below.
        theAudHR = 0;
        ASSERT_EQ(c.result, file.Open(path.c_str(), mode, 0)) << c.name << " mode " << mode;
        // Testing the expected code is enough, since the assertion above has already ended the
        // test if Open returned another one.
        if (FAILED(c.result)) {
            EXPECT_EQ(c.result, theAudHR);
            continue;
        }
        WAVEFORMATEX format{};
        ASSERT_EQ(S_OK, file.GetWaveFormat(&format, sizeof format));
        EXPECT_EQ(c.formatTag, format.wFormatTag);
        EXPECT_EQ(c.channels, format.nChannels);
        EXPECT_EQ(c.rate, format.nSamplesPerSec);
        EXPECT_EQ(c.bits, format.wBitsPerSample);
        if (c.frames >= 0) {
            EXPECT_EQ(c.frames, file.GetDuration());
        }
        if (!c.compareSamples)
            continue;

        const std::string raw = CTestFolder::ReadBytes(std::string(kSoxFolder) + c.name + ".raw");
        // Raw output is samples alone, so its size must be frames times block alignment: 777
        // stereo 16-bit frames of 4 bytes make 3108 bytes.
        ASSERT_EQ(static_cast<size_t>(c.frames) * format.nBlockAlign, raw.size());
        // One frame of slack; the comparison below covers only raw.size() bytes.
        std::vector<char> buffer(raw.size() + format.nBlockAlign);
        ASSERT_EQ(c.frames, file.Read(buffer.data(), c.frames));
        EXPECT_TRUE(raw == std::string(buffer.data(), raw.size())) << c.name << " mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveFileSox, testing::ValuesIn(kSoxCases),
                         [](const testing::TestParamInfo<SoxCase>& info) { return std::string(info.param.name); });

} // namespace
