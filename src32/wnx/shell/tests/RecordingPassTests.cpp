// Recording passes on the real engine: notes played into the port driver's
// input port "VLW Test In 1" land in takes; the song is dumped before and
// after, the undo steps are named and each Undo restores the dump. Every
// wait is for a condition (a note in the take, the song position), with a
// limit that only ends a failing test. Each case's result is also written
// as a MIDI file for the host-side check (midicsv).
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/RecordingResultFile.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

// The track the pass records into. It stands outside the fixture because the function put into
// CurrentTrackNumber is a plain function pointer, and a lambda that captured the fixture could not
// become one.
int s_recordTrack = 1;

// Each case sets the start position and the replace or auto-punch globals, starts with
// RecordCommand, feeds notes with Play and ends the pass before it looks at the tracks. Those
// globals outlive a case, so they are reset both before and after it.
class RecordingPass : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        ClearUndoHistory();
        ResetTakeCounter();
        g_bReplaceMode = 0;
        ResetAutoPunch();
        s_recordTrack = 1;
        m_oldCurrent = CurrentTrackNumber;
        CurrentTrackNumber = [] { return s_recordTrack; };
        // Play sends its notes through this handle; CALLBACK_NULL means that the handle itself
        // reports nothing back to the test.
        ASSERT_EQ(MMSYSERR_NOERROR, midiInOpen(&m_inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL));
    }
    void TearDown() override
    {
        // A case that stopped at a failed ASSERT may still be recording, so the pass ends before
        // the port, the hook and the undo history are taken away.
        StopPlayback();
        if (m_inject)
            midiInClose(m_inject);
        CurrentTrackNumber = m_oldCurrent;
        g_bReplaceMode = 0;
        ResetAutoPunch();
        ClearUndoHistory();
        TransportFixture::TearDown();
    }

    // The tick where a measure begins, counted from 1 with four quarters each: Measure(1) is 0 and
    // Measure(5) is 16 quarters.
    long Measure(int oneBased) const { return (oneBased - 1) * 4L * m_song->GetPPQ(); }

    // A note played into the input port, seen in the current take.
    void Play(int key, int chan = 0)
    {
        // There is a current take only during a pass, so Play comes after RecordCommand.
        CStream* take = nullptr;
        ASSERT_TRUE(CTransport::GetCurrentRecordStream(&take));
        const int before = take->GetLength();
        // Packed short messages: status in the low byte, then key, then velocity. Key 80 on
        // channel 0 gives 0x645090 for the note-on. chan counts from 0, so 9 is MIDI channel 10.
        EXPECT_EQ(MMSYSERR_NOERROR, midiInMessage(m_inject, vlwmidi::kInjectShort, 0x90u | chan | (key << 8) | (100u << 16), 0));
        EXPECT_EQ(MMSYSERR_NOERROR, midiInMessage(m_inject, vlwmidi::kInjectShort, 0x80u | chan | (key << 8), 0));
        // The length must grow in the same take that was measured before; if another take became
        // current meanwhile, its events would not count for this note.
        ASSERT_TRUE(IdleUntil([&] {
            CStream* now = nullptr;
            return CTransport::GetCurrentRecordStream(&now) && now == take && take->GetLength() > before;
        }));
    }
    void WaitForPosition(long tick)
    {
        ASSERT_TRUE(IdleUntil([&] { return CTransport::GetPosition() >= tick; }));
    }
    std::vector<std::string> UndoNames()
    {
        // Oldest step first: what the start of a pass adds comes before the "Recording" of its
        // end.
        std::vector<std::string> names;
        for (int i = 0; i < GetUndoActionCount(); ++i)
            names.push_back(GetUndoActionAt(i)->GetName());
        return names;
    }
    // The keys of the notes of track's streams, stream by stream.
    std::vector<int> Keys(int track)
    {
        // The keys are unsorted, and a track that does not exist gives an empty list, just like
        // one without notes.
        std::vector<int> keys;
        CTrack* t = LookupTrack(track, m_song);
        for (int s = 0; t && s < t->GetStreams()->GetCount(); ++s)
            for (int i = 0; i < t->GetStreams()->GetAt(s)->GetLength(); ++i)
                if (t->GetStreams()->GetAt(s)->GetAt(i).GetType() == CEvent::Note)
                    keys.push_back(t->GetStreams()->GetAt(s)->GetAt(i).GetKey());
        return keys;
    }
    bool HasTake(int track)
    {
        CTrack* t = LookupTrack(track, m_song);
        // rfind from position 0 matches only a name that begins with "Take ", whatever number
        // follows.
        for (int s = 0; t && s < t->GetStreams()->GetCount(); ++s)
            if (std::string(t->GetStreams()->GetAt(s)->GetName()).rfind("Take ", 0) == 0)
                return true;
        return false;
    }
    CStream* StreamNamed(int track, const char* name)
    {
        CTrack* t = LookupTrack(track, m_song);
        for (int s = 0; t && s < t->GetStreams()->GetCount(); ++s)
            if (std::string(t->GetStreams()->GetAt(s)->GetName()) == name)
                return t->GetStreams()->GetAt(s);
        return nullptr;
    }
    // One note per measure 1 to 12 on track, keys 60 to 71.
    void TwelveMeasures(int track, int port = 0)
    {
        // Key and measure differ by 59 (measure 5 has key 64), so the keys that are left tell
        // which measures were wiped.
        std::vector<CEvent> notes;
        for (int m = 1; m <= 12; ++m)
            notes.push_back(TestNote(Measure(m), 59 + m));
        AddTrack(track, port, notes);
    }

    HMIDIIN m_inject = nullptr;
    int (*m_oldCurrent)() = nullptr;
};

TEST_F(RecordingPass, SoundOnSoundAddsANamedTakeAsOneRecordingStep)
{
    TwelveMeasures(1);
    const std::string before = DumpSong(m_song);
    RecordCommand();
    ASSERT_EQ(1, g_bRecording);
    ASSERT_EQ(1, g_bPlaying);
    Play(80);
    Play(81);
    StopPlayback();

    EXPECT_EQ(0, g_bRecording);
    CStream* take = StreamNamed(1, "Take 1");
    ASSERT_NE(nullptr, take);
    EXPECT_EQ(2, take->GetLength());
    std::vector<int> keys = Keys(1);
    // Twelve notes from before and the two just played.
    EXPECT_EQ(14u, keys.size()) << "nothing replaced";
    EXPECT_EQ((std::vector<std::string>{"Recording"}), UndoNames());

    SaveRecordingResult(m_song);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(m_song));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_NE(nullptr, StreamNamed(1, "Take 1"));
}

TEST_F(RecordingPass, OverwriteFromMeasureFiveToNineWipesThoseNotesUnheard)
{
    TwelveMeasures(1);
    CSeqOutputProps props = *m_song->GetOutputProps();
    props.m_bZeroCtrlsOnStop = 0;
    m_song->SetOutputProps(props);
    g_bReplaceMode = 1;
    // Dumped after the output properties are changed, so that the comparison at the end covers
    // only what the pass did.
    const std::string before = DumpSong(m_song);
    m_song->SetNow(Measure(5));
    RecordCommand();
    ASSERT_EQ(1, g_bRecording);
    EXPECT_EQ(1, LookupTrack(1, m_song)->GetIsMute()) << "what is replaced is not heard";
    Play(90);
    // One quarter into measure 9: its note (key 68) has been passed, while key 69 in measure 10 is
    // still ahead and must stay.
    WaitForPosition(Measure(9) + m_song->GetPPQ());
    RecordCommand(); // punch out: playback goes on
    EXPECT_EQ(0, g_bRecording);
    EXPECT_EQ(1, g_bPlaying);
    EXPECT_EQ(0, LookupTrack(1, m_song)->GetIsMute());
    StopPlayback();

    // Measures 5 to 9 (keys 64 to 68) are gone, the take is there.
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 69, 70, 71}), [&] {
        // The played key 90 is taken out and the rest sorted, so the check does not depend on the
        // order of the streams.
        std::vector<int> keys = Keys(1);
        keys.erase(std::remove(keys.begin(), keys.end(), 90), keys.end());
        std::sort(keys.begin(), keys.end());
        return keys;
    }());
    ASSERT_NE(nullptr, StreamNamed(1, "Take 1"));
    EXPECT_EQ((std::vector<std::string>{"Overwrite", "Recording"}), UndoNames());
    for (const auto& played : Shorts(*m_first))
        for (int key = 64; key <= 68; ++key)
            EXPECT_NE(NoteOnMessage(key), played.message) << "replaced note " << key << " was heard";

    SaveRecordingResult(m_song);
    // Undo goes backwards: the take goes first, then the wiped notes return.
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(m_song));
}

TEST_F(RecordingPass, ATrackChangeDuringAnOverwriteWipesEachTrackOverItsOwnTime)
{
    TwelveMeasures(1);
    TwelveMeasures(2, 1);
    g_bReplaceMode = 1;
    const std::string before = DumpSong(m_song);
    m_song->SetNow(Measure(2));
    RecordCommand();
    // The change falls after the note that opens measure 4, so track 1 loses key 63 and track 2
    // keeps its own.
    WaitForPosition(Measure(4) + m_song->GetPPQ());
    s_recordTrack = 2;
    // The variable alone changes only what CurrentTrackNumber answers; this call moves the running
    // pass to the other track.
    SetRecordTrack(2);
    EXPECT_EQ(0, LookupTrack(1, m_song)->GetIsMute());
    EXPECT_EQ(1, LookupTrack(2, m_song)->GetIsMute());
    Play(91);
    WaitForPosition(Measure(6) + m_song->GetPPQ());
    StopPlayback();

    auto sorted = [&](int track) {
        std::vector<int> keys = Keys(track);
        keys.erase(std::remove(keys.begin(), keys.end(), 91), keys.end());
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // Track 1 over measures 2 to 4, track 2 over measures 5 and 6.
    EXPECT_EQ((std::vector<int>{60, 64, 65, 66, 67, 68, 69, 70, 71}), sorted(1));
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 66, 67, 68, 69, 70, 71}), sorted(2));
    EXPECT_TRUE(HasTake(2));
    // Both tracks' wipes share one step.
    EXPECT_EQ((std::vector<std::string>{"Overwrite", "Recording"}), UndoNames());
    SaveRecordingResult(m_song);
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(m_song));
}

TEST_F(RecordingPass, AutoPunchPastTheSongsEndStillArmsWithItsStep)
{
    TwelveMeasures(1);
    const std::string before = DumpSong(m_song);
    g_bAutoPunch = 1;
    g_tPunchFrom = Measure(40);
    g_tPunchThru = Measure(41);
    // The last quarter of measure 39, just before the range and far behind the last note in
    // measure 12.
    m_song->SetNow(Measure(39) + 3 * m_song->GetPPQ());
    RecordCommand();
    ASSERT_EQ(1, g_bRecording);
    EXPECT_EQ((std::vector<std::string>{"Auto Punch"}), UndoNames()) << "added at the start, with nothing wiped";
    RecordCommand(); // ends the pass: an auto-punch pass stops playback
    EXPECT_EQ(0, g_bPlaying);
    EXPECT_EQ(before, DumpSong(m_song));
    SaveRecordingResult(m_song);
    // The step changed no notes, yet Undo must still accept it.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(m_song));
}

TEST_F(RecordingPass, AutoPunchRecordsOnlyInsideTheRangeAndEmptiesItFirst)
{
    TwelveMeasures(1);
    const std::string before = DumpSong(m_song);
    g_bAutoPunch = 1;
    g_tPunchFrom = Measure(3);
    // The last tick of measure 3, which leaves out the note at the start of measure 4 (key 63).
    g_tPunchThru = Measure(4) - 1;
    m_song->SetNow(Measure(2));
    RecordCommand();
    ASSERT_EQ(1, g_bRecording);
    // Checked while the position is still near measure 2: the range is emptied when the pass
    // starts, not when playback reaches it.
    EXPECT_EQ((std::vector<int>{60, 61, 63, 64, 65, 66, 67, 68, 69, 70, 71}), Keys(1)) << "measure 3 emptied";
    // Play waits for its note to land in the take, so the position has to be inside the range
    // first.
    WaitForPosition(Measure(3) + m_song->GetPPQ());
    Play(92);
    RecordCommand();
    EXPECT_EQ(0, g_bPlaying);
    ASSERT_NE(nullptr, StreamNamed(1, "Take 1"));
    EXPECT_EQ((std::vector<std::string>{"Auto Punch", "Recording"}), UndoNames());
    SaveRecordingResult(m_song);
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(m_song));
}

TEST_F(RecordingPass, TheChannelTableSplitsATakeOnChannelsOneTwoAndTenIntoThreeTracks)
{
    TwelveMeasures(1);
    CSeqChan2Track* table = m_song->GetChan2Track();
    table->m_bEnabled = 1;
    // The index is the channel counted from 0 and the value is the track number: channels 1, 2 and
    // 10 go to tracks 3, 4 and 5.
    table->m_abTrack[0] = 3;
    table->m_abTrack[1] = 4;
    table->m_abTrack[9] = 5;
    RecordCommand();
    // During the pass all three notes land in one take, where Play sees them; the tracks are
    // checked after the stop.
    Play(60, 0);
    Play(62, 1);
    Play(36, 9);
    StopPlayback();

    EXPECT_EQ(nullptr, StreamNamed(1, "Take 1")) << "the take went into the tracks";
    EXPECT_EQ(12u, Keys(1).size());
    EXPECT_EQ((std::vector<int>{60}), Keys(3));
    EXPECT_EQ((std::vector<int>{62}), Keys(4));
    EXPECT_EQ((std::vector<int>{36}), Keys(5));
    EXPECT_EQ(9, LookupTrack(5, m_song)->GetChan());
    EXPECT_EQ((std::vector<std::string>{"Recording"}), UndoNames());
    SaveRecordingResult(m_song);
    ASSERT_TRUE(UndoOneStep());
    // Holds whether Undo removes the three tracks or only empties them, since Keys gives an empty
    // list for both.
    EXPECT_TRUE(Keys(3).empty() && Keys(4).empty() && Keys(5).empty());
}

} // namespace
