// A view edits private copies of a track or a map and commits them in one
// swap; Undo and Redo swap again, and an edit never committed changes
// nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"

namespace {

typedef std::vector<std::string> Hints;

// 1019 "Draw Tempos", the name the tempo view gives such an edit.
const int kNameId = 1019;

// Looked up anew at each use, so a test reads the track that is in the song at that moment and not
// one kept from before a swap.
CTrack* TrackOf(CSeq* song, int number)
{
    CTrack* track = nullptr;
    song->GetTracks()->Lookup(number, &track);
    return track;
}

// The song is compared as text: dump0 holds its state before the edit, and any difference that the
// dump shows counts as a change.
class DupeAndSwap : public testing::Test
{
protected:
    void SetUp() override
    {
        FillTestSong(frame.m_song);
        view = frame.OpenView();
        ASSERT_NE(view, nullptr);
        dump0 = DumpSong(frame.m_song);
    }

    // Commit, Undo and Redo, each with the hints it sends.
    void CommitUndoRedo(CUndoDupeAndSwap* action, const Hints& hints)
    {
        // The action accepts one move at a time: Undo needs a commit, a second commit is refused,
        // and Redo needs an Undo. The refused calls must not send hints, as the lists compared
        // after them are exact.
        EXPECT_FALSE(action->Undo()) << "nothing to take back before the commit";
        ASSERT_TRUE(action->Commit());
        EXPECT_FALSE(action->Commit());
        const std::string dump1 = DumpSong(frame.m_song);
        // Guards the checks below: with an edit that had no effect, Undo and Redo would seem to
        // work whatever they did.
        EXPECT_NE(dump1, dump0);
        EXPECT_EQ(view->TakeHints(), hints);
        EXPECT_FALSE(action->Redo());
        ASSERT_TRUE(action->Undo());
        EXPECT_EQ(DumpSong(frame.m_song), dump0);
        EXPECT_EQ(view->TakeHints(), hints);
        ASSERT_TRUE(action->Redo());
        EXPECT_EQ(DumpSong(frame.m_song), dump1);
        EXPECT_EQ(view->TakeHints(), hints);
    }

    CEditTestFrame frame;
    CLoggingView* view = nullptr;
    std::string dump0;
};

TEST_F(DupeAndSwap, ATrackEditedInItsCopyIsCommittedInOneSwap)
{
    CTrack* shadow = nullptr;
    // This action is not put into the history, so the test owns it and deletes it at the end.
    std::unique_ptr<CUndoDupeAndSwap> action(CUndoDupeAndSwap::ForTrack(kNameId, TrackOf(frame.m_song, 2), &shadow));
    ASSERT_TRUE(action && shadow);
    ASSERT_NE(shadow, TrackOf(frame.m_song, 2));
    shadow->SetName("Double bass");
    CStream* clip = shadow->GetStreams()->GetAt(0);
    // The event is a local copy, so the new velocity reaches the clip through SetAt.
    CEvent note = clip->GetAt(1);
    note.SetVel(30);
    clip->SetAt(1, note);
    EXPECT_EQ(DumpSong(frame.m_song), dump0) << "the live song is untouched until the commit";
    CommitUndoRedo(action.get(), {"6 2", "14 2", "12 selection"});
}

TEST_F(DupeAndSwap, TheTempoAndMeterMapsAreCommittedInOneSwap)
{
    CTempoMap* tempos = nullptr;
    std::unique_ptr<CUndoDupeAndSwap> tempo(
        CUndoDupeAndSwap::ForTempoMap(kNameId, frame.m_song->GetTempoMap(), &tempos));
    ASSERT_TRUE(tempo && tempos);
    ASSERT_NE(tempos, frame.m_song->GetTempoMap());
    ASSERT_TRUE(tempos->Add(CTempo(2880, 7000)));
    CommitUndoRedo(tempo.get(), {"1 -1", "12 selection"});
    // The helper ends with a Redo, so the added tempo stays in the song when its action is
    // deleted.
    tempo.reset();

    // The baseline is taken again because the song now includes the new tempo; compared with the
    // old dump, the Undo of the meter edit would seem to fail.
    dump0 = DumpSong(frame.m_song);
    CMeterMap* meters = nullptr;
    std::unique_ptr<CUndoDupeAndSwap> meter(
        CUndoDupeAndSwap::ForMeterMap(1519, frame.m_song->GetMeterMap(), &meters));
    ASSERT_TRUE(meter && meters);
    ASSERT_TRUE(meters->Add(CMeterKey(5, 7, CMeterKey::Eighth, 3)));
    CommitUndoRedo(meter.get(), {"2 -1", "12 selection"});
}

TEST_F(DupeAndSwap, AnEditNeverCommittedChangesNothing)
{
    CTrack* shadow = nullptr;
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(kNameId, TrackOf(frame.m_song, 1), &shadow);
    ASSERT_NE(action, nullptr);
    CStream* clip = shadow->GetStreams()->GetAt(0);
    clip->RemoveAt(0, 2);
    // Deleting the action drops the edited copy with it; the live track was not touched and no
    // view is told.
    delete action;
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_EQ(view->TakeHints(), Hints());
}

TEST_F(DupeAndSwap, CommitAndRecordPutsTheActionIntoTheHistoryFirst)
{
    // The history is shared by the whole program, so it is emptied before entries are counted.
    ClearUndoHistory();
    CTrack* shadow = nullptr;
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(kNameId, TrackOf(frame.m_song, 1), &shadow);
    ASSERT_NE(action, nullptr);
    shadow->SetPatch(33);
    ASSERT_TRUE(action->CommitAndRecord());
    // The second call is refused and adds nothing, as the count of one below confirms.
    EXPECT_FALSE(action->CommitAndRecord());
    ASSERT_EQ(GetUndoActionCount(), 1);
    EXPECT_EQ(GetUndoActionAt(0), action);
    EXPECT_EQ(TrackOf(frame.m_song, 1)->GetPatch(), 33);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(TrackOf(frame.m_song, 1)->GetPatch(), 33);
    // The history owns the recorded action, so clearing it is what deletes the action, here while
    // the song still exists.
    ClearUndoHistory();
}

TEST_F(DupeAndSwap, NoTrackGivesNoAction)
{
    // Starts as a non-null value that is not used as a track, so the last check proves that
    // ForTrack itself sets the pointer to null.
    CTrack* shadow = reinterpret_cast<CTrack*>(&shadow);
    EXPECT_EQ(CUndoDupeAndSwap::ForTrack(kNameId, nullptr, &shadow), nullptr);
    EXPECT_EQ(shadow, nullptr);
}

} // namespace
