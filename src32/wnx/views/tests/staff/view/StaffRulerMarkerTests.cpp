// The staff ruler's markers: the flag under a point of the marker strip,
// moving and removing a marker as one undo step each.
#include <gtest/gtest.h>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffRulerMarkers.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"

namespace {

// Points are worked out from the open view's own layout, so the hit tests below do not depend on a
// fixed window width.
class StaffRulerMarkers : public StaffViewWindow
{
protected:
    // TimeToStaffX gives a page x; taking off originX turns it into the pane x that
    // FindRulerMarker is given. The tick must be on the shown page, as StaffXNotVisible is not
    // handled here.
    int MarkerX(CStaffView* view, long tick)
    {
        RECT pane = {};
        ::GetClientRect(view->Pane(), &pane);
        return TimeToStaffX(view->Layout(), tick, pane.right) - view->Layout().originX;
    }
};

TEST_F(StaffRulerMarkers, FlagsAreFoundInTheStripAndMarkersMoveAndGoAsUndoSteps)
{
    CMarkerMap* markers = Song()->GetMarkerMap();
    ASSERT_NE(nullptr, markers);
    CMarker verse(0, 0, "Verse"), chorus(0, 0, "Chorus");
    markers->SetTickTime(verse, 480);
    markers->SetTickTime(chorus, 2400);
    ASSERT_TRUE(markers->Add(verse));
    ASSERT_TRUE(markers->Add(chorus));
    collecting.tracks = {MakeTrack(0, {60, 62, 64, 65, 67, 69, 71, 72})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    // The undo counts below are absolute, so they must start from an empty history.
    ClearUndoHistory();
    const int verseX = MarkerX(view, 480);
    const int chorusX = MarkerX(view, 2400);
    ASSERT_GT(chorusX, verseX);

    int index = -1;
    const int strip = StaffSizes.rulerMarkerHeight;
    EXPECT_EQ(1, FindRulerMarker(view, verseX + 1, strip - 1, &index));
    EXPECT_EQ(0, index);
    // A flag's reach to the right includes 2 * AveCharWidth; one pixel more misses.
    EXPECT_EQ(1, FindRulerMarker(view, chorusX + 2 * AveCharWidth, 2, &index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(0, FindRulerMarker(view, chorusX + 2 * AveCharWidth + 1, 2, &index));
    EXPECT_EQ(0, FindRulerMarker(view, verseX + 1, strip + 1, &index));
    EXPECT_EQ(0, FindRulerMarker(view, verseX - 1, 2, &index));

    // Chorus goes from 2400 to 960, still after Verse at 480, so its index stays 1.
    EXPECT_EQ(1, MoveStaffMarkerToTime(view, 960, 1));
    EXPECT_EQ(960, markers->GetTickTime(markers->GetAt(1)));
    EXPECT_EQ(1, GetUndoActionCount());
    // Index -1 is refused without an undo step: the later count of 2 is one move plus one removal.
    EXPECT_EQ(0, MoveStaffMarkerToTime(view, 960, -1));
    EXPECT_EQ(1, RemoveStaffMarkerAt(view, 0));
    EXPECT_EQ(1, markers->GetLength());
    EXPECT_EQ(2, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(2, markers->GetLength());
}

} // namespace
