// Commands through the real song model and hint broadcast: each kind of
// change is made on the snapshot's copies, swapped in, taken back and made
// again, and the song and the hints the views receive are checked at every
// step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"

namespace {

typedef std::vector<std::string> Hints;

struct UndoCase
{
    const char* name;
    std::function<CCommand*()> make;
    // Selects what the command works on, in the view's selection.
    std::function<void(CTrkEvtSelection*, CSeq*)> select;
    Hints executed, undone, redone;
};

void SelectNothing(CTrkEvtSelection*, CSeq*) {}

void SelectFirstClip(CTrkEvtSelection* selection, CSeq* song)
{
    selection->SelectStream(FirstStreamOf(song, 1));
}

const UndoCase kUndoCases[] = {
    {"ChangeOneStream", [] { return new CTestTransposeCommand; }, SelectFirstClip,
     {"6 1", "14 1", "12 selection"}, {"6 1", "14 1", "12 selection"}, {"6 1", "14 1", "12 selection"}},
    {"CreateTrack", [] { return new CTestCreateTrackCommand(5); }, SelectNothing,
     {"14 5", "12 selection"}, {"17 5 present", "12 selection"}, {"14 5", "12 selection"}},
    {"DeleteTrack", [] { return new CTestDeleteTrackCommand(2); }, SelectNothing,
     {"17 2 present", "12 selection"}, {"14 2", "12 selection"}, {"17 2 present", "12 selection"}},
    {"DeleteClip", [] { return new CTestDeleteClipCommand(1); }, SelectNothing,
     {"16 stream present", "6 1", "12 selection"}, {"6 1", "14 1", "12 selection"},
     {"16 stream present", "6 1", "12 selection"}},
    {"ChangeTempoMap", [] { return new CTestMapCommand(CTestMapCommand::Tempo); }, SelectNothing,
     {"1 -1", "12 selection"}, {"1 -1", "12 selection"}, {"1 -1", "12 selection"}},
    {"ChangeMeterMap", [] { return new CTestMapCommand(CTestMapCommand::Meter); }, SelectNothing,
     {"2 -1", "12 selection"}, {"2 -1", "12 selection"}, {"2 -1", "12 selection"}},
    {"ChangeMarkerMap", [] { return new CTestMapCommand(CTestMapCommand::Markers); }, SelectNothing,
     {"0 -1", "12 selection"}, {"0 -1", "12 selection"}, {"0 -1", "12 selection"}},
};

// Test names and failure messages show the case by its name.
void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandUndo : public testing::TestWithParam<UndoCase>
{
};

TEST_P(CommandUndo, ExecuteUndoRedoSwapTheSongAndTellTheViewsInOrder)
{
    const UndoCase& c = GetParam();
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CLoggingView* view = frame.OpenView();
    ASSERT_NE(view, nullptr);
    c.select(view->m_selection.get(), frame.m_song);
    std::unique_ptr<CCommand> command(c.make());

    const std::string dump0 = DumpSong(frame.m_song);
    ASSERT_TRUE(command->Execute(view->m_selection.get()));
    const std::string dump1 = DumpSong(frame.m_song);
    EXPECT_NE(dump1, dump0);
    EXPECT_EQ(view->TakeHints(), c.executed);

    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_EQ(view->TakeHints(), c.undone);

    ASSERT_TRUE(command->Redo());
    EXPECT_EQ(DumpSong(frame.m_song), dump1);
    EXPECT_EQ(view->TakeHints(), c.redone);
    command.reset();
}

INSTANTIATE_TEST_SUITE_P(Changes, CommandUndo, testing::ValuesIn(kUndoCases),
                         [](const testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// The dump the undo tests compare tells apart what an Undo must restore:
// the order of a track's clips and which clips share their events.
TEST(SongDumpTest, TellsTheOrderOfClipsAndTheirLinksApart)
{
    CSeq* song = CSeq::Create();
    ASSERT_NE(nullptr, song);
    CTrack* track = CTrack::Create(song, 1);
    CStream* first = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
    ASSERT_NE(nullptr, first);
    CEvent note(CEvent::Note);
    note.SetKey(60);
    note.SetVel(100);
    note.SetDur(10);
    ASSERT_TRUE(first->InsertAt(0, note));
    CStream* second = first->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_NE(nullptr, second);
    second->SetStartTime(480);
    const std::string linked = DumpSong(song);

    // The same clips in the other order.
    CStreamPtrArray* clips = track->GetStreams();
    ASSERT_EQ(2, clips->GetCount());
    clips->RemoveAt(0);
    clips->InsertAt(1, first);
    EXPECT_NE(linked, DumpSong(song));
    clips->RemoveAt(0);
    clips->InsertAt(1, second);
    ASSERT_EQ(linked, DumpSong(song));

    // The same clips and events, no longer linked.
    ASSERT_TRUE(second->Unshare());
    EXPECT_NE(linked, DumpSong(song));
    CSeq::Destroy(song);
}

TEST(CommandState, UndoAndRedoAreRefusedOutOfTheirState)
{
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CLoggingView* view = frame.OpenView();
    CTestTransposeCommand never;
    EXPECT_FALSE(never.Undo());
    EXPECT_FALSE(never.Redo());

    // A command without a DoIt of its own fails and leaves the song alone.
    struct CFailing : CCommand
    {
        UINT GetCommandId() override { return 0; }
    } failing;
    const std::string dump0 = DumpSong(frame.m_song);
    EXPECT_FALSE(failing.Execute(view->m_selection.get()));
    EXPECT_FALSE(failing.Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);

    CTestTransposeCommand twice;
    SelectFirstClip(view->m_selection.get(), frame.m_song);
    ASSERT_TRUE(twice.Execute(view->m_selection.get()));
    EXPECT_FALSE(twice.Redo());
    EXPECT_TRUE(twice.Undo());
    EXPECT_FALSE(twice.Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

// Run from a script, a command without options executes and gives the
// script its empty value.
TEST(CommandState, RunFromScriptExecutesAndAnswersTheEmptyValue)
{
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CLoggingView* view = frame.OpenView();
    SelectFirstClip(view->m_selection.get(), frame.m_song);
    const std::string dump0 = DumpSong(frame.m_song);
    CTestTransposeCommand command;
    const ScriptValue result = command.RunFromScript(view->m_selection.get(), CScriptArgVector({ScriptValue()}));
    EXPECT_EQ(result.kind, ScriptValue::Empty);
    EXPECT_TRUE(command.CanUndo());
    EXPECT_NE(DumpSong(frame.m_song), dump0);
}

// A whole track that the song no longer holds: no snapshot, no run, and
// nothing of the song changes.
TEST(CommandState, ASelectionNamingAMissingTrackRunsNothing)
{
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CLoggingView* view = frame.OpenView();
    view->m_selection->SelectTrack(2, 1);
    CTrack* track = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(2, &track));
    CTrack::Destroy(track);
    const std::string dump0 = DumpSong(frame.m_song);
    view->TakeHints();

    CTestTransposeCommand command;
    EXPECT_FALSE(command.Execute(view->m_selection.get()));
    EXPECT_EQ(command.GetSnapshot(), nullptr);
    EXPECT_FALSE(command.CanUndo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_EQ(view->TakeHints(), Hints());
}

// The copy of a stream shares the live stream's events until the edit
// changes them: an edit that changes nothing copies no event.
TEST(CommandSnapshot, AnEditThatChangesNothingCopiesNoEvent)
{
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CLoggingView* view = frame.OpenView();
    SelectFirstClip(view->m_selection.get(), frame.m_song);
    CStream* live = FirstStreamOf(frame.m_song, 1);

    CTestNothingCommand nothing;
    ASSERT_TRUE(nothing.Execute(view->m_selection.get()));
    CStream* copy = FirstStreamOf(nothing.GetSnapshot()->GetShadowSeq(), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEventsUID(), live->GetEventsUID());

    CTestTransposeCommand change;
    ASSERT_TRUE(change.Execute(view->m_selection.get()));
    CStream* edited = FirstStreamOf(change.GetSnapshot()->GetShadowSeq(), 1);
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited->GetEventsUID(), live->GetEventsUID());
}

// A clip linked to the edited one shares its events: the snapshot copies
// both, the edit shows in both, and Undo takes it back from both.
TEST(CommandSnapshot, LinkedClipsOfTheSongAreCopiedAndSwappedTogether)
{
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CStream* clip = FirstStreamOf(frame.m_song, 1);
    CTrack* other = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(2, &other));
    CStream* linked = clip->CreateCopy(other, CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_NE(linked, nullptr);
    CLoggingView* view = frame.OpenView();
    view->m_selection->SelectStream(clip);
    const std::string dump0 = DumpSong(frame.m_song);
    const int key = clip->GetAt(0).GetKey();
    view->TakeHints();

    CTestTransposeCommand command;
    ASSERT_TRUE(command.Execute(view->m_selection.get()));
    EXPECT_EQ(clip->GetAt(0).GetKey(), key + 1);
    EXPECT_EQ(linked->GetAt(0).GetKey(), key + 1);
    EXPECT_EQ(clip->GetEventsUID(), linked->GetEventsUID()) << "still linked after the swap";
    EXPECT_EQ(view->TakeHints(), (Hints{"6 1", "6 2", "14 1", "14 2", "12 selection"}));
    ASSERT_TRUE(command.Undo());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_EQ(linked->GetAt(0).GetKey(), key);
}

// Hears whether a stream is destroyed.
class CDestroyWatch : public IStreamAdviseSink
{
public:
    explicit CDestroyWatch(CStream* stream) { stream->Advise(this); }
    void OnStreamDestroy(CStream*) override { m_destroyed = true; }
    bool m_destroyed = false;
};

struct DropCase
{
    const char* name;
    std::function<CCommand*()> make;
    bool undoFirst;
    // The stream watched: of the live song's track, or of the shadow song's.
    int track;
    bool inShadow;
    bool destroyed;
};

const DropCase kDropCases[] = {
    {"DoneCreateKeepsTheNewTrack", [] { return new CTestCreateTrackCommand(5); }, false, 5, false, false},
    {"UndoneCreateFreesTheNewTrack", [] { return new CTestCreateTrackCommand(5); }, true, 5, true, true},
    {"DoneDeleteFreesTheDeletedTrack", [] { return new CTestDeleteTrackCommand(2); }, false, 2, true, true},
    {"UndoneDeleteKeepsTheTrack", [] { return new CTestDeleteTrackCommand(2); }, true, 2, false, false},
    {"DoneChangeFreesTheEarlierCopy", [] { return new CTestTransposeCommand; }, false, 1, true, true},
    {"UndoneChangeFreesTheEditedCopy", [] { return new CTestTransposeCommand; }, true, 1, true, true},
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandDrop : public testing::TestWithParam<DropCase>
{
};

TEST_P(CommandDrop, DeletingTheCommandFreesWhatItsSnapshotHolds)
{
    const DropCase& c = GetParam();
    CEditTestFrame frame;
    FillTestSong(frame.m_song);
    CLoggingView* view = frame.OpenView();
    SelectFirstClip(view->m_selection.get(), frame.m_song);
    CCommand* command = c.make();
    ASSERT_TRUE(command->Execute(view->m_selection.get()));
    if (c.undoFirst)
    {
        ASSERT_TRUE(command->Undo());
    }
    const std::string before = DumpSong(frame.m_song);

    CStream* watched = FirstStreamOf(c.inShadow ? command->GetSnapshot()->GetShadowSeq() : frame.m_song, c.track);
    ASSERT_NE(watched, nullptr);
    CDestroyWatch watch(watched);
    delete command;
    EXPECT_EQ(watch.m_destroyed, c.destroyed);
    if (!c.destroyed)
        watched->Unadvise(&watch);
    EXPECT_EQ(DumpSong(frame.m_song), before);
}

INSTANTIATE_TEST_SUITE_P(Drops, CommandDrop, testing::ValuesIn(kDropCases),
                         [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

} // namespace
