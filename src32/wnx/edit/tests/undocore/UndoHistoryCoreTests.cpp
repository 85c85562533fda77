// The history's bookkeeping: the bound, the redo tail, stepping, dropping.
#include <gtest/gtest.h>

#include "src32/wnx/edit/tests/undocore/FakeUndoAction.h"
#include "src32/wnx/edit/undo/UndoHistoryCore.h"

namespace {

// Checks the undo history alone, with fake actions that record every undo, redo and deletion in
// one shared log. add() hands a new action to the history, and names() lists what it holds, oldest
// first. The position counts the actions that are done: Undo works on the one just below it, Redo
// on the one at it. Tests turn an action's answers on and off through the pointer add() returns,
// then compare position, names and log.
class UndoHistoryCore : public testing::Test
{
protected:
    // The history owns the action after this. The returned pointer is good only until the history
    // drops, cuts or clears that action.
    FakeUndoAction* add(const std::string& name, int maxSteps = 128)
    {
        FakeUndoAction* action = new FakeUndoAction(&log, name);
        EXPECT_TRUE(history.Add(action, maxSteps));
        return action;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < history.GetCount(); ++i)
            result.push_back(history.GetAt(i)->GetName());
        return result;
    }

    // Must be declared before the history: members are destroyed in reverse order, and the actions
    // the history deletes still write to the log.
    FakeLog log;
    CUndoHistory history;
};

// A history filled with one bound, then (maybe) more actions under another.
struct BoundCase
{
    int firstBound;
    int firstAdds;
    int secondBound;
    int secondAdds;
    int count;   // actions held at the end
    int dropped; // actions deleted on the way
};

// Shows a failing case as, for example, "127 at 128, 3 at 10".
void PrintTo(const BoundCase& c, std::ostream* out)
{
    *out << c.firstAdds << " at " << c.firstBound << ", " << c.secondAdds << " at " << c.secondBound;
}

class UndoHistoryBound : public UndoHistoryCore, public testing::WithParamInterface<BoundCase>
{
};

// Once bound minus one actions are held, each new one pushes out one old one. Lowering the bound
// does not trim the rest: 127 actions and then 3 more at bound 10 still leave 127, with 3 dropped
// and not 120.
TEST_P(UndoHistoryBound, HoldsAtMostOneLessThanTheBoundAndDropsOnePerAction)
{
    const BoundCase& c = GetParam();
    for (int i = 0; i < c.firstAdds; ++i)
        add("a" + std::to_string(i), c.firstBound);
    for (int i = 0; i < c.secondAdds; ++i)
        add("b" + std::to_string(i), c.secondBound);
    EXPECT_EQ(c.count, history.GetCount());
    EXPECT_EQ(c.count, history.GetPosition());
    EXPECT_EQ(c.dropped, log.deleted);
    // The newest action is always kept.
    EXPECT_EQ(c.secondAdds ? "b" + std::to_string(c.secondAdds - 1) : "a" + std::to_string(c.firstAdds - 1),
              history.GetAt(history.GetCount() - 1)->GetName());
}

// Bounds of 1, 0 and -1 behave like 2: one action is held, so 3 adds drop 2.
INSTANTIATE_TEST_SUITE_P(Settings, UndoHistoryBound,
                         testing::Values(BoundCase{128, 127, 128, 0, 127, 0},  // the default's limit
                                         BoundCase{128, 128, 128, 0, 127, 1},  // the 128th drops the oldest
                                         BoundCase{128, 127, 10, 3, 127, 3},   // lowered: one out, one in
                                         BoundCase{2, 5, 2, 0, 1, 4},          // only the last action
                                         BoundCase{1, 3, 1, 0, 1, 2},
                                         BoundCase{0, 3, 0, 0, 1, 2},
                                         BoundCase{-1, 3, -1, 0, 1, 2}));

TEST_F(UndoHistoryCore, ANewActionCutsTheUndoneTailFirst)
{
    add("one");
    add("two");
    add("three");
    ASSERT_TRUE(history.UndoOneStep());
    ASSERT_TRUE(history.UndoOneStep());
    EXPECT_TRUE(history.CanRedo());
    // Removes the two undo entries, so the log shows only what the next add deletes.
    log.entries.clear();

    add("four");
    // The undone actions go oldest first, and "one", which is still done, is not touched.
    EXPECT_EQ((std::vector<std::string>{"delete two", "delete three"}), log.entries);
    EXPECT_EQ((std::vector<std::string>{"one", "four"}), names());
    EXPECT_EQ(2, history.GetPosition());
    EXPECT_FALSE(history.CanRedo());
    int index = -1;
    EXPECT_FALSE(history.GetRedoIndex(&index));
    ASSERT_TRUE(history.GetUndoIndex(&index));
    // The position is 2, so the next action to undo is at index 1.
    EXPECT_EQ(1, index);
}

TEST_F(UndoHistoryCore, StepsMoveThePositionOnlyWhenTheActionAgreesAndSucceeds)
{
    FakeUndoAction* first = add("first");
    FakeUndoAction* second = add("second");

    // An action that refuses blocks the history: it does not skip to "first", which could be
    // undone.
    second->canUndo = false;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.UndoOneStep());
    EXPECT_TRUE(log.entries.empty()) << "an action that cannot be undone is not asked to";

    second->canUndo = true;
    // This time the action is asked and fails. The attempt is logged, but the position stays at 2,
    // so the same action is tried again next.
    second->undoWorks = false;
    EXPECT_FALSE(history.UndoOneStep());
    EXPECT_EQ(2, history.GetPosition());

    second->undoWorks = true;
    EXPECT_TRUE(history.UndoOneStep());
    EXPECT_TRUE(history.UndoOneStep());
    EXPECT_EQ(0, history.GetPosition());
    EXPECT_FALSE(history.UndoOneStep());

    first->redoWorks = false;
    EXPECT_FALSE(history.RedoOneStep());
    EXPECT_EQ(0, history.GetPosition());
    first->redoWorks = true;
    EXPECT_TRUE(history.RedoOneStep());
    EXPECT_TRUE(history.RedoOneStep());
    EXPECT_FALSE(history.RedoOneStep());
    // The failed tries explain the doubled "undo second" and "redo first". Steps refused
    // beforehand, or asked for past either end, log nothing.
    EXPECT_EQ((std::vector<std::string>{"undo second", "undo second", "undo first", "redo first", "redo first",
                                        "redo second"}),
              log.entries);
}

TEST_F(UndoHistoryCore, DroppingTheOldestWhileEverythingIsUndoneLeavesThePositionAtZero)
{
    add("one");
    add("two");
    history.UndoOneStep();
    history.UndoOneStep();
    // Both actions lie above position 0, so dropping one must not push the position below zero;
    // "two" can still be redone.
    ASSERT_TRUE(history.DropOldest());
    EXPECT_EQ(0, history.GetPosition());
    EXPECT_EQ((std::vector<std::string>{"two"}), names());
    EXPECT_TRUE(history.CanRedo());
}

TEST_F(UndoHistoryCore, ClearDeletesEveryActionAndAnEmptyHistoryOffersNoStep)
{
    add("one");
    add("two");
    // Leaves one action done and one undone, so Clear is seen to delete on both sides of the
    // position.
    history.UndoOneStep();
    history.Clear();
    EXPECT_EQ(2, log.deleted);
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ(0, history.GetPosition());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.DropOldest());
}

TEST_F(UndoHistoryCore, TheHistoryDeletesWhatItHoldsWhenItGoes)
{
    {
        // The inner block ends this history while the log still exists to be read.
        CUndoHistory own;
        own.Add(new FakeUndoAction(&log, "kept"), 128);
    }
    EXPECT_EQ(1, log.deleted);
}

} // namespace

namespace {

TEST_F(UndoHistoryCore, AFailedAppendLeavesTheActionWithTheCallerAndWhatWasCutStaysCut)
{
    add("one");
    add("two");
    history.UndoOneStep();
    // Makes the append itself fail, which comes after the undone tail has been cut: "two" is gone
    // although nothing took its place.
    history.SetAppendRefused(true);
    // Can live on the stack only because a failed Add does not take ownership; a history that kept
    // it would later delete an object that was never allocated with new.
    FakeUndoAction refused(&log, "refused");
    EXPECT_FALSE(history.Add(&refused, 128));
    EXPECT_EQ((std::vector<std::string>{"one"}), names());
    EXPECT_EQ(1, history.GetPosition());
    // "refused" is still in scope here, so its own deletion is not counted yet and the 1 is "two".
    EXPECT_EQ(1, log.deleted) << "only the cut tail";
}

} // namespace
