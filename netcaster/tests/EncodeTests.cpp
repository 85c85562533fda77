/*
 * Runs DoEncode on small wave files built in a scratch folder and judges it by what it leaves
 * behind: the encoded file read back, the positions the progress bar received and the message
 * boxes shown. The fixture puts DoInit and DoEnd around each test, because the slot table from
 * which a flavor is chosen exists only between them. Tests that expect a box create the
 * BoxAnswerer before the call, since a message box holds up the call until it is answered. The
 * last test manages DoInit and DoEnd itself.
 */
#include "netcaster/tests/NetcastTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

using nctest::Bytes;
using nctest::EncodedFile;
using nctest::WaveFormat;

const char kCaption[] = "Real Audio Encoder";
// The encoder's input block, in bytes.
constexpr size_t kBlockBytes = 4096;

// Copies at most size - 1 characters into a zeroed field, so the text is cut if need be but stays
// terminated. A test that wants an unterminated field has to fill it directly.
void CopyField(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text.c_str(), size - 1);
}

class EncodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion leaves SetUp at once, so m_initialized stays false and TearDown,
        // which still runs, does not call DoEnd without a DoInit.
        ASSERT_NE(api.DoInit, nullptr);
        api.DoInit(nullptr);
        m_initialized = true;
    }

    void TearDown() override
    {
        if (m_initialized)
            api.DoEnd();
    }

    NetcastSettings Settings(const std::string& input, const std::string& output, int32_t slot)
    {
        // Texts and option flags start as zero; a test sets those it is about.
        NetcastSettings settings{};
        CopyField(settings.inputPath, sizeof(settings.inputPath), input);
        CopyField(settings.outputPath, sizeof(settings.outputPath), output);
        settings.slot = slot;
        settings.reserved16 = 16;
        return settings;
    }

    // Encodes `input` into folder file `output` in `slot`.
    EncodedFile Encode(const std::string& input, const std::string& output, int32_t slot)
    {
        NetcastSettings settings = Settings(input, m_folder.Path(output), slot);
        // The result is not checked, because it only tells whether the input was opened and
        // closed; the output file and the boxes show how the encode went.
        api.DoEncode(bar.Handle(), &settings);
        return nctest::ReadEncodedFile(m_folder.Path(output));
    }

    const nctest::NetcasterApi& api = nctest::Api();
    nctest::ScratchFolder m_folder;
    nctest::ProgressBar bar;
    bool m_initialized = false;
};

struct SlotCase
{
    int32_t slot;
    const char* flavorName;
};

// The 3001 stereo frames take 12,004 bytes, which is two full blocks of 4096 and a rest of 3812,
// so each slot also has to encode a partial last block.
TEST_F(EncodeTest, EachSlotWritesItsOwnFileInItsFlavor)
{
    // A stereo file suits every flavor, mono ones too.
    const std::vector<int16_t> samples = nctest::Ramp(2 * 3001);
    const std::string input = m_folder.Write("in.wav", nctest::PcmWave({1, 2, 22050, 16}, nctest::Pcm16(samples)));
    const SlotCase cases[] = {
        {0, "RAE-00.18 2.0 - 14.4 Voice"},
        {1, "RAE-01.36 2.0 - Music 28.8"},
        {2, "RAE-02.20 3.0 - 28.8 Mono - Voice"},
        {3, "RAE-03.20 3.0 - 28.8 Mono - Pop"},
        {4, "RAE-04.20 3.0 - 28.8 Mono - Instrumental"},
        {5, "RAE-05.25 3.0 - 28.8 Stereo - Music"},
        {6, "RAE-06.50 3.0 - ISDN Mono - Music"},
        {7, "RAE-07.50 3.0 - ISDN Stereo - Music"},
        {8, "RAE-08.00 3.0 - Dual ISDN Mono - Music"},
        {9, "RAE-09.00 3.0 - Dual ISDN Stereo - Music"},
    };
    vlwtest::BoxAnswerer boxes(std::vector<int>{});
    for (const SlotCase& c : cases) {
        const EncodedFile out = Encode(input, "slot" + std::to_string(c.slot) + ".out", c.slot);
        // Stops at the first unreadable file, since the comparisons below would say nothing about
        // it.
        ASSERT_TRUE(out.valid) << c.slot;
        EXPECT_EQ(out.flavorName, c.flavorName);
        EXPECT_EQ(out.rate, 22050u) << c.slot;
        EXPECT_EQ(out.channels, 2u) << c.slot;
        EXPECT_EQ(out.frames, 3001u) << c.slot;
        EXPECT_EQ(out.samples, samples) << c.slot;
    }
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(EncodeTest, TextsAndOptionsReachTheEncoder)
{
    const std::string input = m_folder.Write("in.wav", nctest::PcmWave({1, 1, 8000, 16}, nctest::Pcm16({1, 2, 3})));
    NetcastSettings settings = Settings(input, m_folder.Path("out.ra"), 0);
    CopyField(settings.title, sizeof(settings.title), "A title");
    CopyField(settings.author, sizeof(settings.author), "An author");
    // A field that fills its whole size without a terminator stops at its end.
    std::memset(settings.copyright, 'c', sizeof(settings.copyright));
    // The two options get different values, so a mix-up of their bits would change the flags
    // checked below.
    settings.perfectPlay = 1;
    settings.selectiveRecord = 0;
    api.DoEncode(bar.Handle(), &settings);

    const EncodedFile out = nctest::ReadEncodedFile(m_folder.Path("out.ra"));
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.title, "A title");
    EXPECT_EQ(out.author, "An author");
    // All 1024 characters are expected back: the last one is not given up for a terminator.
    EXPECT_EQ(out.copyright, std::string(sizeof(settings.copyright), 'c'));
    EXPECT_EQ(out.flags, 1u);  // perfect play only
    EXPECT_EQ(out.samples, (std::vector<int16_t>{1, 2, 3}));
}

// Only the mono file is encoded here. That a stereo file is accepted by mono flavors is shown by
// EachSlotWritesItsOwnFileInItsFlavor, which puts one through all ten slots.
TEST_F(EncodeTest, MonoFileNeedsAMonoFlavorButStereoFileTakesOne)
{
    const std::string mono = m_folder.Write("mono.wav", nctest::PcmWave({1, 1, 22050, 16}, nctest::Pcm16(nctest::Ramp(100))));
    {
        vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
        Encode(mono, "stereo-flavor.out", 5);
        // An assertion and not an expectation, because Seen()[0] below needs an element.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].caption, kCaption);
        EXPECT_EQ(boxes.Seen()[0].text, "Please choose a mono codec to encode a mono clip.");
    }
    // The refusal has to come before the output file is created and before the bar is first moved.
    EXPECT_FALSE(nctest::FileExists(m_folder.Path("stereo-flavor.out")));
    EXPECT_TRUE(bar.Positions().empty());

    EXPECT_EQ(Encode(mono, "mono-flavor.out", 2).frames, 100u);
}

// The four bytes cover both ends, the middle and one value between: 64 gives (64 - 128) * 256 =
// -16384. The file read back must state 16 bits, though the input has 8.
TEST_F(EncodeTest, EightBitSamplesAreWidenedAroundTheMiddle)
{
    const std::string input = m_folder.Write("in8.wav", nctest::PcmWave({1, 1, 11025, 8}, Bytes{0, 128, 255, 64}));
    const EncodedFile out = Encode(input, "out.ra", 0);
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.bits, 16u);
    EXPECT_EQ(out.rate, 11025u);
    EXPECT_EQ(out.samples, (std::vector<int16_t>{-32768, 0, 32512, -16384}));
}

// The frames field serves twice: as the expected count and as the length of the ramp the samples
// are compared with.
struct DataCase
{
    const char* what;
    Bytes file;
    size_t frames;
};

TEST_F(EncodeTest, OnlyTheDataChunkIsEncoded)
{
    const Bytes samples = nctest::Pcm16(nctest::Ramp(5000));
    const Bytes format = nctest::FormatChunk({1, 1, 22050, 16});
    // The ramp is 10,000 bytes of 16-bit mono, thus 5000 frames. The second case keeps 6000 bytes
    // of it, or 3000 frames; if the LIST chunk were read as samples, its bytes would raise that
    // count.
    const DataCase cases[] = {
        // A data chunk claiming more than the file holds ends at the file's end.
        {"claims more", nctest::RiffWave({format, nctest::ChunkClaiming("data", 1000000, samples)}), 5000},
        // Bytes after the data chunk (another chunk) are not samples.
        {"chunk after data",
         nctest::RiffWave({format, nctest::Chunk("data", Bytes(samples.begin(), samples.begin() + 6000)),
                           nctest::Chunk("LIST", Bytes(3000, 'x'))}),
         3000},
        {"empty data chunk", nctest::RiffWave({format, nctest::Chunk("data", {})}), 0},
    };
    for (const DataCase& c : cases) {
        const std::string input = m_folder.Write("in.wav", c.file);
        const EncodedFile out = Encode(input, "out.ra", 0);
        ASSERT_TRUE(out.valid) << c.what;
        EXPECT_EQ(out.frames, c.frames) << c.what;
        // This relies on a short ramp being equal to the beginning of a longer one.
        const std::vector<int16_t> expected = nctest::Ramp(c.frames);
        EXPECT_EQ(out.samples, expected) << c.what;
    }
}

// The data is 41,960 bytes, ten full blocks and 1000 bytes more. Percentages are truncated: the
// first block gives 409,600 / 41,960 = 9, the tenth gives 97, and the short last block brings 100.
TEST_F(EncodeTest, ProgressRisesBlockByBlockToHundredThenReturnsToZero)
{
    const size_t dataBytes = 10 * kBlockBytes + 1000;
    const std::string input = m_folder.Write("in.wav", nctest::PcmWave({1, 1, 22050, 16}, nctest::Pcm16(nctest::Ramp(dataBytes / 2))));
    Encode(input, "out.ra", 3);

    std::vector<int> expected;
    for (size_t counted = kBlockBytes; counted < dataBytes; counted += kBlockBytes)
        expected.push_back(static_cast<int>(counted * 100 / dataBytes));
    expected.push_back(100);
    // The bar is put back to 0 once the encode is over.
    expected.push_back(0);
    EXPECT_EQ(bar.Positions(), expected);
}

// The file holds 65,536 bytes, which is 16 blocks, so one block is 6.25 percent, truncated to 6.
// Stopping after it leaves 2048 mono frames and the positions 6 and 0.
TEST_F(EncodeTest, CancelFromThePumpedQueueStopsAfterTheCurrentBlock)
{
    const std::string input = m_folder.Write("in.wav", nctest::PcmWave({1, 1, 22050, 16}, nctest::Pcm16(nctest::Ramp(8 * kBlockBytes))));
    // As a Cancel button would: the first position posts a message, whose
    // handler (dispatched by the library's pump) calls DoAbort.
    bar.onPosition = [&](int) {
        // Only the first position posts the message, so DoAbort is called once.
        if (bar.Positions().size() == 1)
            ::PostMessageA(bar.Handle(), WM_APP, 0, 0);
    };
    bar.onPosted = [&] { api.DoAbort(); };
    const EncodedFile out = Encode(input, "out.ra", 0);

    // An aborted encode still leaves a readable file, holding the blocks encoded so far.
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.frames, kBlockBytes / 2);
    EXPECT_EQ(bar.Positions(), (std::vector<int>{6, 0}));

    // The slot table went with the abort: a further encode has no flavor.
    vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
    // No DoInit comes between, so this encode meets the state that DoAbort left.
    Encode(input, "after.ra", 0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text,
              "Bad flavor index. Check your system for duplicate/obsolete codec DLLs.");
    EXPECT_FALSE(nctest::FileExists(m_folder.Path("after.ra")));
}

// A frame is 4 bytes in 16-bit stereo, so the single block encoded before the loop ends holds 1024
// frames.
TEST_F(EncodeTest, QuitMessageEndsTheLoopAndIsConsumed)
{
    const std::string input = m_folder.Write("in.wav", nctest::PcmWave({1, 2, 22050, 16}, nctest::Pcm16(nctest::Ramp(8 * kBlockBytes))));
    bar.onPosition = [&](int) {
        if (bar.Positions().size() == 1)
            ::PostQuitMessage(3);
    };
    const EncodedFile out = Encode(input, "out.ra", 7);

    EXPECT_EQ(out.frames, kBlockBytes / 4);
    EXPECT_EQ(bar.Positions().back(), 0);
    MSG msg;
    // The queue must hold no WM_QUIT any more: the library's pump has taken it out and not posted
    // it again.
    EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// One way for an encode to fail, with the full text of the box it must show.
struct FailureCase
{
    const char* what;
    Bytes file;        // empty: no input file
    int32_t slot;
    const char* outputFolder;  // relative to the scratch folder; "" for itself
    const char* text;
};

TEST_F(EncodeTest, FailuresShowTheirMessageAndWriteNothing)
{
    const Bytes mono = nctest::PcmWave({1, 1, 22050, 16}, nctest::Pcm16(nctest::Ramp(100)));
    Bytes notRiff = mono;
    // Changing one letter spoils the RIFF tag and leaves the rest of the header intact, so only
    // the tag check can reject the file.
    notRiff[0] = 'r';
    const char* badFlavor = "Bad flavor index. Check your system for duplicate/obsolete codec DLLs.";
    // The slots 10 and -1 lie just outside the valid range of 0 to 9. The 24-bit file has a
    // readable header and is turned down only when the encoder is initialised, whose code 3
    // appears in the text.
    const FailureCase cases[] = {
        {"missing input", {}, 0, "", "Couldn't open WAV file for input."},
        {"bad header", notRiff, 0, "", "Bad WAV header."},
        {"slot past the table", mono, 10, "", badFlavor},
        {"negative slot", mono, -1, "", badFlavor},
        {"24-bit samples", nctest::PcmWave({1, 1, 22050, 24}, Bytes(300, 1)), 0, "",
         "Encoder failed to initialize! -- error code 3."},
        {"output folder missing", mono, 0, "no-such-folder\\",
         "Cannot open desired output file. Possible reasons:  The file may be corrupted, an "
         "unsupported format, or in use by another application."},
    };
    for (const FailureCase& c : cases) {
        // For an empty entry the path names a file that is not written, so opening it fails.
        const std::string input = c.file.empty() ? m_folder.Path("absent.wav") : m_folder.Write("in.wav", c.file);
        const std::string output = m_folder.Path(std::string(c.outputFolder) + "out.ra");
        NetcastSettings settings = Settings(input, output, c.slot);
        vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
        api.DoEncode(bar.Handle(), &settings);
        ASSERT_EQ(boxes.Seen().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Seen()[0].caption, kCaption) << c.what;
        EXPECT_EQ(boxes.Seen()[0].text, c.text) << c.what;
        EXPECT_FALSE(nctest::FileExists(output)) << c.what;
        // The cases share one bar, so this also holds only if no earlier case has moved it.
        EXPECT_TRUE(bar.Positions().empty()) << c.what;
    }
}

} // namespace

namespace {

// The same path is given as input and output. The encode must be refused before anything is
// written, or the source would be lost.
TEST_F(EncodeTest, OutputOverTheInputFileIsRefusedAndTheInputKept)
{
    const Bytes wave = nctest::PcmWave({1, 1, 22050, 16}, nctest::Pcm16(nctest::Ramp(500)));
    const std::string input = m_folder.Write("in.wav", wave);
    NetcastSettings settings = Settings(input, input, 0);
    vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
    api.DoEncode(bar.Handle(), &settings);

    ASSERT_EQ(boxes.Seen().size(), 1u);
    // Compares just the first 31 characters, the length of the expected phrase; the whole text is
    // checked in FailuresShowTheirMessageAndWriteNothing.
    EXPECT_EQ(boxes.Seen()[0].text.substr(0, 31), "Cannot open desired output file");
    int rate = 0, bits = 0, channels = 0, size = 0;
    // GetWaveInfo takes the size from the file and the rate from its header, so together they show
    // that the input was neither cut short nor overwritten at its start.
    api.GetWaveInfo(input.c_str(), &rate, &bits, &channels, &size);
    EXPECT_EQ(size, static_cast<int>(wave.size()));
    EXPECT_EQ(rate, 22050);
}

// Does without the fixture, whose SetUp would already have called DoInit with a null owner.
TEST(NetcasterOwnerTest, MessagesHaveTheOwnerOfDoInitUntilAbortOrEnd)
{
    const nctest::NetcasterApi& api = nctest::Api();
    ASSERT_NE(api.DoInit, nullptr);
    nctest::ScratchFolder folder;
    const HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100,
                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    std::vector<HWND> owners;
    // The callback is given the box's window, so the owner can be asked for while the box still
    // exists; returning IDOK then answers it.
    vlwtest::BoxAnswerer boxes([&](HWND box, const vlwtest::SeenBox&) {
        owners.push_back(::GetWindow(box, GW_OWNER));
        return IDOK;
    });
    const std::string missing = folder.Path("missing.wav");
    // A missing file brings up exactly one box per call and needs no encode. The results are of no
    // interest, so null pointers are passed for them.
    const auto showMessage = [&] { api.GetWaveInfo(missing.c_str(), nullptr, nullptr, nullptr, nullptr); };

    api.DoInit(owner);
    showMessage();
    api.DoAbort();
    showMessage();
    // A second DoInit sets the owner again after the abort, so that DoEnd has one to forget as
    // well.
    api.DoInit(owner);
    showMessage();
    api.DoEnd();
    showMessage();
    ::DestroyWindow(owner);

    // One entry for each showMessage call, in order: after DoInit, DoAbort, DoInit and DoEnd.
    EXPECT_EQ(owners, (std::vector<HWND>{owner, nullptr, owner, nullptr}));
}

} // namespace
