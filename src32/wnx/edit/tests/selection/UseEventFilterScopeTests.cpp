// The use-event-filter flag is process-wide and set for one command at a
// time: it must be clear again however the command ends.
#include <stdexcept>
#include <vector>

#include "src32/wnx/edit/selection/UseEventFilterScope.h"
#include "src32/wnx/edit/tests/selection/SelectionSong.h"

namespace
{
int onlyKey60(int, const CEvent& event)
{
    return event.GetKey() == 60;
}

struct Counter : IForEachEvent
{
    int Visit(CSelection*, CStream*, int) override
    {
        ++visits;
        return VisitNext;
    }
    int visits = 0;
};

// A command run with the filter on: it walks, then fails or throws.
int filteredCommand(CTrkEvtSelection* sel, bool throws)
{
    CUseEventFilterScope filtered(1);
    Counter walk;
    sel->ForEachEvent(&walk, 0);
    if (throws)
        throw std::runtime_error("command failed");
    return walk.visits == 1 ? 0 : -1;
}

using UseEventFilter = SelectionSong;

TEST_F(UseEventFilter, ACommandThatFailsOrThrowsLeavesLaterWalksUnfiltered)
{
    CTrkEvtSelection::SetEventFilterMatch(onlyKey60);
    CStream* s = Clip(1, {10});
    AddNote(s, 20, 64);
    CTrkEvtSelection* sel = Selection({1});
    ASSERT_EQ(1, sel->SelectStream(s));
    for (bool throws : {false, true})
    {
        SCOPED_TRACE(throws ? "throws" : "fails");
        if (throws)
            EXPECT_THROW(filteredCommand(sel, true), std::runtime_error);
        else
            EXPECT_EQ(0, filteredCommand(sel, false));
        EXPECT_EQ(0, CTrkEvtSelection::GetUseEventFilter());
        Counter later;
        EXPECT_EQ(1, sel->ForEachEvent(&later, 0));
        EXPECT_EQ(2, later.visits);
        EXPECT_EQ(1, sel->IsWholeStreamSelected(s, 0));
    }
}
} // namespace
