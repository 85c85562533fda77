// Paste on songs built through the model: where the clipboard's tracks and
// clips land, repetitions and linking, what Replace and Slide do to the
// destination first, the maps, and Undo back to the first dump.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/CmdCopy.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/edit/tests/ClipEditFixture.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"

namespace {

// Gives null when the song has no track of that number, which the tests also use to check that a
// paste created no track there.
CTrack* PastedTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return song->GetTracks()->Lookup(number, &track) ? track : nullptr;
}

// Every event time of a track, all clips together, sorted.
std::multiset<long> PastedTrackTimes(CSeq* song, int number)
{
    // A multiset keeps notes that fall on the same tick apart, so a note pasted twice shows as a
    // difference. A missing track gives an empty set.
    std::multiset<long> times;
    CTrack* track = PastedTrack(song, number);
    for (int s = 0; track && s < track->GetStreams()->GetCount(); ++s)
        for (long t : EventTimes(track->GetStreams()->GetAt(s)))
            times.insert(t);
    return times;
}

// Each test fills ClipboardSong, sets up a command from EventsPaste, runs it on the fixture's song
// and compares times or dumps. The dump in dump0 is the state Undo must reach, so a test that
// changes the song before its paste has to take that dump again.
class Paste : public ClipEdit
{
protected:
    // A clipboard song of its own: one clip of two notes (0 and 480) on each
    // of the given tracks, length 960.
    void MakeClipboard(std::initializer_list<int> tracks)
    {
        // Emptying the clipboard first lets a test call this more than once, as the linked and
        // unlinked rounds below do.
        ClearClipboardSong();
        ASSERT_TRUE(CreateClipboardSong());
        for (int number : tracks)
        {
            CTrack* track = CTrack::Create(ClipboardSong.song, number);
            CStream* clip = CStream::Create(track, 2, CStream::RecordInTrack);
            // The track number goes into the second argument, so notes from different clipboard
            // tracks differ even though their times are the same.
            clip->Append(ClipboardTestNote(0, 50 + number));
            clip->Append(ClipboardTestNote(480, 60 + number));
        }
        // The length is set by hand and reaches past the last note, which starts at 480. Tests
        // that need another length overwrite it afterwards.
        ClipboardSong.lastEventTime = 960;
    }

    // A paste of events only, blended, as new clips.
    std::unique_ptr<CCmdPaste> EventsPaste(int startTrack, long start)
    {
        std::unique_ptr<CCmdPaste> paste(new CCmdPaste);
        paste->m_prompt = false;
        paste->m_tempos = paste->m_meters = paste->m_markers = false;
        paste->m_startTrack = startTrack;
        paste->m_start = start;
        return paste;
    }

    // The ASSERT in here returns only from this helper: a failed Undo marks the test as failed,
    // but the caller carries on with its next line.
    void UndoToFirstDump(CCmdPaste* paste)
    {
        ASSERT_TRUE(paste->Undo());
        EXPECT_EQ(DumpSong(frame.m_song), dump0);
    }
};

TEST_F(Paste, ClipboardTracksKeepTheirDistancesFromTheStartTrack)
{
    MakeClipboard({2, 3, 5});
    auto paste = EventsPaste(10, 7680);
    // The lowest clipboard track lands on the start track and sets the offset for the rest: 10 - 2
    // = 8, so 3 goes to 11 and 5 to 13. The gap at 4 stays a gap, which is why track 12 must not
    // exist.
    EXPECT_EQ(paste->GetTargetTrack(2), 10);
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    for (int number : {10, 11, 13})
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(PastedTrackTimes(frame.m_song, number), (std::multiset<long>{7680, 8160}));
    }
    EXPECT_EQ(PastedTrack(frame.m_song, 12), nullptr);
    UndoToFirstDump(paste.get());
}

TEST_F(Paste, PasteToOneTrackMergesEveryClipIntoOneNewClip)
{
    MakeClipboard({2, 3, 5});
    auto paste = EventsPaste(10, 0);
    paste->m_oneTrack = true;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    CTrack* track = PastedTrack(frame.m_song, 10);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->GetStreams()->GetCount(), 1);
    // Three clips with notes at 0 and 480 become one clip of six events, ordered by time and not
    // clip after clip.
    EXPECT_EQ(EventTimes(track->GetStreams()->GetAt(0)), (Times{0, 0, 0, 480, 480, 480}));
    EXPECT_EQ(PastedTrack(frame.m_song, 11), nullptr);
    UndoToFirstDump(paste.get());
}

TEST_F(Paste, AClipboardOf480TicksDoublesItsTimesIn960)
{
    MakeClipboard({1});
    ASSERT_EQ(ClipboardSong.song->GetPPQ(), 480);
    frame.m_song->SetPPQ(960);
    // The resolution is part of the dump's first line, so the dump to return to must be taken
    // after SetPPQ.
    dump0 = DumpSong(frame.m_song);
    auto paste = EventsPaste(7, 100);
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    // Only the clipboard's times are scaled, not the start: 100 + 0 * 2 = 100 and 100 + 480 * 2 =
    // 1060.
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 7), (std::multiset<long>{100, 1060}));
    // The paste converts the clipboard song itself, so its length doubles from 960 to 1920 and
    // stays so after the paste.
    EXPECT_EQ(ClipboardSong.lastEventTime, 1920);
    UndoToFirstDump(paste.get());
}

TEST_F(Paste, RepetitionsShareTheClipboardEventsOnlyWhenLinked)
{
    for (const bool link : {false, true})
    {
        SCOPED_TRACE(link ? "linked" : "own events");
        MakeClipboard({1});
        // Read before the paste, this identifies the event store of the clipboard clip. A pasted
        // clip with the same value shares those events instead of owning a copy.
        const uint32_t store = ClipOfTrack(ClipboardSong.song, 1)->GetEventsUID();
        auto paste = EventsPaste(6, 0);
        paste->m_repetitions = 3;
        paste->m_interval = 1920;
        paste->m_linkRepetitions = link;
        ASSERT_TRUE(paste->ExecuteWithDestination(sel));
        CTrack* track = PastedTrack(frame.m_song, 6);
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->GetStreams()->GetCount(), 3);
        int shared = 0;
        for (int s = 0; s < 3; ++s)
            shared += track->GetStreams()->GetAt(s)->GetEventsUID() == store;
        EXPECT_EQ(shared, link ? 3 : 1) << "the first repetition always shares";
        // Linking changes who owns the events, not where they sound: both rounds give starts at 0,
        // 1920 and 3840, each with a second note 480 later.
        EXPECT_EQ(PastedTrackTimes(frame.m_song, 6), (std::multiset<long>{0, 480, 1920, 2400, 3840, 4320}));
        UndoToFirstDump(paste.get());
    }
}

// Repetitions that would put events past the last tick an event can hold
// (times have 24 bits) refuse the paste with a message; nothing is pasted.
TEST_F(Paste, RepetitionsPastTheLastTickAreRefusedWithAMessage)
{
    // The hook is a plain function pointer, so its lambda cannot capture a local; a static is
    // reachable without capture. It outlives the test, hence the clear.
    static std::vector<std::string> shown;
    shown.clear();
    const ShellMessageBoxFn old = SetShellMessageBoxFunction([](HWND, const char* text, const char*, UINT) {
        shown.push_back(text ? text : "");
        return IDOK;
    });
    MakeClipboard({1});
    auto paste = EventsPaste(6, 8000000);
    paste->m_repetitions = 3;
    // The second repetition, at 12,400,000, would still fit; one repetition out of range is enough
    // to refuse them all.
    paste->m_interval = 4400000; // the third would start at 16,800,000
    EXPECT_FALSE(paste->ExecuteWithDestination(sel));
    // The old function goes back before the ASSERT below, which would leave the test early and
    // keep the hook in place for later tests.
    SetShellMessageBoxFunction(old);
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_EQ(1u, shown.size());
    EXPECT_NE(std::string::npos, shown[0].find("16,777,215")) << shown[0];
}

TEST_F(Paste, ReplacePastTheSongsEndWipesNothing)
{
    MakeClipboard({1});
    // The last note of track 1 is at 7200, so a start of 20000 leaves nothing in the range to
    // replace.
    auto paste = EventsPaste(1, 20000);
    paste->m_existing = CCmdPaste::Replace;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    // The first clip still has its notes from 0 to 7200 in steps of 480, which makes 7200 / 480 +
    // 1 = 16.
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 1)).size(), 16u);
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 1).count(20000), 1u);
    UndoToFirstDump(paste.get());
}

TEST_F(Paste, ReplaceWipesTheDestinationRangeAndOneUndoTakesBothBack)
{
    MakeClipboard({1});
    auto paste = EventsPaste(1, 960);
    paste->m_existing = CCmdPaste::Replace;
    paste->m_interval = 960;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    // 960..1920 wiped (both ends included), then 960 and 1440 pasted.
    const std::multiset<long> expected{0, 480, 960, 1440, 2400, 2880, 3360, 3840, 4320, 4800, 5280, 5760, 6240, 6720, 7200};
    // The wipe takes 960, 1440 and 1920, and the paste puts back the first two, so 1920 is the
    // only time missing from the original row.
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 1), expected);
    ASSERT_TRUE(AddUndoAction(paste.get()));
    // Once recorded, the command belongs to the undo history. Releasing it keeps the unique_ptr
    // from deleting it a second time, while the raw pointer still allows the Redo below.
    CCmdPaste* recorded = paste.release();
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_TRUE(recorded->Redo());
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 1), expected);
}

TEST_F(Paste, SlideMovesLaterMaterialByRepetitionsTimesInterval)
{
    MakeClipboard({1});
    auto paste = EventsPaste(1, 960);
    paste->m_existing = CCmdPaste::Slide;
    paste->m_repetitions = 2;
    paste->m_interval = 960;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    // These are the two untouched notes before the start, then the two repetitions at 960 and
    // 1920. The loop adds the old notes from 960 on, moved by 2 * 960 = 1920: 960 becomes 2880 and
    // 7200 becomes 9120.
    std::multiset<long> expected{0, 480, 960, 1440, 1920, 2400};
    for (long t = 960; t <= 7200; t += 480)
        expected.insert(t + 1920);
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 1), expected);
    // Track 2 is no destination: it stays.
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 2)), (Times{0, 960, 1920, 2880}));
    UndoToFirstDump(paste.get());
    ASSERT_TRUE(paste->Redo());
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 1), expected);
}

TEST_F(Paste, APasteFailingAfterItsWipeLeavesTheSongAsBefore)
{
    MakeClipboard({1, 2});
    // Clipboard track 2 maps beyond the last track number: the paste fails
    // after the wipe of track 1 has run.
    CDict<int, int> map;
    map.Add(1, 1);
    map.Add(2, 300);
    auto paste = EventsPaste(1, 960);
    // The command keeps a pointer to the map. The map is declared before the paste and is
    // therefore destroyed after it.
    paste->m_trackMap = &map;
    paste->m_existing = CCmdPaste::Replace;
    paste->m_interval = 960;
    EXPECT_FALSE(paste->ExecuteWithDestination(sel));
    // The failed command has already taken back its own wipe, so it must not offer an Undo that
    // would run on an unchanged song.
    EXPECT_FALSE(paste->CanUndo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(Paste, TempoMeterAndMarkersArePastedPerRepetition)
{
    // An empty list gives a clipboard song without tracks, so only the maps filled in below can be
    // pasted.
    MakeClipboard({});
    CSeq* clip = ClipboardSong.song;
    ASSERT_TRUE(clip->GetTempoMap()->Add(CTempo(480, 15000)));
    // The flags and the length are set by hand next to each map entry, because MakeClipboard sets
    // neither flag.
    ClipboardSong.hasTempoChanges = true;
    ASSERT_TRUE(clip->GetMeterMap()->Add(CMeterKey(1, 5, CMeterKey::Quarter, 0)));
    ClipboardSong.hasMeterChanges = true;
    ASSERT_TRUE(clip->GetMarkerMap()->Add(CMarker(0, 0, "Verse")));
    ClipboardSong.lastEventTime = 4800;

    auto paste = EventsPaste(0, 0);
    paste->m_events = false;
    paste->m_tempos = paste->m_meters = paste->m_markers = true;
    // Measures 5 and 7 of the song (3/4 from measure 3) start at 6720 and
    // 8160; the clipboard's 5/4 makes 4800 ticks two whole measures.
    const CMeterMap* meters = frame.m_song->GetMeterMap();
    // Two 4/4 measures of 1920 ticks and two 3/4 measures of 1440 come before measure 5: 3840 +
    // 2880 = 6720.
    paste->m_start = meters->Mbt2Tick(5, 1, 0);
    paste->m_repetitions = 2;
    paste->m_interval = 4800;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));

    const CMarkerMap* markers = frame.m_song->GetMarkerMap();
    std::multiset<long> verses;
    for (int i = 0; i < markers->GetLength(); ++i)
        if (std::string(markers->GetAt(i).GetName()) == "Verse")
            verses.insert(markers->GetTickTime(markers->GetAt(i)));
    EXPECT_EQ(verses, (std::multiset<long>{paste->m_start, paste->m_start + 4800}));
    std::set<long> tempoTimes;
    for (int i = 0; i < frame.m_song->GetTempoMap()->GetLength(); ++i)
        if (frame.m_song->GetTempoMap()->GetAt(i).GetBPM() == 15000)
            tempoTimes.insert(frame.m_song->GetTempoMap()->GetAt(i).GetTime());
    // The clipboard's tempo change lies 480 ticks in, so it lands at 6720 + 480 = 7200 and, one
    // interval later, at 12000.
    EXPECT_EQ(tempoTimes, (std::set<long>{paste->m_start + 480, paste->m_start + 5280}));
    std::set<int> fiveFour;
    for (int i = 0; i < meters->GetLength(); ++i)
        if (meters->GetAt(i).GetTop() == 5)
            fiveFour.insert(meters->GetAt(i).GetMeasure());
    // The second repetition starts two 5/4 measures of 2400 ticks after the first, which makes it
    // measure 7.
    EXPECT_EQ(fiveFour, (std::set<int>{5, 7}));
    UndoToFirstDump(paste.get());
}

// The tick 2880 lies halfway between the measure starts 1920 and 3840 and is rounded up.
TEST_F(Paste, MeasureRoundedLengthRoundsBothEndsToTheNearestMeasure)
{
    // 4/4 for two measures (1920 ticks each), then 3/4.
    EXPECT_EQ(MeasureRoundedLength(frame.m_song, 0, 2880), 3840 - 0);
    // Both ends round to 0, which would leave no length; the result is then one whole measure, as
    // it is for equal ends below.
    EXPECT_EQ(MeasureRoundedLength(frame.m_song, 100, 500), 1920);
    EXPECT_EQ(MeasureRoundedLength(frame.m_song, 1920, 1920), 1920);
}

TEST_F(Paste, CopyThenPasteRoundTripsThroughTheClipboardSong)
{
    // The range ends one tick before 1920, so of track 2 only the notes at 0 and 960 are copied.
    SelectTrackRange(2, 0, 1919);
    CCmdCopy copy;
    copy.m_tempos = copy.m_meters = copy.m_markers = false;
    ASSERT_TRUE(copy.Execute(sel));
    auto paste = EventsPaste(2, 7680);
    paste->m_events = true;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    EXPECT_EQ(PastedTrackTimes(frame.m_song, 2), (std::multiset<long>{0, 960, 1920, 2880, 7680, 8640}));
    UndoToFirstDump(paste.get());
}

} // namespace

// A Paste that replaces into the existing clips of two tracks, one of whose
// clips has a linked sibling on a third track: the wipe and the paste are
// one step, which Undo takes back and Redo makes again, event for event and
// link for link, as often as they are asked for.
TEST_F(Paste, ReplaceIntoExistingClipsUndoesAndRedoesEachSongExactly)
{
    // The test reads the clip through this pointer after the paste too, which works because
    // m_intoExisting puts the notes into this clip and not into a new one.
    CStream* lead = ClipOfTrack(frame.m_song, 1);
    ASSERT_NE(lead, nullptr);
    CStream* linked = LinkTrack1ClipOnTrack3(20000);
    ASSERT_NE(linked, nullptr);

    MakeClipboard({1, 2});
    auto paste = EventsPaste(1, 960);
    paste->m_existing = CCmdPaste::Replace;
    paste->m_intoExisting = true;
    paste->m_repetitions = 2;
    paste->m_interval = 960;
    ASSERT_TRUE(paste->ExecuteWithDestination(sel));
    // 960..2880 wiped (both ends included), then two notes pasted twice.
    EXPECT_EQ(EventTimes(lead), Times({0, 480, 960, 1440, 1920, 2400, 3360, 3840, 4320, 4800, 5280, 5760, 6240, 6720,
                                       7200}));
    // The wipe leaves only the note at 0, since 960, 1920 and 2880 all lie in the range; the four
    // others are pasted.
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 2)), Times({0, 960, 1440, 1920, 2400}));
    // Both clips still use one event store, so the edit reached the linked clip without breaking
    // the link.
    EXPECT_EQ(lead->GetEventsUID(), linked->GetEventsUID());
    const std::string after = DumpSong(frame.m_song);
    // A second round catches a command whose first Undo or Redo uses up the state it needs for the
    // next.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(paste->Undo());
        EXPECT_EQ(DumpSong(frame.m_song), dump0);
        ASSERT_TRUE(paste->Redo());
        EXPECT_EQ(DumpSong(frame.m_song), after);
    }
    UndoToFirstDump(paste.get());
}
