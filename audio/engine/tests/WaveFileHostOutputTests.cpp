// Writes wave files for the host-side check (ctest step wave.written_check),
// which reads them with soxi, sndfile-info and sox. Runs only when that step
// names the output folder in VLW_WAVE_OUT.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/tests/WaveFileTestSupport.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/engine/wave/VirtualPages.h"

namespace {

struct OutputCase
{
    const char* name;
    int mode;
    WORD channels;
    DWORD rate;
    WORD bits;
    long framesBlocks;  // frames = framesBlocks x B + framesExtra
    long framesExtra;
    long writes;        // written in this many calls
};

const OutputCase kOutputs[] = {
    {"u16mono", 4 | 8, 1, 44100, 16, 0, 3001, 1},
    {"u16long", 4 | 8, 1, 44100, 16, 3, 5, 7},
    {"c16stereo", 4, 2, 48000, 16, 0, 1234, 3},
    {"c8mono", 4, 1, 8000, 8, 0, 777, 2},
    {"u16empty", 4 | 8, 1, 22050, 16, 0, 0, 1},
};

// A deterministic pattern that uses the whole sample range.
std::string Pattern(size_t bytes)
{
    std::string data(bytes, '\0');
    unsigned state = 12345;
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<char>(state >> 16);
    }
    return data;
}

TEST(WaveFileHostOutput, WritesFilesForTheHostCheck)
{
    char folder[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableA("VLW_WAVE_OUT", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        GTEST_SKIP() << "VLW_WAVE_OUT is not set: the ctest step wave.written_check runs this";
    CWaveSettingsGuard settings;
    ::CreateDirectoryA(folder, nullptr);
    const long B = CVirtualPages::CalcPageSize();

    for (const OutputCase& c : kOutputs) {
        const std::string base = std::string(folder) + "\\" + c.name;
        const WAVEFORMATEX format = PcmFormat(c.channels, c.rate, c.bits);
        const long frames = c.framesBlocks * B + c.framesExtra;
        std::string data = Pattern(static_cast<size_t>(frames) * format.nBlockAlign);

        CRiffWaveFile file;
        ASSERT_EQ(S_OK, file.Open((base + ".wav").c_str(), c.mode, frames)) << c.name;
        ASSERT_EQ(S_OK, file.SetWaveFormat(&format)) << c.name;
        long done = 0;
        for (long call = 0; call < c.writes; ++call) {
            const long count = call + 1 == c.writes ? frames - done : frames / c.writes;
            if (count > 0) {
                ASSERT_EQ(count, file.Write(&data[0] + done * format.nBlockAlign, count)) << c.name;
            }
            done += count;
        }
        ASSERT_EQ(S_OK, file.Close()) << c.name;
        ASSERT_TRUE(CTestFolder::WriteBytes(base + ".raw", data)) << c.name;
        // The expectations of the host check: channels rate bits frames.
        const std::string expect = std::to_string(c.channels) + " " + std::to_string(c.rate) + " " +
                                   std::to_string(c.bits) + " " + std::to_string(frames) + "\n";
        ASSERT_TRUE(CTestFolder::WriteBytes(base + ".expect", expect)) << c.name;
    }
}

} // namespace
