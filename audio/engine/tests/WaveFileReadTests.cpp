// Reading wave files: the header scan over hand-made files (good, odd and
// damaged), positions, and the block-aligned and misaligned read paths.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tests/WaveFileTestSupport.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/engine/wave/VirtualPages.h"

namespace {

const std::string kSamples = Ramp16(500, 3);

struct ScanCase
{
    const char* name;
    std::string bytes;
    long offset;         // byte offset of the RIFF form passed to Open
    HRESULT result;
    WORD formatTag;      // when the open succeeds
    long duration;
    long dataOffset;     // where the audio starts in the file
};

std::vector<ScanCase> ScanCases()
{
    const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 44100, 16, 2));
    const std::string fmt18 = Chunk("fmt ", FormatBody(1, 1, 44100, 16, 2, 18));
    const std::string data = Chunk("data", kSamples);
    const std::string list = Chunk("LIST", "INFOICMT" + LE32(5) + std::string("tags\0\0", 6));
    const std::string good = RiffWave(fmt16 + data);
    std::vector<ScanCase> cases = {
        {"Fmt16", good, 0, S_OK, 1, 500, 12 + 24 + 8},
        {"Fmt18", RiffWave(fmt18 + data), 0, S_OK, 1, 500, 12 + 26 + 8},
        {"ListBetween", RiffWave(fmt16 + list + data), 0, S_OK, 1, 500,
         static_cast<long>(12 + 24 + list.size() + 8)},
        {"DataBeforeFmt", RiffWave(data + fmt16), 0, S_OK, 1, 500, 12 + 8},
        {"OddChunkSkipped", RiffWave(fmt16 + Chunk("junk", "abc") + data), 0, S_OK, 1, 500, 12 + 24 + 12 + 8},
        {"FloatFormat", RiffWave(Chunk("fmt ", FormatBody(3, 1, 44100, 32, 4, 18)) + data), 0, S_OK, 3, 250,
         12 + 26 + 8},
        {"AtOffset", std::string(100, 'x') + good, 100, S_OK, 1, 500, 100 + 12 + 24 + 8},
        {"NoData", RiffWave(fmt16 + list), 0, AUD_E_READ, 0, 0, 0},
        {"NoFmt", RiffWave(data), 0, AUD_E_READ, 0, 0, 0},
        {"NotRiff", "RIFX" + good.substr(4), 0, AUD_E_READ, 0, 0, 0},
        {"NotWave", "RIFF" + LE32(4 + 24) + "AVI " + fmt16, 0, AUD_E_READ, 0, 0, 0},
        {"Empty", "", 0, AUD_E_READ, 0, 0, 0},
        {"CutInHeader", good.substr(0, 10), 0, AUD_E_READ, 0, 0, 0},
        {"CutInFmt", good.substr(0, 12 + 8 + 10), 0, AUD_E_READ, 0, 0, 0},
        {"CutInData", good.substr(0, good.size() - 1), 0, AUD_E_READ, 0, 0, 0},
        {"FmtTooShort", RiffWave(Chunk("fmt ", FormatBody(1, 1, 44100, 16, 2).substr(0, 14)) + data), 0,
         AUD_E_READ, 0, 0, 0},
        {"ZeroBlockAlign", RiffWave(Chunk("fmt ", FormatBody(1, 1, 44100, 16, 0)) + data), 0, AUD_E_READ, 0, 0, 0},
        {"HugeFmt", RiffWave("fmt " + LE32(0x7FFFFFF0) + FormatBody(1, 1, 44100, 16, 2)), 0, AUD_E_READ, 0, 0, 0},
        {"OffsetPastEnd", good, 100000, AUD_E_SEEK, 0, 0, 0},
    };
    return cases;
}

class WaveFileScan : public testing::TestWithParam<ScanCase>
{
protected:
    CWaveSettingsGuard m_settings;
    CTestFolder m_folder{"wavescan"};
};

TEST_P(WaveFileScan, OpensOrFailsWithTheRightCode)
{
    const ScanCase& c = GetParam();
    const std::string path = m_folder.Path("in.wav");
    ASSERT_TRUE(CTestFolder::WriteBytes(path, c.bytes));

    for (int mode : {1, 9}) {
        CRiffWaveFile file;
        theAudHR = 0;
        const HRESULT hr = file.Open(path.c_str(), mode, c.offset);
        ASSERT_EQ(c.result, hr) << "mode " << mode;
        if (FAILED(hr)) {
            EXPECT_EQ(c.result, theAudHR);
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(0, file.Read(nullptr, 1));
            continue;
        }
        WAVEFORMATEX format{};
        format.cbSize = 0x5555;
        ASSERT_EQ(S_OK, file.GetWaveFormat(&format, sizeof format));
        EXPECT_EQ(c.formatTag, format.wFormatTag);
        EXPECT_EQ(0, format.cbSize);
        EXPECT_EQ(c.duration, file.GetDuration());

        std::vector<char> buffer(kSamples.size());
        ASSERT_EQ(c.duration, file.Read(buffer.data(), c.duration)) << "mode " << mode;
        EXPECT_TRUE(std::string(buffer.data(), buffer.size()) == kSamples);
        EXPECT_EQ(c.dataOffset, static_cast<long>(c.bytes.find(kSamples)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveFileScan, testing::ValuesIn(ScanCases()),
                         [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(WaveFileRead, MissingFileCannotBeOpened)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("wavemissing");
    CRiffWaveFile file;
    EXPECT_EQ(AUD_E_CREATE, file.Open(folder.Path("none.wav").c_str(), 1, 0));
    EXPECT_EQ(E_INVALIDARG, file.Open(nullptr, 1, 0));
}

TEST(WaveFileRead, SeekCountsSamplesFromTheDataStart)
{
    CWaveSettingsGuard settings;
    CTestFolder folder("waveseek");
    const std::string path = folder.Path("s.wav");
    ASSERT_TRUE(CTestFolder::WriteBytes(path, RiffWave(Chunk("fmt ", FormatBody(1, 1, 8000, 16, 2)) +
                                                       Chunk("data", kSamples))));
    CRiffWaveFile file;
    ASSERT_EQ(S_OK, file.Open(path.c_str(), 1, 0));
    EXPECT_EQ(500, file.Seek(0, 2));
    EXPECT_EQ(490, file.Seek(10, 2));
    EXPECT_EQ(480, file.Seek(-10, 1));
    EXPECT_EQ(7, file.Seek(7, 0));
    EXPECT_EQ(7, file.Seek(99, 5));  // unknown origin: stays
    EXPECT_EQ(600, file.Seek(600, 0));  // past the end is allowed
    EXPECT_EQ(-1, file.Seek(-1, 0));

    char two[4];
    ASSERT_EQ(7, file.Seek(7, 0));
    ASSERT_EQ(2, file.Read(two, 2));
    EXPECT_EQ(kSamples.substr(14, 4), std::string(two, 4));
    EXPECT_EQ(9, file.Seek(0, 1));
}

// A seek before the start of the audio is refused and leaves the position
// alone, so the next read (buffered, or unbuffered into a buffer off the
// block boundary) still delivers the audio from where the file stood.
TEST(WaveFileRead, RefusedSeekKeepsThePosition)
{
    struct RefusedSeek
    {
        long position;
        int origin;
    };
    const RefusedSeek kRefused[] = {{-1, 0}, {-8, 1}, {501, 2}, {0x7FFFFFFF, 2}};

    CWaveSettingsGuard settings;
    CTestFolder folder("waverefused");
    const std::string path = folder.Path("s.wav");
    // A block alignment that puts the data start off every block boundary.
    ASSERT_TRUE(CTestFolder::WriteBytes(path, RiffWave(Chunk("fmt ", FormatBody(1, 1, 8000, 16, 2)) +
                                                       Chunk("data", kSamples))));
    for (int mode : {1, 9}) {
        for (const RefusedSeek& seek : kRefused) {
            CRiffWaveFile file;
            ASSERT_EQ(S_OK, file.Open(path.c_str(), mode, 0));
            ASSERT_EQ(3, file.Seek(3, 0));
            EXPECT_EQ(-1, file.Seek(seek.position, seek.origin)) << mode << " " << seek.position;
            EXPECT_EQ(3, file.Seek(0, 1)) << mode << " " << seek.position;
            std::vector<char> buffer(2 * 4 + 1);
            ASSERT_EQ(4, file.Read(buffer.data() + 1, 4)) << mode << " " << seek.position;
            EXPECT_EQ(kSamples.substr(6, 8), std::string(buffer.data() + 1, 8)) << mode << " " << seek.position;
        }
    }
}

// Unbuffered reads at every offset within a block, into buffers at the same
// and at another offset, short and long enough to have a head, whole blocks
// and a tail, with one request for the whole blocks and with one per block.
struct ReadPathCase
{
    const char* name;
    long positionOffset;  // offset of the read position within its block
    long bufferOffset;    // offset of the buffer's address within its block
    long blocksAndSome;   // bytes read = this x B + 100
    int multiBlock;
};

class WaveFileReadPath : public testing::TestWithParam<ReadPathCase>
{
protected:
    CWaveSettingsGuard m_settings;
    CTestFolder m_folder{"wavepath"};
};

TEST_P(WaveFileReadPath, DeliversTheSameBytes)
{
    const ReadPathCase& c = GetParam();
    theAudCfg.m_bMultiBlockRead = c.multiBlock;
    const long B = CVirtualPages::CalcPageSize();
    // 8-bit mono: one byte a sample, so any byte offset is a sample position.
    std::string audio;
    for (long i = 0; i < 6 * B; ++i)
        audio += static_cast<char>((i * 7 + i / 251) & 0xFF);
    const std::string path = m_folder.Path("p.wav");
    {
        CRiffWaveFile writer;
        const WAVEFORMATEX format = PcmFormat(1, 8000, 8);
        ASSERT_EQ(S_OK, writer.Open(path.c_str(), 4 | 8, 0));
        ASSERT_EQ(S_OK, writer.SetWaveFormat(&format));
        std::vector<char> copy(audio.begin(), audio.end());
        ASSERT_EQ(static_cast<long>(audio.size()), writer.Write(copy.data(), static_cast<long>(copy.size())));
        ASSERT_EQ(S_OK, writer.Close());
    }

    CRiffWaveFile file;
    ASSERT_EQ(S_OK, file.Open(path.c_str(), 9, 0));
    const long count = c.blocksAndSome * B + 100;
    // Data starts at B, so sample s lies at offset s mod B within its block.
    const long start = B + c.positionOffset;
    ASSERT_EQ(start, file.Seek(start, 0));
    CVirtualPages target(c.blocksAndSome + 3);
    ASSERT_NE(nullptr, target.GetBufPtr());
    char* buffer = target.GetBufPtr() + c.bufferOffset;
    ASSERT_EQ(count, file.Read(buffer, count));
    EXPECT_TRUE(audio.substr(start, count) == std::string(buffer, count));
    EXPECT_EQ(start + count, file.Seek(0, 1));

    // A read that runs past the end of the audio delivers what is there.
    ASSERT_EQ(6 * B - 50, file.Seek(6 * B - 50, 0));
    EXPECT_EQ(50, file.Read(buffer, 200));
    EXPECT_TRUE(audio.substr(6 * B - 50) == std::string(buffer, 50));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveFileReadPath,
    testing::Values(ReadPathCase{"AlignedThreeIn", 3, 3, 0, 1}, ReadPathCase{"AlignedThreeInLong", 3, 3, 3, 1},
                    ReadPathCase{"AlignedThreeInPerBlock", 3, 3, 3, 0},
                    ReadPathCase{"AlignedBlockStart", 0, 0, 2, 1},
                    ReadPathCase{"AlignedBlockStartPerBlock", 0, 0, 2, 0},
                    ReadPathCase{"MisalignedBufferAtBlock", 3, 0, 0, 1},
                    ReadPathCase{"MisalignedLong", 3, 0, 4, 1}, ReadPathCase{"MisalignedOdd", 1001, 17, 2, 1}),
    [](const testing::TestParamInfo<ReadPathCase>& info) { return std::string(info.param.name); });

TEST(WaveFileRead, AnswersOnlyItsInterfaces)
{
    CRiffWaveFile* file = new CRiffWaveFile();
    file->AddRef();
    IUnknown* unknown = nullptr;
    ASSERT_EQ(S_OK, file->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    IFile* asFile = nullptr;
    ASSERT_EQ(S_OK, file->QueryInterface(IID_IFile, reinterpret_cast<void**>(&asFile)));
    void* other = reinterpret_cast<void*>(1);
    theAudHR = 0;
    EXPECT_EQ(E_NOINTERFACE, file->QueryInterface(IID_IFileSys, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(E_NOINTERFACE, theAudHR);
    EXPECT_EQ(2u, unknown->Release());
    EXPECT_EQ(1u, asFile->Release());
    EXPECT_EQ(0u, file->Release());
}

} // namespace
