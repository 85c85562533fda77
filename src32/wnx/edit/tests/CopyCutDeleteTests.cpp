// Copy, Cut and Delete on songs built through the model: what reaches the
// clipboard song, what leaves the song, and Undo back to the first dump.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/clipboard/ClipboardDialogs.h"
#include "src32/wnx/edit/clipboard/CmdCopy.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/ClipEditFixture.h"
#include "src32/wnx/edit/tests/ClipboardTestSong.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

namespace {

CCmdCutOrDelete* MakeCutOrDelete(bool cut, bool events, bool maps, bool hole, bool align)
{
    CCmdCutOrDelete* command = cut ? static_cast<CCmdCutOrDelete*>(new CCmdCut) : new CCmdDelete;
    command->m_events = events;
    command->m_tempos = command->m_meters = command->m_markers = maps;
    command->m_deleteHole = hole;
    command->m_alignToMeasures = align;
    command->m_splitAudio = true;
    return command;
}

struct EditCase
{
    const char* name;
    int track; // selected whole over the range; 0 none
    long from, thru;
    bool cut, events, maps, hole, align;
    Times track1;        // event times of track 1 afterwards
    Times clipboard1;    // event times of clipboard track 1 (empty: no such track)
    int tempos, meters, markers; // entries of the song's maps afterwards
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

const Times kAll = {0, 480, 960, 1440, 1920, 2400, 2880, 3360, 3840, 4320, 4800, 5280, 5760, 6240, 6720, 7200};

const EditCase kEditCases[] = {
    // Events of a range leave the clip and arrive at From = 0.
    {"CutEvents", 1, 960, 2399, true, true, false, false, false,
     {0, 480, 2400, 2880, 3360, 3840, 4320, 4800, 5280, 5760, 6240, 6720, 7200}, {0, 480, 960}, 2, 2, 2},
    {"DeleteEvents", 1, 960, 2399, false, true, false, false, false,
     {0, 480, 2400, 2880, 3360, 3840, 4320, 4800, 5280, 5760, 6240, 6720, 7200}, {}, 2, 2, 2},
    // The hole closes by exactly Thru - From + 1 ticks.
    {"DeleteHoleUnaligned", 1, 960, 2399, false, true, false, true, false,
     {0, 480, 960, 1440, 1920, 2400, 2880, 3360, 3840, 4320, 4800, 5280, 5760}, {}, 2, 2, 2},
    // Aligned, the hole runs from the measure nearest From to the one
    // nearest Thru: 1920..3839; the event at 1920 lay before From and stays.
    {"DeleteHoleAligned", 1, 2000, 3800, false, true, false, true, true,
     {0, 480, 960, 1440, 1920, 1920, 2400, 2880, 3360, 3840, 4320, 4800, 5280}, {}, 2, 2, 2},
    // The song's first tempo and meter/key entry stay; its first marker goes.
    {"MapsFirstTempoAndMeterKeptFirstMarkerNot", 0, 0, 4000, true, false, true, false, false, kAll, {}, 1, 1, 0},
};

class CopyCutDelete : public ClipEdit, public testing::WithParamInterface<EditCase>
{
};

TEST_P(CopyCutDelete, TakesTheRangeOutAndUndoPutsItBack)
{
    const EditCase& c = GetParam();
    if (c.track)
        SelectTrackRange(c.track, c.from, c.thru);
    else
        sel->SetTickRange(c.from, c.thru);
    // The clipboard before: Delete must leave it alone.
    ClearClipboardSong();
    ASSERT_TRUE(CreateClipboardSong());
    ClipboardSong.lastEventTime = 77;

    std::unique_ptr<CCmdCutOrDelete> command(MakeCutOrDelete(c.cut, c.events, c.maps, c.hole, c.align));
    ASSERT_TRUE(command->Execute(sel));
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 1)), c.track1);
    EXPECT_EQ(frame.m_song->GetTempoMap()->GetLength(), c.tempos);
    EXPECT_EQ(frame.m_song->GetMeterMap()->GetLength(), c.meters);
    EXPECT_EQ(frame.m_song->GetMarkerMap()->GetLength(), c.markers);
    // Unselected tracks never change.
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 2)), Times({0, 960, 1920, 2880}));
    if (c.cut)
    {
        ASSERT_NE(ClipboardSong.song, nullptr);
        EXPECT_EQ(ClipboardSong.lastEventTime, c.thru - c.from + 1);
        EXPECT_EQ(EventTimes(ClipOfTrack(ClipboardSong.song, 1)), c.clipboard1);
    }
    else
    {
        EXPECT_EQ(ClipboardSong.lastEventTime, 77) << "Delete never touches the clipboard";
    }

    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_TRUE(command->Redo());
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 1)), c.track1);
    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyCutDelete, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(ClipEdit, CutOfMapsCopiesThemIntoTheClipboardRenumbered)
{
    sel->SetTickRange(0, 4000);
    std::unique_ptr<CCmdCutOrDelete> command(MakeCutOrDelete(true, false, true, false, false));
    ASSERT_TRUE(command->Execute(sel));
    CSeq* clip = ClipboardSong.song;
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(ClipboardSong.hasTempoChanges);
    EXPECT_TRUE(ClipboardSong.hasMeterChanges);
    ASSERT_EQ(clip->GetMarkerMap()->GetLength(), 2);
    EXPECT_STREQ(clip->GetMarkerMap()->GetAt(1).GetName(), "Intro");
    EXPECT_EQ(clip->GetMarkerMap()->GetTickTime(clip->GetMarkerMap()->GetAt(1)), 960);
    // The tempo at From, then the change of the range at its time - From.
    ASSERT_GE(clip->GetTempoMap()->GetLength(), 2);
    EXPECT_EQ(clip->GetTempoMap()->GetAt(clip->GetTempoMap()->GetLength() - 1).GetTime(), 3840);
    bool measure3 = false;
    for (int i = 0; i < clip->GetMeterMap()->GetLength(); ++i)
        measure3 = measure3 || clip->GetMeterMap()->GetAt(i).GetMeasure() == 3;
    EXPECT_TRUE(measure3);
}

TEST_F(ClipEdit, CopyOfMarkersOnlyAsksNothingAndChangesNothing)
{
    // 500..1900 holds the marker "Intro" and nothing else.
    sel->SetTickRange(500, 1900);
    CCmdCopy copy;
    ASSERT_TRUE(copy.Prompt(sel));
    EXPECT_FALSE(copy.CanUndo());
    ASSERT_NE(ClipboardSong.song, nullptr);
    const CMarkerMap* markers = ClipboardSong.song->GetMarkerMap();
    ASSERT_EQ(markers->GetLength(), 1);
    EXPECT_STREQ(markers->GetAt(0).GetName(), "Intro");
    EXPECT_EQ(markers->GetTickTime(markers->GetAt(0)), 460);
    EXPECT_EQ(ClipboardSong.song->GetTracks()->GetCount(), 0);
    EXPECT_FALSE(ClipboardSong.hasTempoChanges);
    EXPECT_TRUE(IsClipboardSongAvailable());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(ClipEdit, AWhollySelectedClipIsCopiedLinkedOrWithItsOwnEvents)
{
    SelectTrackRange(1, 0, 7679);
    for (const bool linked : {true, false})
    {
        SCOPED_TRACE(linked ? "linked" : "duplicated");
        CCmdCopy copy;
        copy.m_tempos = copy.m_meters = copy.m_markers = false;
        copy.m_linkedClips = linked;
        ASSERT_TRUE(copy.Execute(sel));
        const CStream* source = ClipOfTrack(frame.m_song, 1);
        const CStream* copied = ClipOfTrack(ClipboardSong.song, 1);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(EventTimes(copied), kAll);
        EXPECT_EQ(copied->GetEventsUID() == source->GetEventsUID(), linked);
        EXPECT_EQ(ClipboardSong.song->GetTracks()->GetCount(), 1);
    }
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(ClipEdit, CopyWithTempoChangesOffStillShapesTheClipboardTiming)
{
    sel->SetTickRange(3000, 4000);
    ASSERT_TRUE(sel->SelectTrack(2, 1));
    CCmdCopy copy;
    copy.m_tempos = false;
    copy.m_meters = copy.m_markers = false;
    ASSERT_TRUE(copy.Execute(sel));
    ASSERT_NE(ClipboardSong.song, nullptr);
    EXPECT_EQ(ClipboardSong.song->GetTempoMap()->GetLength(), 2);
    EXPECT_FALSE(ClipboardSong.hasTempoChanges);
    EXPECT_TRUE(IsClipboardSongAvailable());
}

TEST_F(ClipEdit, TheDeleteKeyDeletesAtOnceAndKeepsTheCutChoices)
{
    SelectTrackRange(2, 0, 959);
    ClearClipboardSong();
    const CutChoices before = GetCutChoices();
    ASSERT_EQ(DeleteSelectionNow(sel), 1);
    EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 2)), Times({960, 1920, 2880}));
    EXPECT_EQ(GetUndoActionCount(), 1);
    const CutChoices after = GetCutChoices();
    EXPECT_EQ(before.tempos, after.tempos);
    EXPECT_EQ(before.deleteHole, after.deleteHole);
    EXPECT_EQ(before.alignToMeasures, after.alignToMeasures);
    EXPECT_EQ(ClipboardSong.song, nullptr);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

// Audio: track 3 holds one event of 176,400 samples at time 0.
class AudioClipEdit : public ClipEdit
{
protected:
    void SetUp() override
    {
        ClipEdit::SetUp();
        ASSERT_TRUE(AddAudioTrack(frame.m_song, 3, kSamples));
        dump0 = DumpSong(frame.m_song);
        sel->AddTrackToScope(3);
        sel->SetTickRange(480, 1439);
        ASSERT_TRUE(sel->SelectTrack(3, 1));
        from = sel->GetFromSample();
        thru = sel->GetThruSample();
        ASSERT_LT(0, from);
        ASSERT_LT(thru, kSamples);
    }
    void TearDown() override
    {
        SetAudioClipDeleteForSplit(nullptr);
        ClipEdit::TearDown();
    }

    // (start sample, length) of every audio event of track 3's clip.
    std::vector<std::pair<long, long>> Parts(CSeq* song)
    {
        std::vector<std::pair<long, long>> parts;
        const CStream* clip = ClipOfTrack(song, 3);
        for (int i = 0; clip && i < clip->GetLength(); ++i)
        {
            long start = 0, end = 0;
            clip->GetRefAtSamples(i, &start, &end);
            parts.emplace_back(start, end - start);
        }
        return parts;
    }

    static constexpr long kSamples = 176400;
    long from = 0, thru = 0;
};

TEST_F(AudioClipEdit, CopyStraddlingFromTakesOnlyTheRangeWhenSplitting)
{
    CCmdCopy copy;
    copy.m_splitAudio = true;
    ASSERT_TRUE(copy.Execute(sel));
    ASSERT_NE(ClipboardSong.song, nullptr);
    EXPECT_EQ(Parts(ClipboardSong.song), (std::vector<std::pair<long, long>>{{0, thru - from}}));
    EXPECT_EQ(DumpSong(frame.m_song), dump0);

    // Without splitting an event that starts before From is not copied.
    CCmdCopy whole;
    whole.m_tempos = whole.m_meters = whole.m_markers = false;
    whole.m_splitAudio = false;
    ASSERT_TRUE(whole.Execute(sel));
    EXPECT_EQ(ClipboardSong.song, nullptr);
}

TEST_F(AudioClipEdit, CutStraddlingFromLeavesBothOuterParts)
{
    std::unique_ptr<CCmdCutOrDelete> cut(MakeCutOrDelete(true, true, false, false, false));
    ASSERT_TRUE(cut->Execute(sel));
    EXPECT_EQ(Parts(frame.m_song), (std::vector<std::pair<long, long>>{{0, from}, {thru, kSamples - thru}}));
    EXPECT_EQ(Parts(ClipboardSong.song), (std::vector<std::pair<long, long>>{{0, thru - from}}));
    ASSERT_TRUE(cut->Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(AudioClipEdit, CutWithoutSplittingLeavesAudioThatStartsBeforeFrom)
{
    std::unique_ptr<CCmdCutOrDelete> cut(MakeCutOrDelete(true, true, false, false, false));
    cut->m_splitAudio = false;
    ASSERT_TRUE(cut->Execute(sel));
    EXPECT_EQ(Parts(frame.m_song), (std::vector<std::pair<long, long>>{{0, kSamples}}));
    EXPECT_EQ(ClipboardSong.song, nullptr);
}

int RefuseAfterFirst(CAudEvent* clip, long from, long to)
{
    // The engine cuts the first part, then runs out of room for the second.
    static int calls = 0;
    return ++calls % 2 == 1 ? clip->Delete(from, to) : 0;
}

TEST_F(AudioClipEdit, ASplitTheEngineRefusesFailsTheCommandAndChangesNothing)
{
    for (const bool cut : {true, false})
    {
        SCOPED_TRACE(cut ? "Cut" : "Delete");
        SetAudioClipDeleteForSplit(RefuseAfterFirst);
        std::unique_ptr<CCmdCutOrDelete> command(MakeCutOrDelete(cut, true, false, false, false));
        EXPECT_FALSE(command->Execute(sel));
        EXPECT_FALSE(command->CanUndo());
        EXPECT_EQ(DumpSong(frame.m_song), dump0);
        EXPECT_EQ(ClipboardSong.song, nullptr);
    }
}

int RefuseEveryCut(CAudEvent*, long, long)
{
    return 0;
}

// A Copy whose cut of the audio at the range's ends the engine refuses
// fails: the clipboard never gets audio from outside the range as if it
// lay inside, and the song is untouched.
TEST_F(AudioClipEdit, ACopyWhoseCutTheEngineRefusesCopiesNothing)
{
    SetAudioClipDeleteForSplit(RefuseEveryCut);
    CCmdCopy copy;
    copy.m_splitAudio = true;
    EXPECT_FALSE(copy.Execute(sel));
    EXPECT_EQ(ClipboardSong.song, nullptr);
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(AudioClipEdit, SplittingAtAnEdgeOrOnANoteDoesNothing)
{
    CStream* clip = ClipOfTrack(frame.m_song, 3);
    EXPECT_EQ(SplitAudioEventAt(clip, 0, 0), AudioSplitNone);
    EXPECT_EQ(SplitAudioEventAt(clip, 0, kSamples), AudioSplitNone);
    EXPECT_EQ(SplitAudioEventAt(ClipOfTrack(frame.m_song, 1), 0, 10), AudioSplitNone);
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_EQ(SplitAudioEventAt(clip, 0, 1000), AudioSplitDone);
    EXPECT_EQ(Parts(frame.m_song), (std::vector<std::pair<long, long>>{{0, 1000}, {1000, kSamples - 1000}}));
}

} // namespace

// Cut and Delete take the selected events of a clip out together, in one
// pass over the clip: scattered events, a block, both ends, and the first
// and last alone leave exactly the others, in order; the clipboard gets the
// cut ones; Undo brings back the first dump, Redo the same clip again.
TEST_F(ClipEdit, CutAndDeleteOfSelectedEventsTakeOutExactlyThoseAndUndoPutsThemBack)
{
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"scattered", {1, 3, 5, 8, 13}},
        {"block", {4, 5, 6, 7, 8, 9}},
        {"both ends", {0, 1, 2, 13, 14, 15}},
        {"first and last", {0, 15}},
        {"all but one", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}},
    };
    for (const bool cut : {true, false})
        for (const auto& [name, indexes] : cases)
        {
            SCOPED_TRACE(std::string(cut ? "Cut " : "Delete ") + name);
            CStream* clip = ClipOfTrack(frame.m_song, 1);
            ASSERT_NE(clip, nullptr);
            ASSERT_EQ(EventTimes(clip), kAll);
            sel->SelectNone();
            for (const int i : indexes)
                ASSERT_TRUE(sel->SelectEvent(clip, i));
            Times kept;
            for (int i = 0, k = 0; i < static_cast<int>(kAll.size()); ++i)
                if (k < static_cast<int>(indexes.size()) && indexes[k] == i)
                    ++k;
                else
                    kept.push_back(kAll[i]);
            ClearClipboardSong();

            std::unique_ptr<CCmdCutOrDelete> command(MakeCutOrDelete(cut, true, false, false, false));
            ASSERT_TRUE(command->Execute(sel));
            EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 1)), kept);
            EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 2)), Times({0, 960, 1920, 2880}));
            if (cut)
            {
                ASSERT_NE(ClipboardSong.song, nullptr);
                EXPECT_EQ(EventTimes(ClipOfTrack(ClipboardSong.song, 1)).size(), indexes.size());
            }
            ASSERT_TRUE(command->Undo());
            EXPECT_EQ(DumpSong(frame.m_song), dump0);
            ASSERT_TRUE(command->Redo());
            EXPECT_EQ(EventTimes(ClipOfTrack(frame.m_song, 1)), kept);
            ASSERT_TRUE(command->Undo());
            EXPECT_EQ(DumpSong(frame.m_song), dump0);
        }
}

// Two linked clips share their events: the events selected through each are
// cut, the second clip's marks following what the first clip's walk took
// out, and both clips end with the same events; Undo puts them back.
TEST_F(ClipEdit, CutThroughTwoLinkedClipsTakesOutWhatEachSelects)
{
    CStream* first = ClipOfTrack(frame.m_song, 1);
    ASSERT_NE(first, nullptr);
    CTrack* track2 = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(2, &track2));
    CStream* second = first->CreateCopy(track2, CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_NE(second, nullptr);
    second->SetStartTime(first->GetStartTime() + 10000);
    dump0 = DumpSong(frame.m_song);
    sel->SelectNone();
    for (const int i : {1, 3})
        ASSERT_TRUE(sel->SelectEvent(first, i));
    for (const int i : {5, 6, 15})
        ASSERT_TRUE(sel->SelectEvent(second, i));
    const Times kept = {0, 960, 1920, 3360, 3840, 4320, 4800, 5280, 5760, 6240, 6720};

    std::unique_ptr<CCmdCutOrDelete> command(MakeCutOrDelete(true, true, false, false, false));
    ASSERT_TRUE(command->Execute(sel));
    EXPECT_EQ(EventTimes(first), kept);
    Times shifted;
    for (const long t : kept)
        shifted.push_back(t + 10000);
    EXPECT_EQ(EventTimes(second), shifted);
    EXPECT_EQ(first->GetEventsUID(), second->GetEventsUID());
    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_TRUE(command->Redo());
    EXPECT_EQ(EventTimes(first), kept);
    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

// Cut takes the selected events of several clips at once: two clips of
// track 1, the clip of track 2 and a clip of track 3 linked to track 1's
// first clip. Undo gives back the song before and Redo the song after,
// event for event, clip for clip and link for link, as often as they are
// asked for.
TEST_F(ClipEdit, UndoAndRedoOfACutAcrossClipsAndTracksGiveBackEachSongExactly)
{
    CStream* lead = ClipOfTrack(frame.m_song, 1);
    CStream* bass = ClipOfTrack(frame.m_song, 2);
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(bass, nullptr);
    CStream* later = CStream::Create(lead->GetParentTrack(), 8, CStream::RecordInTrack);
    ASSERT_NE(later, nullptr);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(later->Append(ClipboardTestNote(9600 + 240 * i, 70 + i)));
    CStream* linked = LinkTrack1ClipOnTrack3(20000);
    ASSERT_NE(linked, nullptr);

    struct Marks
    {
        CStream* clip;
        std::vector<int> indexes;
    };
    const struct
    {
        const char* name;
        std::vector<Marks> marks;
    } cases[] = {
        {"scattered in every clip", {{lead, {0, 3, 4, 9, 15}}, {later, {1, 2, 7}}, {bass, {0, 2}}, {linked, {6, 11}}}},
        {"a block in two tracks", {{lead, {2, 3, 4, 5, 6, 7}}, {bass, {1, 2, 3}}}},
        {"through the linked clip alone", {{linked, {0, 1, 14, 15}}}},
        {"all of one clip but one", {{later, {0, 1, 2, 3, 4, 5, 7}}, {lead, {8}}}},
    };
    for (const bool cut : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(cut ? "Cut " : "Delete ") + c.name);
            sel->SelectNone();
            size_t selected = 0;
            for (const Marks& m : c.marks)
                for (const int i : m.indexes)
                {
                    ASSERT_TRUE(sel->SelectEvent(m.clip, i));
                    ++selected;
                }
            ClearClipboardSong();

            std::unique_ptr<CCmdCutOrDelete> command(MakeCutOrDelete(cut, true, false, false, false));
            ASSERT_TRUE(command->Execute(sel));
            const std::string after = DumpSong(frame.m_song);
            EXPECT_NE(after, dump0);
            EXPECT_EQ(lead->GetLength(), linked->GetLength());
            EXPECT_EQ(lead->GetEventsUID(), linked->GetEventsUID());
            if (cut)
            {
                ASSERT_NE(ClipboardSong.song, nullptr);
                size_t copied = 0;
                for (int t = 1; t <= 3; ++t)
                {
                    CTrack* track = nullptr;
                    if (!ClipboardSong.song->GetTracks()->Lookup(t, &track))
                        continue;
                    for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
                        copied += static_cast<size_t>(track->GetStreams()->GetAt(s)->GetLength());
                }
                EXPECT_EQ(copied, selected);
            }
            for (int round = 0; round < 2; ++round)
            {
                ASSERT_TRUE(command->Undo());
                EXPECT_EQ(DumpSong(frame.m_song), dump0);
                ASSERT_TRUE(command->Redo());
                EXPECT_EQ(DumpSong(frame.m_song), after);
            }
            ASSERT_TRUE(command->Undo());
            EXPECT_EQ(DumpSong(frame.m_song), dump0);
        }
}
