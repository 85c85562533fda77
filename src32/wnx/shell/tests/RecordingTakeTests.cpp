// The end-of-take edits without the engine: wiping a time range from a
// stream (notes and the four ways an audio clip meets the range), splitting
// a take by the channel table (also when an insertion fails), and the undo
// steps "Overwrite" and "Recording".
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/RecordingResultFile.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/SplitTakeByChannel.h"
#include "src32/wnx/shell/transport/UndoTakeStreams.h"
#include "src32/wnx/shell/transport/UndoWipe.h"
#include "src32/wnx/shell/transport/WipeStreamRange.h"

namespace {

// Gives each test an empty song as CurrentSeq, because the code under test also works on globals:
// the current song, the undo history and the forced insertion failure. TearDown puts these back in
// an order that leaves none of them pointing at the destroyed song.
class TakeEdits : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ClearUndoHistory();
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        oldSong = CurrentSeq;
        CurrentSeq = song;
    }
    void TearDown() override
    {
        // Reset here rather than in the test that sets it, because a failed ASSERT leaves the test
        // body early and the setting would reach the next test.
        SetSplitInsertFailureAfter(-1);
        // Undo steps can hold streams and snapshots of this song, so they go while it still
        // exists.
        ClearUndoHistory();
        // The application selection belongs to the song that goes (the
        // Undo of "Recording" makes it over this one).
        DestroyAppSelection();
        CurrentSeq = oldSong;
        CSeq::Destroy(song);
        ShellSandbox::TearDown();
    }

    // Makes the track when it is missing. A test that has to see whether the code under test made
    // a track must therefore call LookupTrack itself.
    CTrack* Track(int number)
    {
        CTrack* track = LookupTrack(number, song);
        return track ? track : CTrack::Create(song, number);
    }
    CStream* Stream(int track)
    {
        return CStream::Create(Track(track), 1, CStream::RecordInTrack);
    }
    // Inserting behind the events of the same time keeps them in the order of the calls. The key
    // is used for notes alone; other types get just a time and a channel.
    static void Add(CStream* s, long time, int key, int chan = 0, CEvent::Type type = CEvent::Note)
    {
        CEvent e(type);
        e.SetTime(time);
        if (type == CEvent::Note)
        {
            e.SetKey(key);
            e.SetVel(100);
            e.SetDur(10);
        }
        e.SetMidiChan(chan);
        ASSERT_TRUE(s->InsertAt(s->IndexForTimeGT(time), e));
    }
    // The start is in ticks but the length is in samples. Callers get the length by converting
    // both ends and subtracting, so that the clip's end falls on the very sample that Sample gives
    // for its end tick.
    static void AddClip(CStream* s, long tick, long samples)
    {
        CAudEvent* clip = CAudEvent::Create();
        ASSERT_EQ(1, clip->InsertSilence(0, samples));
        CEvent wave(clip);
        wave.SetTime(tick);
        ASSERT_TRUE(s->InsertAt(s->IndexForTimeGT(tick), wave));
    }
    long Sample(long tick) const { return song->TickToSample(tick, CAudTransport::GetSampleRate()); }
    static std::vector<long> Times(const CStream* s)
    {
        std::vector<long> times;
        for (int i = 0; i < s->GetLength(); ++i)
            times.push_back(s->GetAt(i).GetTime());
        return times;
    }
    // The clips of s as {start sample, end sample}, in stream order.
    static std::vector<std::pair<long, long>> Clips(const CStream* s)
    {
        std::vector<std::pair<long, long>> clips;
        for (int i = 0; i < s->GetLength(); ++i)
        {
            long start = 0, end = 0;
            if (s->GetRefAtSamples(i, &start, &end).GetType() == CEvent::Wave)
                clips.push_back({start, end});
        }
        return clips;
    }

    CSeq* song = nullptr;
    CSeq* oldSong = nullptr;
};

TEST_F(TakeEdits, WipingNotesRemovesThoseFromFromToThruBothIncluded)
{
    const long measure = 4 * song->GetPPQ();
    CStream* s = Stream(1);
    for (int m = 0; m < 12; ++m)
        Add(s, m * measure, 60 + m);
    // Measures 5 to 9 (1-based): from the start of 5 to the start of 9.
    EXPECT_EQ(1, WipeStreamRange(s, 4 * measure, 8 * measure));
    // The notes at measures 4 to 8, counted from 0, go: five of twelve. The one at 8 * measure
    // lies exactly on thru and goes too.
    EXPECT_EQ((std::vector<long>{0, measure, 2 * measure, 3 * measure, 9 * measure, 10 * measure, 11 * measure}),
              Times(s));
    // The result tells whether anything was changed: 1 for the first wipe, 0 for the same range
    // again.
    EXPECT_EQ(0, WipeStreamRange(s, 4 * measure, 8 * measure)) << "nothing left there";
}

// One way a clip can lie to the range 960 to 1919. The two flags say which pieces are left, and
// expectedClips is their number.
struct ClipCase
{
    const char* name;
    long clipTick, clipEndTick;
    // What remains of it: a head up to the range's first sample, a tail
    // from the sample after the range.
    int expectedClips;
    bool headEndsAtS0, tailStartsAtS1;
};

class ClipCases : public TakeEdits, public testing::WithParamInterface<ClipCase>
{
};

TEST_P(ClipCases, AClipIsCutAtTheRangesEdgeSamples)
{
    const ClipCase& c = GetParam();
    const long from = 960, thru = 1919;
    CStream* s = Stream(1);
    AddClip(s, c.clipTick, Sample(c.clipEndTick) - Sample(c.clipTick));
    Add(s, 1000, 64);
    Add(s, 2400, 65);
    // thru is the last tick wiped, so the tail starts at the sample of tick 1920, not 1919.
    const long s0 = Sample(from), s1 = Sample(thru + 1);
    const long start = Sample(c.clipTick), end = Sample(c.clipEndTick);

    EXPECT_EQ(1, WipeStreamRange(s, from, thru));
    const auto clips = Clips(s);
    ASSERT_EQ(static_cast<size_t>(c.expectedClips), clips.size()) << c.name;
    // Steps past the head when there is one, so the tail is looked for at index 1 in "both" and at
    // index 0 in "right".
    size_t i = 0;
    if (c.headEndsAtS0)
    {
        EXPECT_EQ(start, clips[i].first);
        EXPECT_EQ(s0, clips[i].second);
        ++i;
    }
    if (c.tailStartsAtS1)
    {
        EXPECT_EQ(s1, clips[i].first) << "the tail plays its samples where they played before";
        EXPECT_EQ(end, clips[i].second);
    }
    // The note inside the range went, the note after it stayed.
    int notes = 0;
    // Besides the count, this checks that the note left is the one at 2400; the one at 1000 lies
    // in the range.
    for (int k = 0; k < s->GetLength(); ++k)
        if (s->GetAt(k).GetType() == CEvent::Note)
        {
            ++notes;
            EXPECT_EQ(2400, s->GetAt(k).GetTime());
        }
    EXPECT_EQ(1, notes) << c.name;
}

// Against 960 to 1919: 1100 to 1500 vanishes; 0 to 1500 keeps 0 to 960; 1200 to 2200 keeps 1920 to
// 2200; 0 to 2200 keeps both of these pieces.
INSTANTIATE_TEST_SUITE_P(Wipe, ClipCases,
                         testing::Values(ClipCase{"inside", 1100, 1500, 0, false, false},
                                         ClipCase{"left", 0, 1500, 1, true, false},
                                         ClipCase{"right", 1200, 2200, 1, false, true},
                                         ClipCase{"both", 0, 2200, 2, true, true}),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// A clip that begins inside the range and ends after it goes from its
// place before the event pass; the pass must not reach past thru.
TEST_F(TakeEdits, ARightOnlyClipLeavesTheFirstEventAfterTheRange)
{
    // Before the wipe, the events are the note at 980, the clip, then the notes at 1920 and 1930,
    // so the range ends before index 2. Once the clip is out of its place, the note at 1920 stands
    // at index 1, and an end index kept from before would remove it as well.
    CStream* s = Stream(1);
    Add(s, 980, 63);
    AddClip(s, 1200, Sample(2200) - Sample(1200));
    Add(s, 1920, 66);
    Add(s, 1930, 67);
    EXPECT_EQ(1, WipeStreamRange(s, 960, 1919));
    std::vector<long> noteTimes;
    for (int k = 0; k < s->GetLength(); ++k)
        if (s->GetAt(k).GetType() == CEvent::Note)
            noteTimes.push_back(s->GetAt(k).GetTime());
    EXPECT_EQ((std::vector<long>{1920, 1930}), noteTimes);
}

TEST_F(TakeEdits, TheChannelTableSplitsATakeIntoItsTracksWhichAreMadeWithTheirChannel)
{
    Track(1);
    CStream* take = Stream(1);
    Add(take, 0, 60, 0);
    Add(take, 10, 62, 1);
    Add(take, 20, 36, 9);
    Add(take, 30, 64, 0);
    // An event that is not a note follows its channel too: this one shares tick 30 with a note and
    // must arrive in track 4, hence 30 twice in the expected times.
    Add(take, 30, 0, 0, CEvent::Text);
    CTrack* existing = Track(4);
    // Muted beforehand, to show that the split unmutes a track it puts events into.
    existing->SetIsMute(1);
    CSeqChan2Track* table = song->GetChan2Track();
    table->m_bEnabled = 1;
    // The index is the channel counted from 0, the value is the track number. Track 4 exists
    // already; 5 and 10 have to be made by the split.
    table->m_abTrack[0] = 4;
    table->m_abTrack[1] = 5;
    table->m_abTrack[9] = 10;

    CStreamPtrList list;
    ASSERT_TRUE(SplitTakeByChannel(take, list));
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(0, Track(1)->GetStreams()->GetCount()) << "the take is gone";
    struct Expect
    {
        int track, chan;
        std::vector<long> times;
    };
    // A chan of -1 leaves the channel unchecked: track 4 was there before, and the test looks at
    // the channel of the newly made tracks alone.
    for (const Expect& e : {Expect{4, -1, {0, 30, 30}}, Expect{5, 1, {10}}, Expect{10, 9, {20}}})
    {
        // LookupTrack, not Track, which would make a missing track and hide that the split had
        // not.
        CTrack* track = LookupTrack(e.track, song);
        ASSERT_NE(nullptr, track) << e.track;
        ASSERT_EQ(1, track->GetStreams()->GetCount()) << e.track;
        EXPECT_EQ(e.times, Times(track->GetStreams()->GetAt(0))) << e.track;
        EXPECT_STRNE("Take 1", track->GetStreams()->GetAt(0)->GetName());
        if (e.chan >= 0)
            EXPECT_EQ(e.chan, track->GetChan()) << e.track;
        EXPECT_EQ(0, track->GetIsMute());
    }
}

// Events move one by one, so a failure midway leaves some in the new streams and the rest in the
// take. None may be lost or stand in both places.
TEST_F(TakeEdits, ASplitThatFailsKeepsTheTakeWithTheEventsNotMoved)
{
    CStream* take = Stream(1);
    for (int i = 0; i < 6; ++i)
        Add(take, i * 10, 60 + i, i % 2);
    CSeqChan2Track* table = song->GetChan2Track();
    table->m_bEnabled = 1;
    table->m_abTrack[0] = 2;
    table->m_abTrack[1] = 3;
    // Four insertions succeed and the fifth fails. With channels alternating, ticks 0 and 20 reach
    // track 2, 10 and 30 reach track 3, and 40 and 50 stay in the take.
    SetSplitInsertFailureAfter(4);

    CStreamPtrList list;
    EXPECT_FALSE(SplitTakeByChannel(take, list));
    EXPECT_TRUE(Shown(IDS_OUT_OF_MEMORY));
    ASSERT_EQ(1, Track(1)->GetStreams()->GetCount()) << "the take stays";
    EXPECT_EQ((std::vector<long>{40, 50}), Times(take));
    EXPECT_EQ((std::vector<long>{0, 20}), Times(LookupTrack(2, song)->GetStreams()->GetAt(0)));
    EXPECT_EQ((std::vector<long>{10, 30}), Times(LookupTrack(3, song)->GetStreams()->GetAt(0)));
}

// The end of a take over the engine's list of streams last recorded, as the
// engine leaves it: a take holding audio is named but never split.
TEST_F(TakeEdits, ATakeWithAudioIsNotSplitWhileTheMidiTakeIs)
{
    CStream* audio = Stream(1);
    AddClip(audio, 0, 1000);
    CStream* midi = Stream(1);
    Add(midi, 0, 60, 0);
    Add(midi, 10, 62, 1);
    CSeqChan2Track* table = song->GetChan2Track();
    table->m_bEnabled = 1;
    table->m_abTrack[0] = 2;
    table->m_abTrack[1] = 3;
    ResetTakeCounter();
    // A reference to the engine's own list, which outlives the test, so it is emptied before use.
    CStreamPtrList& recorded = CTransport::GetStreamsLastRecorded();
    recorded.RemoveAll();
    recorded.InsertAt(-1, audio);
    recorded.InsertAt(-1, midi);

    FinishRecording();
    // Called after the end of the take, so that the file holds the notes in the tracks they were
    // split into.
    SaveRecordingResult(song);
    EXPECT_EQ(0, recorded.GetCount()) << "taken over once";
    EXPECT_STREQ("Take 1", audio->GetName());
    // Both takes began on track 1; the one stream left there is the audio take.
    ASSERT_EQ(1, Track(1)->GetStreams()->GetCount()) << "the MIDI take went into the tracks";
    EXPECT_EQ(1, Track(2)->GetStreams()->GetCount());
    EXPECT_EQ(1, Track(3)->GetStreams()->GetCount());
    EXPECT_EQ(2, GetTakeCounter());
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Recording", GetUndoActionAt(0)->GetName());
    // The first call emptied the list, so this one must not add an empty "Recording" step.
    FinishRecording();
    EXPECT_EQ(1, GetUndoActionCount()) << "a second end of take finds nothing";
}

// No disk is filled: the write error is put into the engine's global result, where FinishRecording
// finds it.
TEST_F(TakeEdits, AnAudioTakeOntoAFullDiskIsReportedAndKept)
{
    song->SetClockSource(CSeq::ClockAudio);
    CStream* audio = Stream(1);
    AddClip(audio, 0, 1000);
    CStreamPtrList& recorded = CTransport::GetStreamsLastRecorded();
    recorded.RemoveAll();
    recorded.InsertAt(-1, audio);
    theAudHR = AUD_E_WRITE;
    FinishRecording();
    EXPECT_TRUE(Shown(IDS_RECORDING_NOT_SAVED));
    EXPECT_EQ(1, audio->GetLength()) << "what was recorded stays";
    // The error is cleared once reported, so it is not reported again for the next take.
    EXPECT_EQ(0, theAudHR);
}

TEST_F(TakeEdits, RecordingUndoMovesTheTakesOutAndRedoBringsThemBack)
{
    // An older stream on the take's own track: Undo must take out the listed streams and leave
    // this one.
    CStream* old = Stream(1);
    Add(old, 0, 60);
    // Made before the first dump, so that the two dumps differ by the takes alone and not by a new
    // track.
    Track(2);
    const std::string before = DumpSong(song);
    CStream* take = Stream(1);
    Add(take, 100, 70);
    CStream* other = Stream(2);
    Add(other, 200, 72);
    const std::string after = DumpSong(song);
    CStreamPtrList list;
    list.InsertAt(-1, take);
    list.InsertAt(-1, other);
    // The takes are already in the song when the step is made, so it starts out as done: Undo is
    // the first move it allows, and Redo is refused until then.
    CUndoRecording* action = new CUndoRecording(list);
    ASSERT_TRUE(AddUndoAction(action));
    std::string name;
    GetUndoMenuText(name);
    EXPECT_NE(std::string::npos, name.find("Recording")) << name;
    EXPECT_FALSE(action->Redo()) << "not undone yet";

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(song));
    EXPECT_FALSE(action->Undo()) << "already undone";
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(after, DumpSong(song));
}

// The wipe is done on a copy in the snapshot while the song stays as it is. Commit swaps the copy
// in, and Undo and Redo swap the two again.
TEST_F(TakeEdits, OverwriteUndoSwapsTheWipedCopiesBackAndForth)
{
    CStream* s = Stream(1);
    Add(s, 0, 60);
    Add(s, 500, 61);
    const std::string before = DumpSong(song);
    CDuperSwapper* snapshot = CreateDuperSwapper(song);
    ASSERT_NE(nullptr, snapshot);
    CStream* shadow = nullptr;
    ASSERT_TRUE(snapshot->DupeStreamWithLinks(s, &shadow));
    // Of the notes at 0 and 500, the range 400 to 600 takes the second.
    EXPECT_EQ(1, WipeStreamRange(shadow, 400, 600));
    CUndoWipe* action = new CUndoWipe(snapshot);
    // Nothing has been swapped in before Commit, so there is nothing to undo and the step must
    // refuse.
    EXPECT_FALSE(action->Undo()) << "new";
    ASSERT_TRUE(AddUndoAction(action));
    // The step is in the history before the song changes, so the change never stands without a way
    // to undo it.
    ASSERT_TRUE(action->Commit());
    const std::string wiped = DumpSong(song);
    EXPECT_NE(before, wiped);
    EXPECT_STREQ("Overwrite", action->GetName());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, DumpSong(song));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(wiped, DumpSong(song));
}

// An overwrite's range that begins inside a clip cuts the snapshot's copy
// of it, which shares its events with the live stream until an edit parts
// them.
TEST_F(TakeEdits, AnOverwriteThatCutsAClipsEndLeavesTheLiveClipUntilTheSwapAndUndoBringsItBack)
{
    CStream* s = Stream(1);
    AddClip(s, 0, Sample(1500) - Sample(0));
    // Kept as sample positions, because it is the clip's end that the cut moves while its start
    // stays the same.
    const auto before = Clips(s);
    CDuperSwapper* snapshot = CreateDuperSwapper(song);
    ASSERT_NE(nullptr, snapshot);
    CStream* shadow = nullptr;
    ASSERT_TRUE(snapshot->DupeStreamWithLinks(s, &shadow));
    // The clip runs from tick 0 to 1500, so the copy is cut back to 960. It loses its end but is
    // not removed, which means the clip itself is edited.
    EXPECT_EQ(1, WipeStreamRange(shadow, 960, 1919));
    EXPECT_EQ(before, Clips(s)) << "the copy shares its events with the live stream: the cut must part them";
    CUndoWipe* action = new CUndoWipe(snapshot);
    ASSERT_TRUE(AddUndoAction(action));
    ASSERT_TRUE(action->Commit());
    // The same stream pointer is read before and after the swap: s stays valid and shows whichever
    // content is in the song.
    EXPECT_EQ((std::vector<std::pair<long, long>>{{0, Sample(960)}}), Clips(s)) << "the head up to the range";
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, Clips(s)) << "Undo gives the clip its end back";
}

} // namespace
