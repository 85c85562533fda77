// The wave import: what the file dialog's panel shows of a file (checked
// against soxi on files sox makes), the clips a dropped or chosen file
// becomes (names, tracks, pans, samples against sox's own decoding), the
// switch to the audio clock, undo, the dialog's folder and its preview
// through MCI into the sound card's capture file.
#include "src32/wnx/shell/tests/AudioSongSandbox.h"

#include <commdlg.h>
#include <dlgs.h>
#include <mmsystem.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "src32/wnx/shell/tests/HostShell.h"
#include "src32/wnx/shell/waveimport/ImportWavePanel.h"
#include "src32/wnx/shell/waveimport/InsertWaveFile.h"
#include "src32/wnx/shell/waveimport/WaveFileInfo.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"
#include "src32/wnx/shell/waveimport/WavePaths.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// ---------------------------------------------------------------------------
// The length and the templates, without files.

struct LengthCase
{
    const char* name;
    WORD channels, bits;
    // The byte counts in the table are frames times bytes per frame, so the rows can be read back
    // by hand: 26460000 stereo 16-bit frames take 4 bytes each, 105840000 bytes, which still fits
    // a DWORD.
    DWORD rate, dataBytes;
    int64_t samples, seconds;
    // The fraction of the second in whole hundredths, cut and not rounded: 47999 samples at 48000
    // Hz are 0.99998 s and must give 99, not a full second.
    int hundredths;
};

// Worked rows: 46305 samples at 44100 Hz are 1.05 s, so 1 and 5; 1000 samples at 22050 Hz are
// 0.045 s, so 0 and 4; 20 bytes of 16-bit mono are 10 samples, which a rate counted as 1 turns
// into 10 s.
const LengthCase kLengths[] = {
    {"1.05 s mono 16-bit", 1, 16, 44100, 46305 * 2, 46305, 1, 5},
    // 26,460,000 frames: frames x 100 is past 2^31.
    {"10 minutes stereo 16-bit", 2, 16, 44100, 26460000u * 4, 26460000, 600, 0},
    {"10 minutes mono 8-bit", 1, 8, 44100, 26460000u, 26460000, 600, 0},
    {"just under a second at 48 kHz", 2, 24, 48000, 47999 * 6, 47999, 0, 99},
    // A compressed format of 4 bits counts bytes; a rate of 0 counts as 1.
    {"4-bit", 1, 4, 22050, 1000, 1000, 0, 4},
    {"no rate", 1, 16, 0, 20, 10, 10, 0},
};

TEST(WaveFileLength, IsComputedInSixtyFourBits)
{
    for (const LengthCase& c : kLengths)
    {
        WaveFileFacts facts;
        facts.format.nChannels = c.channels;
        facts.format.wBitsPerSample = c.bits;
        facts.format.nSamplesPerSec = c.rate;
        facts.dataBytes = c.dataBytes;
        const WaveLength length = ComputeWaveLength(facts);
        EXPECT_EQ(c.samples, length.samples) << c.name;
        EXPECT_EQ(c.seconds, length.seconds) << c.name;
        EXPECT_EQ(c.hundredths, length.hundredths) << c.name;
    }
}

TEST(WaveFileLength, TemplatesAreFilledInOrderAndNeverFormatted)
{
    // Each placeholder takes the next text whole, whatever its letter. A leading zero has to be in
    // the text already: "1" and "05" give 1.05, where a number 5 would have given 1.5.
    EXPECT_EQ("46305 Samples (1.05 Seconds)", FillTemplate("%ld Samples (%ld.%d Seconds)", {"46305", "1", "05"}));
    EXPECT_EQ("44100 Hz, 16 Bits, Mono", FillTemplate("%ld Hz, %d Bits, %s", {"44100", "16", "Mono"}));
    // A doubled percent sign becomes one and uses up no text. The second %s has no text left and
    // leaves nothing behind.
    EXPECT_EQ("100% of x and ", FillTemplate("100%% of %s and %s", {"x"}));
    // A percent sign at the very end is dropped, and the text waiting for it is not used.
    EXPECT_EQ("a", FillTemplate("a%", {"never"}));
}

TEST(WavePaths, TheMciCommandQuotesThePathAsOneToken)
{
    // The quotes go around the device prefix as well as the path, so the blanks and the word
    // notify inside them stay part of one name.
    EXPECT_EQ("open \"waveaudio!C:\\My Songs\\play wave notify.wav\" alias wave",
              MciOpenWaveCommand("C:\\My Songs\\play wave notify.wav"));
}

TEST(WavePaths, AFileWithoutAShortFormKeepsItsLongPath)
{
    const std::string missing = "T:\\no such folder " + std::to_string(::GetCurrentProcessId()) + "\\a b.wav";
    EXPECT_EQ(missing, ShortOrLongPath(missing.c_str()));
}

TEST(WavePaths, DroppedNamesAreWaveFilesByTheirExtensionInAnyCase)
{
    EXPECT_TRUE(IsWaveFileName("C:\\a\\b.WAV"));
    EXPECT_TRUE(IsWaveFileName("b.wav"));
    EXPECT_TRUE(IsWaveFileName("b.Wav"));
    // The whole extension has to match: ".wave" begins with ".wav" and is still refused, and so is
    // a bare "wav" without a dot.
    EXPECT_FALSE(IsWaveFileName("b.wave"));
    EXPECT_FALSE(IsWaveFileName("b.mid"));
    EXPECT_FALSE(IsWaveFileName("wav"));
    EXPECT_FALSE(IsWaveFileName(nullptr));
}

// ---------------------------------------------------------------------------
// Files that sox makes, read back by soxi.

struct SoxFile
{
    // The file's name without its extension. It is the key of the soxi facts and the stem of the
    // .wav, .soxi and .raw files, and the clips' expected names are built on it.
    const char* name;
    // The null input's rate comes first, then the output's form and name, then the effects. The
    // output must be called name + ".wav", because the script's soxi line and Path() look for it
    // under that name.
    const char* make; // sox's arguments
};

// 1.05 s, both channel counts, 8 to 24 bits, 22.05 to 48 kHz, a compressed
// format and ten minutes (8-bit mono keeps it small on the disk).
const SoxFile kSoxFiles[] = {
    {"mono16", "-r 44100 -n -r 44100 -c 1 -b 16 -e signed mono16.wav synth 46305s sine 440 gain -3"},
    {"stereo16", "-r 44100 -n -r 44100 -c 2 -b 16 -e signed stereo16.wav synth 22050s sine 300 sine 500 gain -3"},
    {"mono8", "-r 22050 -n -r 22050 -c 1 -b 8 -e unsigned mono8.wav synth 11025s sine 300 gain -3"},
    {"stereo24", "-r 44100 -n -r 44100 -c 2 -b 24 -e signed -t wavpcm stereo24.wav synth 24000s sine 700 sine 900 gain -3"},
    {"mono48k", "-r 48000 -n -r 48000 -c 1 -b 16 -e signed mono48k.wav synth 24000s sine 700 gain -3"},
    {"ima", "-r 22050 -n -r 22050 -c 1 -e ima-adpcm ima.wav synth 22050s sine 300"},
    {"long", "-r 44100 -n -r 44100 -c 1 -b 8 -e unsigned long.wav synth 600 sine 440 gain -6"},
};

// soxi's answers for a file.
struct SoxiFacts
{
    // Kept as the text soxi prints. The order of the members is the order of the values in the
    // script's output line, since the constructor fills them by position.
    std::string rate, channels, bits, samples, duration, encoding;
};

// The folder of this process's files on the test drive, made once.
class SoxFolder
{
public:
    // The folder is made at the first call, so sox runs once per process and only when a test asks
    // for its files. The static's destructor removes the folder at the process's end.
    static SoxFolder& Get()
    {
        static SoxFolder folder;
        return folder;
    }
    // True only once sox has made every file of the table and each one's facts have been split
    // into six parts; the tests that need the files skip themselves otherwise.
    bool Ready() const { return m_ready; }
    // The same folder has two names: this one for Windows calls, m_unix for the shell commands run
    // on the host.
    std::string Path(const std::string& name) const { return m_windows + "\\" + name; }
    const SoxiFacts& Facts(const std::string& name) { return m_facts[name]; }
    // The samples of one channel (1-based) as sox decodes them to 16 bits.
    std::vector<int16_t> Channel(const std::string& name, int channel)
    {
        const std::string raw = name + "-" + std::to_string(channel) + ".raw";
        // The -D keeps sox from adding dither, which would change samples at random and spoil the
        // exact comparisons with the clips. The remix effect picks the one channel: channel 2 of
        // stereo16 goes to stereo16-2.raw.
        hostshell::Run("cd '" + m_unix + "' && sox -D " + name + ".wav -t raw -e signed -b 16 -c 1 " + raw +
                       " remix " + std::to_string(channel));
        const std::string bytes = hostshell::ReadText(Path(raw));
        // Two bytes make a sample. An odd last byte is left out, and the copy below takes its size
        // from the samples so that it stays inside both buffers.
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    ~SoxFolder()
    {
        // The name is set before the script runs, so a folder left half made by a failing script
        // is removed too. It is empty only when there was no test drive.
        if (!m_windows.empty())
            CAudTestFolder::RemoveTree(m_windows);
    }

private:
    SoxFolder()
    {
        const std::string drive = hostshell::TestDriveUnixFolder();
        if (drive.empty())
            return;
        // The process id keeps test programs that run at the same time out of each other's files.
        const std::string name = "waveimport-" + std::to_string(::GetCurrentProcessId());
        m_unix = drive + "/" + name;
        m_windows = "T:\\" + name;
        // The folder is emptied first, as a process id can come round again and meet old files. A
        // failure of any of the three commands ends the script, so nothing is written into some
        // other folder.
        std::string script = "rm -rf '" + m_unix + "' && mkdir -p '" + m_unix + "' && cd '" + m_unix + "' || exit 1\n";
        for (const SoxFile& file : kSoxFiles)
        {
            script += std::string("sox -D ") + file.make + " || exit 2\n";
            // One line per file with bars between the values; for mono16 it begins
            // 44100|1|16|46305|1.050000 and ends with the encoding's name. The bar can separate
            // them because the encoding's name holds blanks.
            script += std::string("f=") + file.name + ".wav; echo \"$(soxi -r $f)|$(soxi -c $f)|$(soxi -b $f)|" +
                      "$(soxi -s $f)|$(soxi -D $f)|$(soxi -e $f)\" > " + file.name + ".soxi || exit 3\n";
        }
        if (hostshell::Run(script) != 0)
            return;
        for (const SoxFile& file : kSoxFiles)
        {
            std::string line = hostshell::ReadText(Path(std::string(file.name) + ".soxi"));
            // The line break that echo adds would otherwise become part of the last value, the
            // encoding.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            std::vector<std::string> parts;
            std::stringstream in(line);
            std::string part;
            while (std::getline(in, part, '|'))
                parts.push_back(part);
            // A line with too few or too many values leaves the folder not ready, so the tests
            // skip instead of comparing with shifted facts.
            if (parts.size() != 6)
                return;
            m_facts[file.name] = {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
        }
        m_ready = true;
    }

    bool m_ready = false;
    std::string m_unix, m_windows;
    std::map<std::string, SoxiFacts> m_facts;
};

// soxi's duration "1.050000" cut to hundredths: "1.05".
std::string Hundredths(const std::string& duration)
{
    // Cut, not rounded, as the program's own length is: "0.999979" gives "0.99". With the dot at
    // index 1, the first four characters of "1.050000" are kept.
    const size_t dot = duration.find('.');
    if (dot == std::string::npos)
        return duration + ".00";
    return duration.substr(0, dot + 3);
}

// A damaged wave file: its RIFF form stops inside the "fmt " chunk.
std::string WriteDamagedFile(const std::string& path)
{
    const char bytes[] = "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01";
    std::ofstream out(path, std::ios::binary);
    // The length comes from the array, because the bytes contain zeros that would end a string
    // early. The minus one leaves out the literal's own closing zero.
    out.write(bytes, sizeof bytes - 1);
    return path;
}

TEST(WaveFileInfoSox, FormatAttributesAndLengthAreThoseSoxiReports)
{
    SoxFolder& sox = SoxFolder::Get();
    if (!sox.Ready())
        GTEST_SKIP() << "sox and soxi could not be run on the host";
    const WaveInfoTemplates templates;
    for (const SoxFile& file : kSoxFiles)
    {
        const SoxiFacts& facts = sox.Facts(file.name);
        const WaveInfoTexts texts = DescribeWaveFile(sox.Path(std::string(file.name) + ".wav").c_str(), templates);
        // soxi names the encoding ("Signed Integer PCM", "IMA ADPCM"), the
        // ACM the format tag it is stored under.
        ASSERT_FALSE(texts.tag.empty()) << file.name;
        // The ACM's tag is the shorter name, so it is looked for inside soxi's: "PCM" is found in
        // "Signed Integer PCM".
        EXPECT_NE(std::string::npos, facts.encoding.find(texts.tag)) << file.name << ": " << texts.tag << " / "
                                                                      << facts.encoding;
        // The table makes only one- and two-channel files, so a count other than 1 is stereo here.
        // The compressed file is compared as well, at its stored bits.
        EXPECT_EQ(facts.rate + " Hz, " + facts.bits + " Bits, " + (facts.channels == "1" ? "Mono" : "Stereo"),
                  texts.attributes)
            << file.name;
        // A compressed format's samples are not its bytes: its length is
        // what the data's size says at its stored bits.
        if (std::string(file.name) != "ima")
        {
            EXPECT_EQ(facts.samples + " Samples (" + Hundredths(facts.duration) + " Seconds)", texts.length)
                << file.name;
        }
    }
    // Fixed numbers beside the comparison with soxi: 46305 / 44100 is 1.05, and 26460000 / 44100
    // is 600.
    EXPECT_EQ("46305 Samples (1.05 Seconds)", DescribeWaveFile(sox.Path("mono16.wav").c_str(), templates).length);
    EXPECT_EQ("26460000 Samples (600.00 Seconds)", DescribeWaveFile(sox.Path("long.wav").c_str(), templates).length);
}

TEST(WaveFileInfoSox, ADamagedFileOrNoWaveFileShowsUnknownAndNothingElse)
{
    const std::string folder = "T:\\waveinfo-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const WaveInfoTemplates templates;
    const std::string damaged = WriteDamagedFile(folder + "\\damaged.wav");
    const std::string text = folder + "\\text.wav";
    // The unnamed stream is closed at the end of the statement, so the text is on the disk before
    // the file is described.
    std::ofstream(text) << "not a wave file at all";
    // Three ways to fail that must look the same in the panel: a form that breaks off, a file with
    // no form, and no file.
    for (const std::string& path : {damaged, text, folder + "\\missing.wav"})
    {
        const WaveInfoTexts texts = DescribeWaveFile(path.c_str(), templates);
        EXPECT_EQ("Unknown", texts.tag) << path;
        EXPECT_EQ("", texts.attributes) << path;
        EXPECT_EQ("", texts.length) << path;
    }
    CAudTestFolder::RemoveTree(folder);
}

TEST(WavePathsSox, AQuotedLongPathWithBlanksAndMciWordsOpensThatFileOnly)
{
    SoxFolder& sox = SoxFolder::Get();
    if (!sox.Ready())
        GTEST_SKIP() << "sox and soxi could not be run on the host";
    const std::string odd = sox.Path("x alias wave notify.wav");
    ASSERT_TRUE(::CopyFileA(sox.Path("mono16.wav").c_str(), odd.c_str(), FALSE));
    // Unquoted, MCI reads the words of the name as its own.
    EXPECT_NE(0u, ::mciSendStringA(("open waveaudio!" + odd + " alias wave").c_str(), nullptr, 0, nullptr));
    ::mciSendStringA("close wave", nullptr, 0, nullptr);
    // The alias has to be free at this point, which is why a close goes before it, whether or not
    // the unquoted open left something behind.
    ASSERT_EQ(0u, ::mciSendStringA(MciOpenWaveCommand(odd).c_str(), nullptr, 0, nullptr));
    char length[32] = "";
    EXPECT_EQ(0u, ::mciSendStringA("set wave time format samples", nullptr, 0, nullptr));
    EXPECT_EQ(0u, ::mciSendStringA("status wave length", length, sizeof length, nullptr));
    // The length of mono16 in samples proves that the copy with the odd name was opened, and not
    // some other file.
    EXPECT_STREQ("46305", length);
    EXPECT_EQ(0u, ::mciSendStringA("close wave", nullptr, 0, nullptr));
    ::DeleteFileA(odd.c_str());
}

// ---------------------------------------------------------------------------
// Clips in a song.

class WaveImportSong : public AudioSongSandbox
{
protected:
    void SetUp() override
    {
        AudioSongSandbox::SetUp();
        // The skip leaves only this function: TearDown still runs, and so does the rest of a
        // derived class's SetUp.
        if (!SoxFolder::Get().Ready())
            GTEST_SKIP() << "sox and soxi could not be run on the host";
        m_oldSplit = StereoSplit;
        StereoSplit = true;
    }
    void TearDown() override
    {
        StereoSplit = m_oldSplit;
        AudioSongSandbox::TearDown();
    }

    static std::string File(const char* name) { return SoxFolder::Get().Path(std::string(name) + ".wav"); }

    // The clips of track number, stream by stream.
    std::vector<std::vector<const CAudEvent*>> Clips(int number) const
    {
        // One entry per stream, also for a stream without clips, so a test can tell a track that
        // is not there (no entries) from one whose stream is empty (one empty entry).
        std::vector<std::vector<const CAudEvent*>> clips;
        CTrack* track = LookupTrack(number, m_song);
        if (!track)
            return clips;
        for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            clips.emplace_back();
            for (int e = 0; e < stream->GetLength(); ++e)
                if (const CAudEvent* clip = stream->GetRefAt(e, nullptr).GetAudEvent())
                    clips.back().push_back(clip);
        }
        return clips;
    }
    // Null unless the track has exactly one stream with exactly one clip. A result that is not
    // null therefore also shows that the import left no second stream or clip there.
    const CAudEvent* OnlyClip(int number) const
    {
        const auto clips = Clips(number);
        if (clips.size() != 1 || clips[0].size() != 1)
            return nullptr;
        return clips[0][0];
    }
    // The frames a file of frames at rate becomes at the engine's rate.
    static long AtEngineRate(long frames, long rate)
    {
        // The product needs 64 bits: from 48696 frames on, frames x 44100 is past 2^31, and a long
        // has 32 bits on Windows. 11025 frames at 22050 Hz become 22050 at an engine rate of
        // 44100.
        return static_cast<long>(static_cast<int64_t>(frames) * CAudTransport::GetSampleRate() / rate);
    }

    // TearDown writes this back even when SetUp skipped before reading StereoSplit, so it needs a
    // value from the start.
    bool m_oldSplit = true;
};

TEST_F(WaveImportSong, AMonoFileBecomesOneClipNamedAfterItOnANewAudioTrack)
{
    // The samples are compared one for one below, which holds only if the engine runs at the
    // file's own rate and nothing is resampled.
    ASSERT_EQ(44100, CAudTransport::GetSampleRate());
    ASSERT_TRUE(DropFileOnTrack(File("mono16").c_str(), 3, 480));
    const CAudEvent* clip = OnlyClip(3);
    ASSERT_NE(nullptr, clip);
    EXPECT_STREQ("mono16", clip->GetDescription());
    EXPECT_EQ(SoxFolder::Get().Channel("mono16", 1), Samples(clip));
    EXPECT_EQ(480, LookupTrack(3, m_song)->GetStreams()->GetAt(0)->GetAt(0).GetTime());
    CTrack* track = LookupTrack(3, m_song);
    EXPECT_EQ(CTheOutPorts::ConvertAudioChannelToPortNumber(0), track->GetPort());
    EXPECT_EQ(64, track->GetPan());
    EXPECT_EQ(127, track->GetVolume());
    EXPECT_EQ(nullptr, LookupTrack(4, m_song)) << "no second track for a mono file";
}

TEST_F(WaveImportSong, AStereoFileSplitBecomesClipsOneAndTwoOnTwoTracksPannedApart)
{
    ASSERT_TRUE(InsertWaveFile(File("stereo16").c_str(), 1, 0));
    const CAudEvent* left = OnlyClip(1);
    const CAudEvent* right = OnlyClip(2);
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, right);
    // The channel's number is added straight to the file's name: "stereo16" and "1" make
    // "stereo161".
    EXPECT_STREQ("stereo161", left->GetDescription());
    EXPECT_STREQ("stereo162", right->GetDescription());
    EXPECT_EQ(SoxFolder::Get().Channel("stereo16", 1), Samples(left));
    EXPECT_EQ(SoxFolder::Get().Channel("stereo16", 2), Samples(right));
    const int audioPort = CTheOutPorts::ConvertAudioChannelToPortNumber(0);
    EXPECT_EQ(audioPort, LookupTrack(1, m_song)->GetPort());
    EXPECT_EQ(audioPort, LookupTrack(2, m_song)->GetPort());
    EXPECT_EQ(0, LookupTrack(1, m_song)->GetPan());
    EXPECT_EQ(127, LookupTrack(2, m_song)->GetPan());
    EXPECT_EQ(127, LookupTrack(1, m_song)->GetVolume());
    EXPECT_EQ(127, LookupTrack(2, m_song)->GetVolume());
}

TEST_F(WaveImportSong, AStereoFileUnsplitBecomesOneMixedClipInTheCentre)
{
    StereoSplit = false;
    ASSERT_TRUE(InsertWaveFile(File("stereo16").c_str(), 1, 0));
    const CAudEvent* clip = OnlyClip(1);
    ASSERT_NE(nullptr, clip);
    EXPECT_STREQ("stereo16", clip->GetDescription());
    // Mixing keeps the number of frames: 22050 for half a second, not the 44100 samples both
    // channels have together.
    EXPECT_EQ(22050, clip->GetDuration());
    EXPECT_EQ(nullptr, LookupTrack(2, m_song));
    EXPECT_EQ(64, LookupTrack(1, m_song)->GetPan());
    EXPECT_EQ(127, LookupTrack(1, m_song)->GetVolume());
    // Each sample is the mean of the file's two.
    const std::vector<int16_t> l = SoxFolder::Get().Channel("stereo16", 1);
    const std::vector<int16_t> r = SoxFolder::Get().Channel("stereo16", 2);
    const std::vector<int16_t> mixed = Samples(clip);
    ASSERT_EQ(l.size(), mixed.size());
    // Every 97th sample is compared, 228 of the 22050, which covers the whole length without a
    // check per sample. The difference of 1 allows for another rounding of the halves.
    for (size_t i = 0; i < mixed.size(); i += 97)
        EXPECT_NEAR((l[i] + r[i]) / 2, mixed[i], 1) << i;
}

TEST_F(WaveImportSong, OtherRatesAndDepthsAreConvertedToTheEnginesForm)
{
    struct Case
    {
        const char* name;
        long frames, rate;
        int clips;
    };
    // Wine's ACM converts the rate or the depth of 24-bit audio, not both.
    const Case cases[] = {{"mono8", 11025, 22050, 1}, {"stereo24", 24000, 44100, 2}, {"mono48k", 24000, 48000, 1}};
    int track = 1;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(InsertWaveFile(File(c.name).c_str(), track, 0)) << c.name;
        for (int k = 0; k < c.clips; ++k)
        {
            const CAudEvent* clip = OnlyClip(track + k);
            ASSERT_NE(nullptr, clip) << c.name;
            // The converter may end a sample or two early or late, so the length is compared with
            // a margin and not exactly.
            EXPECT_NEAR(AtEngineRate(c.frames, c.rate), clip->GetDuration(), 2) << c.name;
            EXPECT_EQ(44100, clip->GetSampleRate()) << c.name;
        }
        // Two tracks further for each file, since a split stereo file takes the next track as
        // well: mono8 goes on 1, stereo24 on 3 and 4, mono48k on 5.
        track += 2;
    }
    EXPECT_STREQ("stereo241", OnlyClip(3)->GetDescription());
    EXPECT_STREQ("stereo242", OnlyClip(4)->GetDescription());
}

TEST_F(WaveImportSong, AFileTheEngineCannotReadShowsTheErrorAndPlacesNothing)
{
    const std::string damaged = WriteDamagedFile(m_data.Path() + "\\damaged.wav");
    for (const std::string& path : {File("ima"), damaged})
    {
        // Emptied for each file, so the message found below belongs to this import and not to the
        // one before.
        s_boxes.clear();
        EXPECT_FALSE(InsertWaveFile(path.c_str(), 5, 0)) << path;
        EXPECT_TRUE(Shown(IDS_WAVE_IMPORT_FAILED)) << path;
        // The track may exist or not; what counts is that no stream of it holds a clip.
        for (const auto& stream : Clips(5))
            EXPECT_TRUE(stream.empty()) << path;
    }
    EXPECT_FALSE(CanUndo());
    // The switch to the audio clock belongs to an import that succeeds, so a failed one must leave
    // the clock as it was.
    EXPECT_EQ(CSeq::ClockInternal, m_song->GetClockSource());
}

TEST_F(WaveImportSong, AFileOnATrackThatHasClipsLandsInANewStream)
{
    ASSERT_TRUE(InsertWaveFile(File("mono16").c_str(), 1, 0));
    // Read before the pan is changed: it holds the 64 the first import gave the new track. The 10
    // set next would be overwritten if the second import set up the track again.
    const long pan = LookupTrack(1, m_song)->GetPan();
    LookupTrack(1, m_song)->SetPan(10);
    ASSERT_TRUE(DropFileOnTrack(File("mono8").c_str(), 1, 1920));
    const auto clips = Clips(1);
    ASSERT_EQ(2u, clips.size());
    ASSERT_EQ(1u, clips[0].size());
    ASSERT_EQ(1u, clips[1].size());
    EXPECT_STREQ("mono16", clips[0][0]->GetDescription());
    EXPECT_STREQ("mono8", clips[1][0]->GetDescription());
    EXPECT_EQ(1920, LookupTrack(1, m_song)->GetStreams()->GetAt(1)->GetAt(0).GetTime());
    EXPECT_EQ(64, pan);
    EXPECT_EQ(10, LookupTrack(1, m_song)->GetPan()) << "a track that was there keeps its settings";
}

TEST_F(WaveImportSong, TheFirstFileSwitchesAStoppedSongOnTheInternalClockToAudio)
{
    ASSERT_EQ(CSeq::ClockInternal, m_song->GetClockSource());
    const unsigned long changes = ChangeCounter;
    ASSERT_TRUE(InsertWaveFile(File("mono16").c_str(), 1, 0));
    EXPECT_EQ(CSeq::ClockAudio, m_song->GetClockSource());
    // Only a difference is asked for, so the import may count more than one change.
    EXPECT_NE(changes, ChangeCounter);

    m_song->SetClockSource(CSeq::ClockSmpte);
    ASSERT_TRUE(InsertWaveFile(File("mono16").c_str(), 2, 0));
    EXPECT_EQ(CSeq::ClockSmpte, m_song->GetClockSource()) << "an outside clock stays";
}

TEST_F(WaveImportSong, UndoRemovesTheClipAndRedoPutsItBack)
{
    ASSERT_TRUE(InsertWaveFile(File("mono16").c_str(), 1, 0));
    ASSERT_NE(nullptr, OnlyClip(1));
    ASSERT_TRUE(CanUndo());
    ASSERT_TRUE(UndoOneStep());
    // Undo takes out the clip but leaves the track with its one stream, now empty.
    ASSERT_EQ(1u, Clips(1).size());
    EXPECT_TRUE(Clips(1)[0].empty());
    ASSERT_TRUE(RedoOneStep());
    // The clip is looked up again after the redo instead of using a pointer from before the undo.
    ASSERT_NE(nullptr, OnlyClip(1));
    EXPECT_STREQ("mono16", OnlyClip(1)->GetDescription());
}

TEST_F(WaveImportSong, OnlyWaveFilesAreTakenByDrop)
{
    const std::string midi = m_data.Path() + "\\song.mid";
    std::ofstream(midi) << "MThd";
    EXPECT_FALSE(DropFileOnTrack(midi.c_str(), 1, 0));
    // A refused file must not even make the track it was dropped on, and the refusal shows no
    // message.
    EXPECT_EQ(nullptr, LookupTrack(1, m_song));
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(WaveImportSong, ANameWithBlanksAndMciWordsImportsThatFile)
{
    const std::string odd = m_data.Path() + "\\play wave notify alias x.wav";
    ASSERT_TRUE(::CopyFileA(File("mono16").c_str(), odd.c_str(), FALSE));
    ASSERT_TRUE(InsertWaveFile(odd.c_str(), 1, 0));
    ASSERT_NE(nullptr, OnlyClip(1));
    EXPECT_STREQ("play wave notify alias x", OnlyClip(1)->GetDescription());
    EXPECT_EQ(46305, OnlyClip(1)->GetDuration());
}

// ---------------------------------------------------------------------------
// The open dialog and its panel.

class WaveImportDialog : public WaveImportSong
{
protected:
    void SetUp() override
    {
        WaveImportSong::SetUp();
        // Runs also when the base class's SetUp skipped, so TearDown has the real folder to put
        // back.
        m_oldFolder = Settings.waveFileDir;
    }
    void TearDown() override
    {
        Settings.waveFileDir = m_oldFolder;
        WaveImportSong::TearDown();
    }

    std::string m_oldFolder;

    // Wine's sound driver keeps its devices in the real registry, which the
    // sandbox's keys would hide (and a device met there first stays unknown
    // to the process): a preview runs over the real keys. It reads no
    // settings.
    class RealRegistry
    {
    public:
        // A null key ends the override and gives the process its real registry branch again.
        explicit RealRegistry(WaveImportDialog* test) : m_test(test)
        {
            ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
            ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        }
        // Puts the sandbox's keys back, so the object has to go out of scope inside the test,
        // before TearDown works with the registry again.
        ~RealRegistry()
        {
            ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_test->m_machine);
            ::RegOverridePredefKey(HKEY_CURRENT_USER, m_test->m_user);
        }

    private:
        WaveImportDialog* m_test;
    };
};

TEST_F(WaveImportDialog, CancelKeepsTheWaveFolderAndImportsNothing)
{
    Settings.waveFileDir = "T:\\";
    CEvent left(CEvent::Wave), right(CEvent::Wave);
    {
        FileDialogDriver driver({""});
        EXPECT_FALSE(ImportWaveIntoEvent(&left, &right, nullptr));
        // One caption shows that the dialog did come up, once, and that the false result is not
        // from an earlier refusal.
        EXPECT_EQ(1u, driver.Captions().size());
    }
    EXPECT_EQ("T:\\", Settings.waveFileDir);
    EXPECT_EQ(0, left.GetAudEvent()->GetDuration());
}

TEST_F(WaveImportDialog, TheChosenFileIsImportedAndItsFolderBecomesTheWaveFolder)
{
    Settings.waveFileDir = "T:\\";
    CEvent left(CEvent::Wave), right(CEvent::Wave);
    {
        FileDialogDriver driver({File("stereo16")});
        ASSERT_TRUE(ImportWaveIntoEvent(&left, &right, nullptr));
    }
    const std::string folder = File("stereo16").substr(0, File("stereo16").find_last_of('\\'));
    // Compared without regard to case, as the dialog may spell the folder in another case than the
    // test did.
    EXPECT_EQ(0, lstrcmpiA(folder.c_str(), Settings.waveFileDir.c_str())) << Settings.waveFileDir;
    EXPECT_STREQ("stereo161", left.GetAudEvent()->GetDescription());
    EXPECT_STREQ("stereo162", right.GetAudEvent()->GetDescription());
}

TEST_F(WaveImportDialog, EventsThatAreNotAudioAreRefused)
{
    CEvent note(CEvent::Note), wave(CEvent::Wave);
    EXPECT_FALSE(ImportWaveIntoEvent(&note, nullptr, File("mono16").c_str()));
    // The second event is checked too, even though a mono file has nothing to put into it; leaving
    // it out, as in the next call, is allowed.
    EXPECT_FALSE(ImportWaveIntoEvent(&wave, &note, File("mono16").c_str()));
    EXPECT_TRUE(ImportWaveIntoEvent(&wave, nullptr, File("mono16").c_str()));
}

// Drives the open dialog through its panel: shows a file's facts, takes a
// picture, plays the file to its end (or only starts it) and cancels.
class PanelDriver
{
public:
    // Has to be made before the call that opens the dialog: that call does not return until the
    // dialog closes, and the timer is served by the dialog's own message loop on this thread.
    PanelDriver(std::string name, bool playToEnd) : m_name(std::move(name)), m_playToEnd(playToEnd)
    {
        // A timer without a window passes its callback no pointer of ours, so the callback finds
        // its driver here. Only one driver can be at work at a time.
        s_self = this;
        m_timer = ::SetTimer(nullptr, 0, 50, onTimer);
    }
    ~PanelDriver()
    {
        ::KillTimer(nullptr, m_timer);
        s_self = nullptr;
    }
    // Filled while the dialog is open and read by the test after the import call has returned.
    std::string tag, attributes, length, shot, playText, stopText;
    bool split = false, ended = false;

private:
    static BOOL CALLBACK findPanel(HWND window, LPARAM found)
    {
        // The program's panel is a child dialog inside the file dialog. The dialog class alone
        // would match others, so the play button's id has to be found in it as well.
        HWND panel = ::FindWindowExA(window, nullptr, "#32770", nullptr);
        if (::IsWindowVisible(window) && panel && ::GetDlgItem(panel, IDC_IMPORTWAVE_PLAY))
        {
            *reinterpret_cast<HWND*>(found) = panel;
            return FALSE;
        }
        return TRUE;
    }
    static std::string text(HWND panel, int id)
    {
        char buffer[256] = "";
        ::GetDlgItemTextA(panel, id, buffer, sizeof buffer);
        return buffer;
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        PanelDriver* self = s_self;
        // A step sends messages and takes a picture, during which another timer message can be
        // handled. Without this flag, a step could begin again inside itself.
        if (!self || self->m_busy)
            return;
        self->m_busy = true;
        HWND panel = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), findPanel, reinterpret_cast<LPARAM>(&panel));
        // Until the dialog is up there is no panel, and the tick passes without being counted.
        if (panel)
            self->step(panel, ::GetParent(panel));
        self->m_busy = false;
    }
    void step(HWND panel, HWND dialog)
    {
        ++m_ticks;
        switch (m_state)
        {
        case 0:
        {
            // The name typed, then the selection's notice as the dialog
            // sends it.
            ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_name.c_str()));
            // Setting the field's text does not select a file in the list, so the notice is made
            // by hand. It is sent and not posted, so the panel has handled it before its texts are
            // read.
            OFNOTIFYA notice{};
            notice.hdr.hwndFrom = dialog;
            notice.hdr.code = CDN_SELCHANGE;
            ::SendMessageA(panel, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
            tag = text(panel, IDC_IMPORTWAVE_TAG);
            attributes = text(panel, IDC_IMPORTWAVE_ATTRIBUTES);
            length = text(panel, IDC_IMPORTWAVE_LENGTH);
            split = ::IsDlgButtonChecked(panel, IDC_IMPORTWAVE_SPLIT) == BST_CHECKED;
            shot = narrow(vlwtest::SaveWindowShot(dialog, L"wave-import-dialog"));
            // Read before the click and kept: step 1 knows that the play has ended when the button
            // shows this text again.
            playText = text(panel, IDC_IMPORTWAVE_PLAY);
            ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_IMPORTWAVE_PLAY, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(panel, IDC_IMPORTWAVE_PLAY)));
            stopText = text(panel, IDC_IMPORTWAVE_PLAY);
            m_state = 1;
            // The wait is counted anew from the click.
            m_ticks = 0;
            break;
        }
        case 1:
            // The end of the file's play puts the button back.
            if (!m_playToEnd || text(panel, IDC_IMPORTWAVE_PLAY) == playText || m_ticks > 1200)
            {
                // The wait is also left when only a start was asked for or after 1200 ticks of 50
                // ms, about a minute, so the button's text is looked at again to tell a real end.
                ended = text(panel, IDC_IMPORTWAVE_PLAY) == playText;
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                // Later ticks then do nothing, and Cancel is not pressed twice while the dialog
                // closes.
                m_state = 2;
            }
            break;
        default:
            break;
        }
    }
    // Cuts each character to one byte, which is enough for plain ASCII paths; the test only asks
    // whether the result is empty.
    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    static inline PanelDriver* s_self = nullptr;
    std::string m_name;
    bool m_playToEnd;
    UINT_PTR m_timer = 0;
    int m_state = 0, m_ticks = 0;
    bool m_busy = false;
};

TEST_F(WaveImportDialog, ThePanelShowsTheSelectedFileAndAPicture)
{
    // The dialog starts in the folder of the sox files, so the driver can type the bare name
    // "long.wav".
    Settings.waveFileDir = File("mono16").substr(0, File("mono16").find_last_of('\\'));
    CEvent left(CEvent::Wave);
    RealRegistry real(this);
    // Ten minutes are far past the driver's wait, so it only starts the play. Cancel then comes
    // while the file is still playing, which the last check of this test needs.
    PanelDriver driver("long.wav", false);
    EXPECT_FALSE(ImportWaveIntoEvent(&left, nullptr, nullptr));
    EXPECT_EQ("PCM", driver.tag);
    EXPECT_EQ("44100 Hz, 8 Bits, Mono", driver.attributes);
    EXPECT_EQ("26460000 Samples (600.00 Seconds)", driver.length);
    EXPECT_TRUE(driver.split);
    EXPECT_EQ("&Play", driver.playText);
    EXPECT_EQ("&Stop", driver.stopText);
    EXPECT_FALSE(driver.shot.empty());
    EXPECT_FALSE(IsWavePreviewPlaying()) << "Cancel ends the preview";
}

// The capture file's samples beyond a small level: the device's opening
// starts the file anew.
long LoudSamples(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    // No capture file counts as silence, so the test fails at its comparison with a count of 0.
    if (!file)
        return 0;
    long loud = 0;
    int16_t buffer[4096];
    size_t got;
    // The count is in samples, not bytes. Channels are not told apart: a stereo capture of a mono
    // file counts each loud sample twice.
    while ((got = std::fread(buffer, sizeof buffer[0], 4096, file)) > 0)
        for (size_t i = 0; i < got; ++i)
            if (buffer[i] > 4000 || buffer[i] < -4000)
                ++loud;
    std::fclose(file);
    return loud;
}

TEST_F(WaveImportDialog, PlayPreviewsTheFileIntoTheSoundCard)
{
    const std::string odd = m_data.Path() + "\\play wave notify.wav";
    ASSERT_TRUE(::CopyFileA(File("mono16").c_str(), odd.c_str(), FALSE));
    Settings.waveFileDir = m_data.Path();
    CEvent left(CEvent::Wave);
    {
        // The inner block ends the preview's use of the real keys before the capture file is read.
        // The driver, made later, is destroyed first.
        RealRegistry real(this);
        PanelDriver driver("play wave notify.wav", true);
        EXPECT_FALSE(ImportWaveIntoEvent(&left, nullptr, nullptr));
        EXPECT_EQ("&Stop", driver.stopText) << "the file opened and plays";
        EXPECT_TRUE(driver.ended) << "the end of the file puts the button back";
    }

    // The sine at -3 dB is loud for about two thirds of its samples; the
    // device may play them as stereo.
    const long loud = LoudSamples("T:\\alsa-out.raw");
    // Half of the file's samples, 23152, is the lower bound. Silence gives 0, and a stereo capture
    // only raises the count.
    EXPECT_GT(loud, 46305 / 2) << "the preview reached the capture file";
    EXPECT_TRUE(s_boxes.empty());
}

} // namespace
