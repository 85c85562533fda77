// Every open view's selection follows the events that a command's swap
// moves, through the mirror the snapshot keeps of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"

namespace {

// The indexes of the selected events of a stream.
std::vector<int> Marked(CTrkEvtSelection* selection, CStream* stream)
{
    // Asks about each event by index, so the result shows where the selected events sit now: a
    // note that moves from index 2 to 0 is listed as 0.
    std::vector<int> marked;
    for (int i = 0; i < stream->GetLength(); ++i)
        if (selection->IsEventSelected(stream, i, 0, nullptr, nullptr))
            marked.push_back(i);
    return marked;
}

// Two views select different halves of one four-note clip, so a command run from one view shows
// what happens to the other's selection. The view pointers are not owned here: each view is
// deleted with its window, at the latest when the frame is destroyed.
class Mirrors : public testing::Test
{
protected:
    void SetUp() override
    {
        FillTestSong(frame.m_song);
        // This pointer stays in use across Execute, Undo and Redo: the tests expect the same
        // stream object to change its contents rather than be replaced.
        clip = FirstStreamOf(frame.m_song, 1);
        first = frame.OpenView();
        second = frame.OpenView();
        ASSERT_TRUE(first && second);
        // The first view marks the first two notes, the second the last two.
        first->m_selection->SelectEvent(clip, 0);
        first->m_selection->SelectEvent(clip, 1);
        second->m_selection->SelectEvent(clip, 2);
        second->m_selection->SelectEvent(clip, 3);
    }

    CEditTestFrame frame;
    CStream* clip = nullptr;
    CLoggingView* first = nullptr;
    CLoggingView* second = nullptr;
};

TEST_F(Mirrors, TwoViewsFollowADeletionAndReturnOnUndo)
{
    const long from = first->m_selection->GetFrom();
    const long thru = first->m_selection->GetThru();
    // Kept because the second view's notes change index but not time: its range must start at the
    // same place after the deletion.
    const long secondFrom = second->m_selection->GetFrom();
    CTestDeleteEventsCommand command;
    ASSERT_TRUE(command.Execute(first->m_selection.get()));
    ASSERT_EQ(clip->GetLength(), 2);
    // The second view's notes moved down to 0 and 1; the first view's are gone.
    EXPECT_EQ(Marked(second->m_selection.get(), clip), (std::vector<int>{0, 1}));
    EXPECT_EQ(Marked(first->m_selection.get(), clip), std::vector<int>());
    EXPECT_EQ(second->m_selection->GetFrom(), secondFrom);

    ASSERT_TRUE(command.Undo());
    ASSERT_EQ(clip->GetLength(), 4);
    // Undo must bring back the selection of the deleted notes as well as the notes, and return the
    // second view's marks from 0 and 1 to 2 and 3.
    EXPECT_EQ(Marked(first->m_selection.get(), clip), (std::vector<int>{0, 1}));
    EXPECT_EQ(Marked(second->m_selection.get(), clip), (std::vector<int>{2, 3}));
    EXPECT_EQ(first->m_selection->GetFrom(), from);
    EXPECT_EQ(first->m_selection->GetThru(), thru);

    ASSERT_TRUE(command.Redo());
    EXPECT_EQ(Marked(second->m_selection.get(), clip), (std::vector<int>{0, 1}));
}

TEST_F(Mirrors, AViewThatClosesGivesUpItsMirrorInEverySnapshot)
{
    CTestDeleteEventsCommand deleteFirst;
    ASSERT_TRUE(deleteFirst.Execute(first->m_selection.get()));
    CTestTransposeCommand transpose;
    // Runs from the second view, whose notes are at indexes 0 and 1 by now, so both snapshots are
    // taken while two views are open.
    ASSERT_TRUE(transpose.Execute(second->m_selection.get()));
    // A snapshot mirrors every open view, not only the one whose selection the command ran on.
    ASSERT_EQ(deleteFirst.GetSnapshot()->GetMirrorCount(), 2);
    ASSERT_EQ(transpose.GetSnapshot()->GetMirrorCount(), 2);

    frame.CloseView(second);
    // Both counts drop from 2 to 1. A mirror left behind would belong to a selection that was
    // deleted with its window.
    EXPECT_EQ(deleteFirst.GetSnapshot()->GetMirrorCount(), 1);
    EXPECT_EQ(transpose.GetSnapshot()->GetMirrorCount(), 1);

    // Undo and Redo go on with the view that is left.
    ASSERT_TRUE(transpose.Undo());
    // Undone in reverse order, since the transposition was made on the clip as the deletion left
    // it.
    ASSERT_TRUE(deleteFirst.Undo());
    EXPECT_EQ(clip->GetLength(), 4);
    EXPECT_EQ(Marked(first->m_selection.get(), clip), (std::vector<int>{0, 1}));
    ASSERT_TRUE(deleteFirst.Redo());
    EXPECT_EQ(clip->GetLength(), 2);
}

TEST_F(Mirrors, AViewOpenedAfterTheSnapshotHasNoMirror)
{
    CTestTransposeCommand command;
    ASSERT_TRUE(command.Execute(first->m_selection.get()));
    // Opened after Execute has taken its snapshot, so there was no selection to mirror at that
    // time.
    CLoggingView* late = frame.OpenView();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(command.GetSnapshot()->GetMirror(late->m_selection.get()), nullptr);
    EXPECT_NE(command.GetSnapshot()->GetMirror(first->m_selection.get()), nullptr);
    // Undo must still succeed with an open view that the snapshot knows nothing about.
    EXPECT_TRUE(command.Undo());
}

} // namespace
