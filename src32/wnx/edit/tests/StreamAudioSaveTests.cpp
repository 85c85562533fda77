// Save As "RealMedia Metafile (RTSL)": the MIDI file, the RealAudio file
// that the streaming-export library (here its stand-in) makes from the
// song's mixed audio, and the metafile naming both; the questions and the
// ways the user or a missing library stop it with nothing written.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/tests/AudioBoxFixture.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/StreamAudioSave.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "src32/wnx/shell/tests/SmallDiskFiles.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/netcast/NetcastDoubleLog.h"

using namespace WorkTest;

namespace {

// The metafile's text (a text file: lines end in CR LF) for a title and
// its media files.
std::string Metafile(const std::string& title, std::initializer_list<const char*> media)
{
    // Each media file gets its own line, in the order given. The tests pass bare names without a
    // folder, since the metafile is expected to name its files that way.
    std::string text = "<RTSL>\r\n<HEAD>\r\n    <TITLE>" + title + "</TITLE>\r\n</HEAD>\r\n<GROUP>\r\n";
    for (const char* file : media)
        text += std::string("    <TRACK SRC=\"file:") + file + "\">\r\n";
    return text + "</GROUP>\r\n</RTSL>\r\n";
}

// Songs are built in memory and files are written under m_root. Two kinds of box turn up: messages
// and questions, which are collected in s_boxes and answered with s_answer, and the settings
// sheet, which a BoxAnswerer handles with SheetAnswer.
class StreamAudioSave : public AudioBoxFixture
{
protected:
    void SetUp() override
    {
        AudioBoxFixture::SetUp();
        // With No as the default, a question about replacing a file is refused unless the test
        // asks for Yes itself.
        s_answer = IDNO;
    }

    // A song with a MIDI track of two notes and, when asked, two audio
    // tracks of ramp clips.
    CSeq* Song(bool withAudio)
    {
        CSeq* song = NewSong(CSeq::WorkFile);
        CStream* notes = CStream::Create(CTrack::Create(song, 1), 1, CStream::RecordInTrack);
        notes->InsertAt(0, TestEvents::NoteAt(0, 60));
        notes->InsertAt(1, TestEvents::NoteAt(480, 64));
        if (withAudio)
        {
            AudioTrack(song, 2, RampClip("verse.wav", 0, 3000), 0);
            // ReferenceMix looks up tracks 2 and 3 by number, so these numbers must change
            // together with the list there.
            AudioTrack(song, 3, RampClip("chorus.wav", -20000, 5000), 960);
        }
        return song;
    }
    static void AudioTrack(CSeq* song, int number, CAudEvent* clip, long time)
    {
        CTrack* track = CTrack::Create(song, number);
        track->SetPort(-1);
        AddWave(CStream::Create(track, 1, CStream::RecordInTrack), clip, time);
    }

    // The song's audio tracks mixed by the audio engine into a wave file.
    std::string ReferenceMix(CSeq* song)
    {
        // The same engine mixes the same tracks outside the save, which gives the bytes the save
        // must produce. The result stays behind as reference.wav in the test's folder, which
        // matters to a test that lists that folder.
        CAudTrackDict tracks;
        for (int number : {2, 3})
            EXPECT_TRUE(tracks.Add(number, TrackOf(song, number)->GetAudTrack()));
        const std::string path = m_root / "reference.wav";
        EXPECT_EQ(1, CAudTrack::ExportRiffWave(path.c_str(), &tracks, 0, -1)) << std::hex << theAudHR;
        return ReadWholeFile(path);
    }

    // The string is returned by value, so the c_str() of a call holds until the end of the full
    // expression: long enough for an argument, too short to be stored.
    std::string File(const char* name) const { return m_root / name; }

    // Answers the "RealAudio Settings" sheet with id and counts the sheets.
    int m_sheets = 0;
    // The returned function refers to the fixture and raises m_sheets on it, so the answerer using
    // it must not outlive the test. A test that runs several saves sets the count back to 0
    // itself.
    vlwtest::BoxAnswerer::Chooser SheetAnswer(int id)
    {
        return [this, id](HWND, const vlwtest::SeenBox& seen) {
            // A box of the library's own is recorded and closed, so that a
            // failure there fails the test instead of waiting.
            if (!seen.text.empty())
            {
                s_boxes.push_back("library: " + seen.text);
                return IDOK;
            }
            // The sheet is recognised by its caption alone, once boxes with a text have been dealt
            // with above.
            if (seen.caption != LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION))
                return 0;
            ++m_sheets;
            return id;
        };
    }
};

TEST_F(StreamAudioSave, ASongWithoutAudioGivesAFormat1MidiFileAndAMetafileWithOneTrack)
{
    NetcastDoubleLog library;
    CSeq* song = Song(false);
    vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));

    ASSERT_EQ(1, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                         File("tune.ra").c_str()));

    const std::string midi = ReadWholeFile(File("tune.mid"));
    // A MIDI file opens with 14 bytes of header: the four letters, a length of four bytes, and six
    // bytes of data whose first two hold the format.
    ASSERT_GE(midi.size(), 14u);
    EXPECT_EQ("MThd", midi.substr(0, 4));
    // The length is given explicitly because the string begins with a zero byte, which would
    // otherwise end it at once.
    EXPECT_EQ(std::string("\0\1", 2), midi.substr(8, 2)) << "format 1";
    EXPECT_EQ(Metafile("tune", {"tune.mid"}), ReadWholeFile(File("tune.rts")));
    EXPECT_FALSE(PathExists(File("tune.ra")));
    EXPECT_EQ(0, m_sheets) << "no audio: no RealAudio settings";
    EXPECT_TRUE(library.Lines().empty());
    EXPECT_TRUE(s_boxes.empty());
    EXPECT_EQ(CSeq::WorkFile, song->GetFileType()) << "File Save still writes a work file";
}

TEST_F(StreamAudioSave, ASongWithAudioGivesItsMixEncodedFromATemporaryWaveFileAndTwoTracks)
{
    NetcastDoubleLog library;
    CSeq* song = Song(true);
    const std::string mix = ReferenceMix(song);
    // A mix must at least hold the 3000 frames of the first clip after the 44 header bytes, at 4
    // bytes a frame. The product with 0 adds nothing, so the bound is 44 + 4 * 3000 = 12044.
    ASSERT_GT(mix.size(), 44u + 4u * (960 * 0 + 3000));
    vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));

    ASSERT_EQ(1, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                         File("tune.ra").c_str()));

    EXPECT_EQ(1, m_sheets);
    // The stand-in copies the wave file it was given: the song's mix.
    EXPECT_EQ(mix, ReadWholeFile(File("tune.ra")));
    const auto lines = library.Lines();
    // One save makes three entries in this order: the start, the encoding with its fields, and the
    // end.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("DoInit none", lines[0]);
    EXPECT_EQ("5", NetcastDoubleLog::Field(lines[1], "slot")) << "28.8 Stereo";
    EXPECT_EQ(File("tune.ra"), NetcastDoubleLog::Field(lines[1], "out"));
    // The test cannot know the name of the temporary wave file beforehand, so it takes the name
    // from the log and then checks that the file has gone.
    const std::string wave = NetcastDoubleLog::Field(lines[1], "in");
    EXPECT_NE(std::string::npos, wave.find("WAV")) << wave;
    EXPECT_FALSE(PathExists(wave)) << "the temporary wave file is deleted";
    EXPECT_EQ("DoEnd", lines[2]);
    EXPECT_EQ("MThd", ReadWholeFile(File("tune.mid")).substr(0, 4));
    EXPECT_EQ(Metafile("tune", {"tune.mid", "tune.ra"}), ReadWholeFile(File("tune.rts")));
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(StreamAudioSave, ASaveOverEarlierFilesReplacesThemAndLeavesNothingBeside)
{
    NetcastDoubleLog library;
    CSeq* song = Song(true);
    for (const char* name : {"tune.rts", "tune.mid", "tune.ra"})
        std::ofstream(File(name), std::ios::binary) << "earlier";
    // The listing is taken once the three earlier files exist. Equal listings afterwards therefore
    // mean that the save replaced them and left no temporary or backup file.
    const std::set<std::string> before = FolderFileNames(m_root.Path());
    vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));
    ASSERT_EQ(1, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                         File("tune.ra").c_str()));
    EXPECT_EQ(ReferenceMix(song), ReadWholeFile(File("tune.ra")));
    EXPECT_EQ("MThd", ReadWholeFile(File("tune.mid")).substr(0, 4));
    EXPECT_EQ(Metafile("tune", {"tune.mid", "tune.ra"}), ReadWholeFile(File("tune.rts")));
    std::set<std::string> after = FolderFileNames(m_root.Path());
    // ReferenceMix wrote this file into the same folder after the first listing, so it does not
    // count as a leftover of the save.
    after.erase("reference.wav");
    EXPECT_EQ(before, after);
    EXPECT_TRUE(s_boxes.empty());
}

// Through the real streaming-export library: the RealAudio file holds the
// song's mix, its texts and its frame count.
TEST_F(StreamAudioSave, TheStreamingExportLibraryEncodesTheSongsMix)
{
    CSeq* song = Song(true);
    // Called for the file it leaves, which the next line reads back as samples.
    ReferenceMix(song);
    const PictureTestFile mix = PictureTestReadFile(File("reference.wav"));
    ASSERT_EQ(2u, mix.channels);
    vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));

    ASSERT_EQ(1, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                         File("tune.ra").c_str()));

    EXPECT_EQ(1, m_sheets);
    const std::string ra = ReadWholeFile(File("tune.ra"));
    // The last header field read below is four bytes at offset 72, so the file must be longer than
    // 76 bytes before the copies are made.
    ASSERT_GT(ra.size(), 76u);
    EXPECT_EQ("VLWCAST1", ra.substr(0, 8));
    uint32_t headerSize = 0, frames = 0, rate = 0;
    uint16_t channels = 0;
    // The fields are copied out because the string's bytes need not be aligned for wider integers.
    // The order of the bytes is that of the machine, little-endian on Windows.
    std::memcpy(&headerSize, &ra[8], 4);
    std::memcpy(&rate, &ra[64], 4);
    std::memcpy(&channels, &ra[68], 2);
    std::memcpy(&frames, &ra[72], 4);
    EXPECT_EQ(44100u, rate);
    EXPECT_EQ(2u, channels) << "28.8 Stereo";
    // The samples of both channels lie in one row, so two samples make one frame.
    EXPECT_EQ(mix.data.size() / 2, frames);
    // This has to be an ASSERT: the copy below takes everything after the header, and only this
    // size makes it fit the vector exactly.
    ASSERT_EQ(headerSize + mix.data.size() * 2, ra.size());
    std::vector<int16_t> samples(mix.data.size());
    std::memcpy(samples.data(), &ra[headerSize], ra.size() - headerSize);
    EXPECT_EQ(mix.data, samples);
    EXPECT_EQ(Metafile("tune", {"tune.mid", "tune.ra"}), ReadWholeFile(File("tune.rts")));
    EXPECT_TRUE(s_boxes.empty());
}

// The two ways to stop before anything is written: Cancel in the settings
// sheet and a missing library. Earlier files stay as they were.
struct StopCase
{
    const char* name;
    int sheetAnswer;
    bool libraryMissing;
    const char* box; // the message shown, or null
    // The number of settings sheets expected: a missing library is noticed before the sheet opens,
    // so that case expects 0 and its sheetAnswer is never used.
    int sheets;
};

TEST_F(StreamAudioSave, CancelInTheSettingsOrAMissingLibraryWritesNothing)
{
    // The table keeps only a pointer into this string, so the string has to live as long as the
    // cases do.
    const std::string missing = LoadProgramString(IDS_NETCAST_MISSING);
    const StopCase cases[] = {
        {"Cancel in the settings", IDCANCEL, false, nullptr, 1},
        {"missing library", IDOK, true, missing.c_str(), 0},
    };
    CSeq* song = Song(true);
    for (const StopCase& c : cases)
    {
        NetcastDoubleLog library;
        if (c.libraryMissing)
            NetcastEncoder::UseLibrary(File("no-such-netcaster.dll").c_str());
        // Only the audio file exists beforehand. It must survive both cases, while the MIDI file
        // and the metafile must not appear at all.
        std::ofstream(File("tune.ra"), std::ios::binary) << "earlier";
        s_boxes.clear();
        m_sheets = 0;
        {
            vlwtest::BoxAnswerer sheet(SheetAnswer(c.sheetAnswer));
            EXPECT_EQ(0, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                                 File("tune.ra").c_str()))
                << c.name;
        }
        EXPECT_EQ(c.sheets, m_sheets) << c.name;
        EXPECT_FALSE(PathExists(File("tune.mid"))) << c.name;
        EXPECT_FALSE(PathExists(File("tune.rts"))) << c.name;
        EXPECT_EQ("earlier", ReadWholeFile(File("tune.ra"))) << c.name;
        // An empty log shows that encoding was not even started, as a start would have left a
        // DoInit entry.
        EXPECT_TRUE(library.Lines().empty()) << c.name;
        if (c.box)
            EXPECT_EQ(std::vector<std::string>{c.box}, s_boxes) << c.name;
        else
            EXPECT_TRUE(s_boxes.empty()) << c.name;
    }
}

TEST_F(StreamAudioSave, StoppingTheEncodingLeavesNoRealAudioFileAndNoMetafile)
{
    NetcastDoubleLog library;
    NetcastDoubleLog::CancelDuringEncode(1);
    CSeq* song = Song(true);
    vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));

    EXPECT_EQ(0, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                         File("tune.ra").c_str()));

    const auto lines = library.Lines();
    // An abort does not replace the normal end: the start and the encoding are followed by DoAbort
    // and then still by DoEnd.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("DoAbort", lines[2]);
    EXPECT_EQ("DoEnd", lines[3]);
    EXPECT_FALSE(PathExists(File("tune.ra"))) << "the partial output is removed";
    EXPECT_FALSE(PathExists(File("tune.rts")));
    EXPECT_TRUE(s_boxes.empty()) << "the user's own stop needs no message";
}

TEST_F(StreamAudioSave, AFailedEncodeFailsTheSaveAndKeepsTheEarlierFiles)
{
    // The encoder writes no file but answers TRUE, or answers FALSE: the
    // earlier metafile, MIDI file and audio file stay as they were, so the
    // metafile still names files that are there.
    CSeq* song = Song(true);
    // In the first round the encoder reports success without having made a file, so its answer
    // alone cannot decide whether the save worked. Both rounds must end with the same message.
    for (bool answered : {true, false})
    {
        NetcastDoubleLog library;
        NetcastDoubleLog::FailEncode(1, answered);
        // The earlier metafile has the same text that a successful save would write, and the MIDI
        // and audio files have contents of their own, so a replaced file among those two shows.
        const std::string metafile = Metafile("tune", {"tune.mid", "tune.ra"});
        std::ofstream(File("tune.rts"), std::ios::binary) << metafile;
        std::ofstream(File("tune.mid"), std::ios::binary) << "earlier MIDI";
        std::ofstream(File("tune.ra"), std::ios::binary) << "earlier";
        s_boxes.clear();
        {
            vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));
            EXPECT_EQ(0, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File("tune.mid").c_str(),
                                                 File("tune.ra").c_str()))
                << answered;
        }
        EXPECT_EQ(std::vector<std::string>{LoadProgramString(IDS_AUDIO_EXPORT_FAILED)}, s_boxes) << answered;
        EXPECT_EQ("earlier", ReadWholeFile(File("tune.ra"))) << answered;
        EXPECT_EQ("earlier MIDI", ReadWholeFile(File("tune.mid"))) << answered;
        EXPECT_EQ(metafile, ReadWholeFile(File("tune.rts"))) << answered;
    }
}

TEST_F(StreamAudioSave, AMidiFileOrMetafileThatCannotBeWrittenIsReported)
{
    const std::string cannotWrite = LoadProgramString(IDS_EDIT_CANNOT_WRITE_FILE);
    const std::string cannotOpen = LoadProgramString(IDS_CANNOT_OPEN_FILE);
    struct Case
    {
        const char* name;
        const char* midi;
        bool metafileIsAFolder;
        // A reference to one of the two strings above, which therefore have to be declared before
        // the table.
        const std::string& why;
        const char* notSaved; // the file the box names
    } cases[] = {{"MIDI file in a missing folder", "missing\\tune.mid", false, cannotWrite, "missing\\tune.mid"},
                 {"a folder where the metafile goes", "tune.mid", true, cannotOpen, "tune.rts"}};
    // Without audio no settings sheet opens, so this test needs no BoxAnswerer.
    CSeq* song = Song(false);
    for (const Case& c : cases)
    {
        s_boxes.clear();
        if (c.metafileIsAFolder)
        {
            // A folder with the metafile's name makes opening that file for writing fail, although
            // the MIDI path is fine.
            ASSERT_TRUE(::CreateDirectoryA(File("tune.rts").c_str(), nullptr));
        }
        EXPECT_EQ(0, SaveSongWithStreamAudio(song, File("tune.rts").c_str(), File(c.midi).c_str(),
                                             File("tune.ra").c_str()))
            << c.name;
        char notSaved[MAX_PATH + 256] = "";
        // The expected text is built from the program's own message, with the full path of the
        // file put in, so a change of wording does not break the test.
        std::snprintf(notSaved, sizeof notSaved, LoadProgramString(IDS_SAVE_NOT_SAVED).c_str(),
                      File(c.notSaved).c_str());
        EXPECT_EQ(std::vector<std::string>{c.why + "\n\n" + notSaved}, s_boxes) << c.name;
        // In the second case the path exists because it is the folder made above, not a metafile.
        // The folder is removed at the end of each round.
        EXPECT_EQ(c.metafileIsAFolder, PathExists(File("tune.rts"))) << c.name << ": no metafile written";
        ::RemoveDirectoryA(File("tune.rts").c_str());
    }
}

// Save As through the file dialog, the name typed with ".rts".
class StreamSaveAs : public StreamAudioSave
{
protected:
    void SetUp() override
    {
        StreamAudioSave::SetUp();
        // The dialog is given a bare file name, so the last folder decides where it leads; this
        // points it at the test's own folder.
        SetLastFolder(m_root.Path().c_str());
    }
    void TearDown() override
    {
        // These are program-wide values. They are cleared before the base class tears down, so
        // that no later test starts with this test's song, name or change count.
        CTransport::SetPlaySeq(nullptr);
        CurrentSeq = nullptr;
        ChangeCounter = 0;
        SetSongFileName(nullptr);
        StreamAudioSave::TearDown();
    }
    // The song current under the name orig.wrk with unsaved changes.
    CSeq* CurrentSong(bool withAudio) { return MakeCurrent(Song(withAudio)); }
    // Kept apart from CurrentSong so that a loop can make the same song current again without
    // building a new one.
    CSeq* MakeCurrent(CSeq* song)
    {
        CurrentSeq = song;
        SetSongFileName(File("orig.wrk").c_str());
        // Any count other than 0 would do; a test that later finds 3 again knows the save neither
        // cleared nor raised it.
        ChangeCounter = 3;
        return song;
    }
};

TEST_F(StreamSaveAs, TheMetafileTypeWritesTheThreeFilesAndTheSongKeepsItsNameAndChanges)
{
    NetcastDoubleLog library;
    CSeq* song = CurrentSong(true);
    vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));
    {
        FileDialogDriver dialogs({"tune.rts"});
        EXPECT_TRUE(SaveSongFileAs(true, nullptr));
    }
    EXPECT_EQ(1, m_sheets);
    // Only the metafile's name was typed. The other two names follow from it: tune.rts leads to
    // tune.mid and tune.ra.
    EXPECT_EQ("MThd", ReadWholeFile(File("tune.mid")).substr(0, 4));
    EXPECT_EQ(ReferenceMix(song), ReadWholeFile(File("tune.ra")));
    EXPECT_EQ(Metafile("tune", {"tune.mid", "tune.ra"}), ReadWholeFile(File("tune.rts")));
    // Writing these files is an export: the song stays orig.wrk, a work file with unsaved changes.
    EXPECT_STREQ(File("orig.wrk").c_str(), GetSongFileName(SongFullPath));
    EXPECT_EQ(3u, ChangeCounter);
    EXPECT_EQ(CSeq::WorkFile, song->GetFileType());
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(StreamSaveAs, AnExistingMidiOrRealAudioFileIsReplacedOnlyOnYes)
{
    struct Case
    {
        const char* existing;
        int answer;
        bool saved;
    } cases[] = {{"tune.mid", IDNO, false}, {"tune.ra", IDNO, false}, {"tune.mid", IDYES, true}};
    CSeq* song = Song(true);
    for (const Case& c : cases)
    {
        NetcastDoubleLog library;
        // The end of each round clears the current song, so it has to be set again here.
        MakeCurrent(song);
        // Files left by the round before would raise questions of their own, so each round starts
        // with just the one file that its case names.
        for (const char* name : {"tune.mid", "tune.ra", "tune.rts"})
            ::DeleteFileA(File(name).c_str());
        std::ofstream(File(c.existing), std::ios::binary) << "earlier";
        s_boxes.clear();
        s_answer = c.answer;
        m_sheets = 0;
        {
            vlwtest::BoxAnswerer sheet(SheetAnswer(IDOK));
            FileDialogDriver dialogs({"tune.rts"});
            EXPECT_EQ(c.saved, SaveSongFileAs(true, nullptr)) << c.existing;
        }
        // One question for the one file that exists; the two names that are free are not asked
        // about.
        ASSERT_EQ(1u, s_boxes.size()) << c.existing;
        EXPECT_EQ(File(c.existing) + LoadProgramString(IDS_REPLACE_FILE), s_boxes[0]);
        EXPECT_EQ(c.saved, PathExists(File("tune.rts"))) << c.existing;
        if (!c.saved)
        {
            // The question comes before the settings, so a No ends the save without the sheet
            // being shown.
            EXPECT_EQ(0, m_sheets) << c.existing;
            EXPECT_EQ("earlier", ReadWholeFile(File(c.existing))) << c.existing;
            for (const char* other : {"tune.mid", "tune.ra"})
            {
                // The file in question keeps its old contents, and the other one must not have
                // been created by a save that was turned down.
                if (std::string(other) != c.existing)
                {
                    EXPECT_FALSE(PathExists(File(other))) << c.existing << ": " << other;
                }
            }
        }
        CTransport::SetPlaySeq(nullptr);
        CurrentSeq = nullptr;
    }
}

} // namespace
