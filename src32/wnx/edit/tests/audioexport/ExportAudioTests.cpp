// File > Utilities > Export Audio: the selected audio (or the song's) mixed
// track by track into a wave file, or into RealAudio through the streaming
// export library's stand-in; the file dialog's choice of kind, and the ways
// it stops with nothing written.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/tests/AudioBoxFixture.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/AudioExport.h"
#include "src32/wnx/edit/audioexport/ExportAudioCommand.h"
#include "src32/wnx/edit/audioexport/GatherAudEvents.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/netcast/NetcastDoubleLog.h"

using namespace WorkTest;

namespace {

// The mix settings of the two audio tracks (the host step's numpy model
// uses the same).
struct TrackMix
{
    int number, volume, pan;
};
const TrackMix kTracks[] = {{2, 100, 20}, {3, 127, 100}};

class ExportAudioTest : public AudioBoxFixture
{
protected:
    void TearDown() override
    {
        m_selection.reset();
        AudioBoxFixture::TearDown();
    }

    // A MIDI track of one note and the two audio tracks, each with one clip
    // at sample 0; the selection holds every track over the ticks given.
    CSeq* Song(CAudEvent* first, CAudEvent* second)
    {
        CSeq* song = NewSong(CSeq::WorkFile);
        song->SetPPQ(480);
        CStream* notes = CStream::Create(CTrack::Create(song, 1), 1, CStream::RecordInTrack);
        notes->InsertAt(0, TestEvents::NoteAt(0, 60));
        CAudEvent* clips[] = {first, second};
        for (int i = 0; i < 2; ++i)
        {
            CTrack* track = CTrack::Create(song, kTracks[i].number);
            track->SetPort(-1);
            track->SetVolume(kTracks[i].volume);
            track->SetPan(kTracks[i].pan);
            AddWave(CStream::Create(track, 1, CStream::RecordInTrack), clips[i], 0);
        }
        return song;
    }
    CTrkEvtSelection* Select(CSeq* song, long fromTick, long thruTick)
    {
        m_selection.reset(new CTrkEvtSelection(song, song->GetTracks()));
        m_selection->SetTickRange(fromTick, thruTick);
        for (int number : {1, 2, 3})
        {
            m_selection->AddTrackToScope(number);
            m_selection->SelectTrack(number, 1);
        }
        return m_selection.get();
    }

    // The song's own tracks mixed by the audio engine over a sample range.
    std::string EngineMix(CSeq* song, long from, long thru)
    {
        CAudTrackDict tracks;
        for (const TrackMix& t : kTracks)
            EXPECT_TRUE(tracks.Add(t.number, TrackOf(song, t.number)->GetAudTrack()));
        const std::string path = m_root / "engine.wav";
        EXPECT_EQ(1, CAudTrack::ExportRiffWave(path.c_str(), &tracks, from, thru)) << std::hex << theAudHR;
        return ReadWholeFile(path);
    }

    std::string File(const char* name) const { return m_root / name; }

    // Answers the "RealAudio Settings" sheet with OK and counts the sheets;
    // a box of the library's own is recorded and closed.
    int m_sheets = 0;
    vlwtest::BoxAnswerer::Chooser SheetOk()
    {
        return [this](HWND, const vlwtest::SeenBox& seen) {
            if (!seen.text.empty())
            {
                s_boxes.push_back("library: " + seen.text);
                return IDOK;
            }
            if (seen.caption != LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION))
                return 0;
            ++m_sheets;
            return IDOK;
        };
    }

    std::unique_ptr<CTrkEvtSelection> m_selection;
};

TEST_F(ExportAudioTest, TheSelectedRangeOfTwoTracksIsTheEnginesMixOfThem)
{
    CSeq* song = Song(RampClip("verse.wav", 0, 6000), RampClip("chorus.wav", -20000, 9000));
    CTrkEvtSelection* selection = Select(song, 10, 100);
    const long from = selection->GetFromSample(), thru = selection->GetThruSample();
    ASSERT_LT(0, from);
    ASSERT_LT(from, thru);
    ASSERT_LT(thru, 6000) << "the range ends inside both clips";
    {
        FileDialogDriver dialogs({File("part.wav")});
        EXPECT_EQ(1, ExportAudio(selection, song));
    }
    EXPECT_EQ(EngineMix(song, from, thru), ReadWholeFile(File("part.wav")));
    EXPECT_TRUE(s_boxes.empty());
    EXPECT_EQ(2, TrackOf(song, 2)->GetAudTrack()->GetLength() + TrackOf(song, 3)->GetAudTrack()->GetLength())
        << "the song's own tracks are untouched";
}

TEST_F(ExportAudioTest, RaTypedInCapitalsUnderTheWaveFilterGivesTheEncodersFile)
{
    NetcastDoubleLog library;
    CSeq* song = Song(RampClip("verse.wav", 0, 3000), RampClip("chorus.wav", -20000, 5000));
    CTrkEvtSelection* selection = Select(song, 0, 100);
    const std::string mix = EngineMix(song, selection->GetFromSample(), selection->GetThruSample());
    vlwtest::BoxAnswerer sheet(SheetOk());
    {
        FileDialogDriver dialogs({File("SONG.RA")});
        EXPECT_EQ(1, ExportAudio(selection, song));
    }
    EXPECT_EQ(1, m_sheets);
    // The stand-in copies the wave file it was given: the selection's mix.
    EXPECT_EQ(mix, ReadWholeFile(File("SONG.RA")));
    const auto lines = library.Lines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(File("SONG.RA"), NetcastDoubleLog::Field(lines[1], "out"));
    EXPECT_FALSE(PathExists(NetcastDoubleLog::Field(lines[1], "in"))) << "the temporary wave file is deleted";
    EXPECT_FALSE(PathExists(File("SONG.RA.wav")));
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(ExportAudioTest, KindFollowsTheFilterUnlessTheNameEndsInRa)
{
    struct Case
    {
        const char* name;
        int filter;
        AudioExportKind kind;
    } cases[] = {
        {"C:\\a\\take.wav", 1, AudioExportWave},       {"C:\\a\\take.RA", 1, AudioExportRealAudio},
        {"C:\\a\\take.ra", 2, AudioExportRealAudio},   {"C:\\a\\take.wav", 2, AudioExportRealAudio},
        {"C:\\a.ra\\take", 1, AudioExportWave},        {"C:\\a\\take.rax", 1, AudioExportWave},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, AudioExportKindOf(c.name, c.filter)) << c.name << " under filter " << c.filter;
}

// What stops an export with nothing written: a missing encoder library
// (1984), a song without audio (1531), Cancel in the file dialog.
TEST_F(ExportAudioTest, StopsWithNothingWritten)
{
    const std::string missing = LoadProgramString(IDS_NETCAST_MISSING);
    const std::string noAudio = LoadProgramString(IDS_NO_AUDIO_SELECTED);
    struct Case
    {
        const char* what;
        bool withAudio;
        const char* typed; // "" presses Cancel
        bool libraryMissing;
        const std::string* box;
        int result;
    } cases[] = {
        {"missing encoder library", true, "out.ra", true, &missing, 0},
        {"no audio in the song", false, "out.wav", false, &noAudio, 0},
        {"Cancel in the file dialog", true, "", false, nullptr, 1},
    };
    for (const Case& c : cases)
    {
        NetcastDoubleLog library;
        if (c.libraryMissing)
            NetcastEncoder::UseLibrary(File("no-such-netcaster.dll").c_str());
        const std::string tag = std::to_string(&c - cases);
        CSeq* song = c.withAudio ? Song(RampClip("a" + tag + ".wav", 0, 3000), RampClip("b" + tag + ".wav", 0, 3000))
                                 : NewSong();
        s_boxes.clear();
        {
            FileDialogDriver dialogs({c.typed[0] ? File(c.typed) : std::string()});
            EXPECT_EQ(c.result, ExportAudio(nullptr, song)) << c.what;
        }
        if (c.box)
            EXPECT_EQ(std::vector<std::string>{*c.box}, s_boxes) << c.what;
        else
            EXPECT_TRUE(s_boxes.empty()) << c.what;
        EXPECT_FALSE(c.typed[0] && PathExists(File(c.typed))) << c.what;
        EXPECT_TRUE(library.Lines().empty()) << c.what;
    }
}

// The whole song when the selection holds no audio: every audio track over
// its full length.
TEST_F(ExportAudioTest, WithoutSelectedAudioTheWholeSongIsExported)
{
    CSeq* song = Song(RampClip("verse.wav", 0, 3000), RampClip("chorus.wav", -20000, 5000));
    CTrkEvtSelection* selection = Select(song, 0, 100);
    selection->SelectTrack(2, 0);
    selection->SelectTrack(3, 0);
    {
        FileDialogDriver dialogs({File("all.wav")});
        EXPECT_EQ(1, ExportAudio(selection, song));
    }
    EXPECT_EQ(EngineMix(song, 0, 5000), ReadWholeFile(File("all.wav")));
    EXPECT_TRUE(s_boxes.empty());
}

// The host step export-audio-sox.sh: two sox-made waves on two tracks at
// their volumes and pans, exported; numpy compares the file with its own
// model of the mix (elsewhere this skips).
TEST_F(ExportAudioTest, SoxWavesForTheHostStep)
{
    const char* folder = std::getenv("VLW_EDIT_EXPORT_SOX");
    if (!folder || !*folder)
        GTEST_SKIP() << "VLW_EDIT_EXPORT_SOX is not set: the ctest step edit.export_sox runs this test";
    const std::string sox = folder;
    auto clip = [&](const char* name) {
        const std::string copy = File(name);
        EXPECT_TRUE(::CopyFileA((sox + "\\" + name).c_str(), copy.c_str(), FALSE));
        CAudEvent* made = NewClip();
        CRegion region;
        EXPECT_EQ(1, region.Init(copy.c_str()));
        EXPECT_EQ(1, CAudEventImp::AllocImp(made->GetImpRef()));
        EXPECT_EQ(1, made->GetImp()->PasteRegion(region, 0));
        return made;
    };
    CSeq* song = Song(clip("low.wav"), clip("high.wav"));
    CTrkEvtSelection* selection = Select(song, 0, 1919);
    // The host step runs without a display: the export's own steps after
    // its file dialog.
    CGatherAudEvents gatherer;
    long from = 0, thru = 0;
    ASSERT_EQ(SelectedAudioGathered, GatherSelectedAudio(selection, &gatherer, &from, &thru));
    ASSERT_EQ(1, WriteAudioExport((sox + "\\mix.wav").c_str(), AudioExportWave, gatherer.GetTracks(), from, thru));
    std::ofstream(sox + "\\range.txt") << selection->GetFromSample() << " " << selection->GetThruSample() << "\n";
    EXPECT_TRUE(s_boxes.empty());
}

} // namespace
