// Written wave files: the header block, the reservation on the disk, the
// padding of the last block and the lengths set at Close.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/tests/WaveFileTestSupport.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/engine/wave/VirtualPages.h"

namespace {

// The header block a written file must start with (B = block size).
std::string ExpectedHeader(long block, const WAVEFORMATEX& format, uint32_t riffLength, uint32_t dataLength)
{
    std::string header = "RIFF" + LE32(riffLength) + "WAVE" + "fmt " + LE32(18);
    header.append(reinterpret_cast<const char*>(&format), 18);
    header += "PAD " + LE32(static_cast<uint32_t>(block - 54));
    header.resize(block - 8, '\0');
    header += "data" + LE32(dataLength);
    return header;
}

// Sizes are given against the block size B: a size is blocks x B + extra.
struct LayoutCase
{
    const char* name;
    int mode;
    long reserve;
    long sampleHalfBlocks;     // samples = halfBlocks x B / 2 + extra
    long sampleExtra;
    long fileBlocks, fileExtra;
    long riffBlocks, riffExtra;
    bool pad;                  // a "PAD " chunk follows the data
    long padBlocks, padExtra;
};

class WaveFileLayout : public testing::TestWithParam<LayoutCase>
{
protected:
    CWaveSettingsGuard m_settings;
    CTestFolder m_folder{"wavelayout"};
};

TEST_P(WaveFileLayout, MatchesTheBlockLayout)
{
    const LayoutCase& c = GetParam();
    const long B = CVirtualPages::CalcPageSize();
    const std::string path = m_folder.Path("take.wav");
    const WAVEFORMATEX format = PcmFormat(1, 44100, 16);
    const long count = c.sampleHalfBlocks * B / 2 + c.sampleExtra;
    const std::string samples = Ramp16(count, 11);

    CRiffWaveFile file;
    ASSERT_EQ(S_OK, file.Open(path.c_str(), c.mode, c.reserve));
    // The length is reserved on the disk before anything is written.
    EXPECT_EQ(B + 2LL * c.reserve, CTestFolder::SizeOnDisk(path));
    ASSERT_EQ(S_OK, file.SetWaveFormat(&format));
    std::vector<char> buffer(samples.begin(), samples.end());
    if (count > 0) {
        ASSERT_EQ(count, file.Write(buffer.data(), count));
    }
    ASSERT_EQ(S_OK, file.Close());

    const std::string bytes = CTestFolder::ReadBytes(path);
    EXPECT_EQ(static_cast<long long>(c.fileBlocks) * B + c.fileExtra, static_cast<long long>(bytes.size()));
    const uint32_t riffLength = static_cast<uint32_t>(c.riffBlocks * B + c.riffExtra);
    ASSERT_GE(bytes.size(), static_cast<size_t>(B));
    EXPECT_TRUE(ExpectedHeader(B, format, riffLength, static_cast<uint32_t>(samples.size())) == bytes.substr(0, B))
        << "header block differs; RIFF length " << GetLE32(bytes, 4) << ", data length " << GetLE32(bytes, B - 4);
    EXPECT_EQ(samples, bytes.substr(B, samples.size()));

    const size_t after = B + samples.size();
    if (c.pad) {
        const long padLength = c.padBlocks * B + c.padExtra;
        EXPECT_EQ("PAD ", bytes.substr(after, 4));
        EXPECT_EQ(static_cast<uint32_t>(padLength), GetLE32(bytes, after + 4));
        EXPECT_EQ(std::string(padLength, '\0'), bytes.substr(after + 8, padLength));
    } else if (c.mode & AUD_FILE_UNBUFFERED) {
        // The last block is filled with zero bytes, without a chunk header.
        const size_t end = static_cast<size_t>(c.riffBlocks * B + c.riffExtra + 8);
        EXPECT_EQ(std::string(end - after, '\0'), bytes.substr(after, end - after));
    }
}

// With B = 4096: 10 samples unbuffered give RIFF length 8184, a "PAD " chunk
// of 4068 bytes and a file of 8192 bytes; through the cache RIFF length 4108
// and the reserved 6096 bytes; 2042 samples leave 12 bytes ("PAD " of 4),
// 2043 leave 10 ("PAD " of 2), 2044 leave exactly a chunk header's 8 bytes
// and 2046 leave 4 (zero bytes only for both).
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveFileLayout,
    testing::Values(
        LayoutCase{"TenSamplesUnbuffered", 4 | 8, 1000, 0, 10, 2, 0, 2, -8, true, 1, -28},
        LayoutCase{"TenSamplesCached", 4, 1000, 0, 10, 1, 2000, 1, 12, false, 0, 0},
        LayoutCase{"TwelveBytesLeft", 4 | 8, 0, 1, -6, 2, 0, 2, -8, true, 0, 4},
        LayoutCase{"TenBytesLeft", 4 | 8, 0, 1, -5, 2, 0, 2, -8, true, 0, 2},
        LayoutCase{"EightBytesLeft", 4 | 8, 0, 1, -4, 2, 0, 2, -8, false, 0, 0},
        LayoutCase{"FourBytesLeft", 4 | 8, 0, 1, -2, 2, 0, 2, -8, false, 0, 0},
        LayoutCase{"OneWholeBlock", 4 | 8, 0, 1, 0, 2, 0, 2, -8, false, 0, 0},
        LayoutCase{"ThreeBlocksAndSome", 4 | 8, 0, 3, 100, 5, 0, 5, -8, true, 1, -208},
        LayoutCase{"NoSamples", 4 | 8, 100, 0, 0, 1, 200, 1, -8, false, 0, 0}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Writes in uneven runs, from buffers at every kind of address, give the
// same file as one write; with and without multi-block requests.
TEST(WaveFileWrite, UnevenRunsGiveTheSameAudio)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("waveruns");
    const long B = CVirtualPages::CalcPageSize();
    const long total = 3 * B + 777;  // samples of 16-bit mono
    const std::string samples = Ramp16(total, 5);
    const long runs[] = {3, B / 2 - 3, B + 1, 2 * B, 1, total};
    const WAVEFORMATEX format = PcmFormat(1, 22050, 16);

    for (int multi = 0; multi <= 1; ++multi) {
        theAudCfg.m_bMultiBlockWrite = multi;
        const std::string path = folder.Path("runs" + std::to_string(multi) + ".wav");
        CRiffWaveFile file;
        ASSERT_EQ(S_OK, file.Open(path.c_str(), 4 | 8, total));
        ASSERT_EQ(S_OK, file.SetWaveFormat(&format));
        // A page-aligned copy, so that runs start at aligned and
        // misaligned addresses alike.
        CVirtualPages source((static_cast<int>(samples.size()) + B - 1) / B + 1);
        ASSERT_NE(nullptr, source.GetBufPtr());
        std::memcpy(source.GetBufPtr(), samples.data(), samples.size());
        long done = 0;
        for (long run : runs) {
            const long count = run < total - done ? run : total - done;
            if (count <= 0)
                break;
            ASSERT_EQ(count, file.Write(source.GetBufPtr() + 2 * done, count)) << "multi " << multi;
            done += count;
        }
        ASSERT_EQ(total, done);
        ASSERT_EQ(S_OK, file.Close());
        EXPECT_EQ(total, file.GetDuration());

        const std::string bytes = CTestFolder::ReadBytes(path);
        EXPECT_EQ(static_cast<uint32_t>(2 * total), GetLE32(bytes, B - 4));
        EXPECT_TRUE(samples == bytes.substr(B, samples.size())) << "multi " << multi;
    }
}

// A cached file of odd data length gets its pad byte, counted in the RIFF
// length but not in the data length.
TEST(WaveFileWrite, OddCachedDataIsPadded)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("waveodd");
    const long B = CVirtualPages::CalcPageSize();
    const std::string path = folder.Path("odd.wav");
    const WAVEFORMATEX format = PcmFormat(1, 8000, 8);
    char samples[3] = {10, 20, 30};

    CRiffWaveFile file;
    ASSERT_EQ(S_OK, file.Open(path.c_str(), 4, 0));
    ASSERT_EQ(S_OK, file.SetWaveFormat(&format));
    ASSERT_EQ(3, file.Write(samples, 3));
    ASSERT_EQ(S_OK, file.Close());
    const std::string bytes = CTestFolder::ReadBytes(path);
    EXPECT_EQ(3u, GetLE32(bytes, B - 4));
    EXPECT_EQ(static_cast<uint32_t>(B + 4 - 8), GetLE32(bytes, 4));
    ASSERT_EQ(static_cast<size_t>(B + 4), bytes.size());
    EXPECT_EQ('\0', bytes[B + 3]);
}

TEST(WaveFileWrite, FormatOnlyOnceAndOnlyForNewFiles)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("waveformat");
    const std::string path = folder.Path("f.wav");
    WAVEFORMATEX format = PcmFormat(2, 48000, 16);
    char sample[4] = {};

    CRiffWaveFile file;
    EXPECT_EQ(E_FAIL, file.SetWaveFormat(&format));  // not open
    ASSERT_EQ(S_OK, file.Open(path.c_str(), 4 | 8, 10));
    EXPECT_EQ(0, file.Write(sample, 1));  // no format yet
    EXPECT_EQ(-1, file.GetDuration());
    EXPECT_EQ(E_INVALIDARG, file.SetWaveFormat(nullptr));
    format.nBlockAlign = 0;
    EXPECT_EQ(E_INVALIDARG, file.SetWaveFormat(&format));
    format = PcmFormat(2, 48000, 16);
    ASSERT_EQ(S_OK, file.SetWaveFormat(&format));
    theAudHR = 0;
    EXPECT_EQ(E_FAIL, file.SetWaveFormat(&format));
    EXPECT_EQ(E_FAIL, theAudHR);
    EXPECT_EQ(E_FAIL, file.Open(path.c_str(), 1, 0));  // already open
    ASSERT_EQ(S_OK, file.Close());
    EXPECT_EQ(S_OK, file.Close());  // closing twice is harmless

    CRiffWaveFile reader;
    ASSERT_EQ(S_OK, reader.Open(path.c_str(), 1, 0));
    EXPECT_EQ(E_FAIL, reader.SetWaveFormat(&format));
    EXPECT_EQ(0, reader.Write(sample, 1));
    WAVEFORMATEX read{};
    ASSERT_EQ(S_OK, reader.GetWaveFormat(&read, sizeof read));
    EXPECT_EQ(0, std::memcmp(&format, &read, sizeof read));
    EXPECT_EQ(0, reader.GetDuration());
}

// The block is the page size times the block factor (at least 1), and the
// audio of a written file starts at the block.
TEST(WaveFileWrite, BlockFactorSetsTheDataOffset)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("wavefactor");
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    const long page = static_cast<long>(info.dwPageSize);
    const struct { int factor; long block; } cases[] = {{0, page}, {-3, page}, {1, page}, {3, 3 * page}};
    for (const auto& c : cases) {
        theAudCfg.m_nDiskBlockFactor = c.factor;
        ASSERT_EQ(c.block, CVirtualPages::CalcPageSize()) << c.factor;
        CVirtualPages pages(2);
        ASSERT_NE(nullptr, pages.GetBufPtr());
        EXPECT_EQ(2 * c.block, pages.GetBufSize());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pages.GetBufPtr()) % page);

        const std::string path = folder.Path("f" + std::to_string(c.factor + 10) + ".wav");
        const WAVEFORMATEX format = PcmFormat(1, 44100, 16);
        std::string samples = Ramp16(100);
        CRiffWaveFile file;
        ASSERT_EQ(S_OK, file.Open(path.c_str(), 4 | 8, 0));
        ASSERT_EQ(S_OK, file.SetWaveFormat(&format));
        ASSERT_EQ(100, file.Write(&samples[0], 100));
        ASSERT_EQ(S_OK, file.Close());
        const std::string bytes = CTestFolder::ReadBytes(path);
        ASSERT_EQ(static_cast<size_t>(2 * c.block), bytes.size()) << c.factor;
        EXPECT_EQ("data", bytes.substr(c.block - 8, 4));
        EXPECT_EQ(samples, bytes.substr(c.block, samples.size()));

        // Read back unbuffered, whatever block size the shared read buffer has.
        CRiffWaveFile reader;
        ASSERT_EQ(S_OK, reader.Open(path.c_str(), 9, 0));
        std::vector<char> back(samples.size());
        ASSERT_EQ(100, reader.Read(back.data(), 100));
        EXPECT_TRUE(samples == std::string(back.data(), back.size()));
    }
}

// A folder that cannot take the file gives the creation error and no object
// in the open state.
TEST(WaveFileWrite, CreateInMissingFolderFails)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("wavemissing");
    CRiffWaveFile file;
    theAudHR = 0;
    EXPECT_EQ(AUD_E_CREATE, file.Open(folder.Path("no\\such\\x.wav").c_str(), 4, 10));
    EXPECT_EQ(AUD_E_CREATE, theAudHR);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(-1, file.GetHandle());
}

} // namespace
