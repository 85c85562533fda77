/*
 * Runs GetWaveInfo on wave files written to a scratch folder and compares the reported fields, the
 * return value and the message boxes seen. Three outcomes are kept apart: a good header gives its
 * fields and no box, a bad header gives zeros with the true file size and one box, and a file that
 * cannot be opened gives FALSE and size -1. Each call runs with a BoxAnswerer already in place to
 * collect its boxes. A last test compares the exports found by name with those found by ordinal.
 */
#include "netcaster/tests/NetcastTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include <gtest/gtest.h>

namespace {

using nctest::Bytes;
using nctest::Chunk;
using nctest::WaveFormat;

const char kEncoderCaption[] = "Real Audio Encoder";
const char kBadHeader[] = "Bad WAV header.";

struct WaveInfo
{
    // The fields start at -2, a value no test expects, so an output the library leaves unwritten
    // shows up as a mismatch with 0 or -1.
    BOOL closed = FALSE;
    int rate = -2, bits = -2, channels = -2, size = -2;
};

WaveInfo GetInfo(const std::string& path)
{
    WaveInfo info;
    info.closed = nctest::Api().GetWaveInfo(path.c_str(), &info.rate, &info.bits,
                                            &info.channels, &info.size);
    return info;
}

class WaveInfoTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so GetInfo does not call through
    // a null pointer.
    void SetUp() override { ASSERT_NE(nctest::Api().GetWaveInfo, nullptr); }
    nctest::ScratchFolder m_folder;
};

struct GoodCase
{
    const char* what;
    Bytes file;
    int rate, bits, channels;
};

TEST_F(WaveInfoTest, GoodHeadersReportFormatAndWholeFileSize)
{
    const Bytes samples = nctest::Pcm16(nctest::Ramp(300));
    const GoodCase cases[] = {
        {"16-bit stereo", nctest::PcmWave({1, 2, 44100, 16}, samples), 44100, 16, 2},
        {"8-bit mono", nctest::PcmWave({1, 1, 11025, 8}, Bytes(77, 0x80)), 11025, 8, 1},
        // The format tag is not examined: a compressed file reports its fields.
        {"ADPCM", nctest::PcmWave({0x11, 1, 22050, 4, 20}, Bytes(256, 0)), 22050, 4, 1},
        // An odd format chunk has a pad byte; other chunks before "data" are skipped.
        {"odd format chunk, chunks before data",
         nctest::RiffWave({nctest::FormatChunk({1, 1, 8000, 16, 17}), Chunk("LIST", Bytes(5, 'x')),
                           Chunk("fact", Bytes(4, 0)), Chunk("data", samples)}),
         8000, 16, 1},
    };
    for (const GoodCase& c : cases) {
        vlwtest::BoxAnswerer boxes(std::vector<int>{});
        const WaveInfo info = GetInfo(m_folder.Write("good.wav", c.file));
        EXPECT_TRUE(info.closed) << c.what;
        EXPECT_EQ(info.rate, c.rate) << c.what;
        EXPECT_EQ(info.bits, c.bits) << c.what;
        EXPECT_EQ(info.channels, c.channels) << c.what;
        // The size is that of the whole file, headers and pad bytes included: the 8-bit case has
        // 12 + 24 + 8 + 77 + 1 = 122 bytes, not 77.
        EXPECT_EQ(info.size, static_cast<int>(c.file.size())) << c.what;
        EXPECT_TRUE(boxes.Seen().empty()) << c.what;
    }
}

struct BadCase
{
    const char* what;
    Bytes file;
};

TEST_F(WaveInfoTest, BadHeadersReportZerosAfterOneMessage)
{
    // The cuts below rely on this layout: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format. Byte 30 falls inside the format fields, and byte 36 is where the data chunk starts.
    const Bytes good = nctest::PcmWave({1, 1, 22050, 16}, nctest::Pcm16(nctest::Ramp(50)));
    Bytes notRiff = good;
    notRiff[0] = 'X';
    const BadCase cases[] = {
        {"empty file", Bytes{}},
        {"not RIFF", notRiff},
        {"cut inside the format chunk", Bytes(good.begin(), good.begin() + 30)},
        {"cut before the data chunk", Bytes(good.begin(), good.begin() + 36)},
        {"format chunk not first",
         nctest::RiffWave({Chunk("LIST", Bytes(4, 'x')), nctest::FormatChunk({}),
                           Chunk("data", Bytes(8, 0))})},
        {"no data chunk",
         nctest::RiffWave({nctest::FormatChunk({}), Chunk("LIST", Bytes(9, 'x'))})},
        {"chunk claiming more than the file",
         nctest::RiffWave({nctest::FormatChunk({}), nctest::ChunkClaiming("LIST", 0xFFFFFFF0u, {})})},
        {"format chunk shorter than its fields",
         nctest::RiffWave({nctest::ChunkClaiming("fmt ", 4, Bytes(4, 1)), Chunk("data", Bytes(8, 0))})},
    };
    for (const BadCase& c : cases) {
        vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
        const WaveInfo info = GetInfo(m_folder.Write("bad.wav", c.file));
        // The file did open, so the call still returns TRUE; only the zeroed fields and the box
        // tell of the bad header.
        EXPECT_TRUE(info.closed) << c.what;
        EXPECT_EQ(info.rate, 0) << c.what;
        EXPECT_EQ(info.bits, 0) << c.what;
        EXPECT_EQ(info.channels, 0) << c.what;
        EXPECT_EQ(info.size, static_cast<int>(c.file.size())) << c.what;
        // Fatal, because the lines after it index the first box.
        ASSERT_EQ(boxes.Seen().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Seen()[0].caption, kEncoderCaption);
        EXPECT_EQ(boxes.Seen()[0].text, kBadHeader);
    }
}

TEST_F(WaveInfoTest, MissingFileReportsMinusOneAfterItsMessage)
{
    vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
    const WaveInfo info = GetInfo(m_folder.Path("missing.wav"));
    // FALSE and size -1 set this apart from an empty file, which gives TRUE and size 0.
    EXPECT_FALSE(info.closed);
    EXPECT_EQ(info.rate, 0);
    EXPECT_EQ(info.bits, 0);
    EXPECT_EQ(info.channels, 0);
    EXPECT_EQ(info.size, -1);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].caption, kEncoderCaption);
    EXPECT_EQ(boxes.Seen()[0].text, "Couldn't open WAV file for input.");
}

TEST(NetcasterExportTest, EntryPointsResolveByNameAndByTheirOrdinals)
{
    const nctest::NetcasterApi& api = nctest::Api();
    ASSERT_NE(api.module, nullptr);
    const std::pair<int, void*> byOrdinal[] = {
        {1, reinterpret_cast<void*>(api.DoAbort)},  {2, reinterpret_cast<void*>(api.DoEncode)},
        {3, reinterpret_cast<void*>(api.DoEnd)},    {4, reinterpret_cast<void*>(api.DoInit)},
        {5, reinterpret_cast<void*>(api.GetWaveInfo)},
    };
    for (const auto& [ordinal, proc] : byOrdinal) {
        // Checked first, since two failed lookups would both be null and compare equal.
        ASSERT_NE(proc, nullptr) << ordinal;
        // MAKEINTRESOURCEA puts the number in the pointer's low word, which GetProcAddress takes
        // as an ordinal instead of a name.
        EXPECT_EQ(reinterpret_cast<void*>(::GetProcAddress(api.module, MAKEINTRESOURCEA(ordinal))), proc) << ordinal;
    }
}

} // namespace
