// Track numbers of the shown staves across inserted and renumbered tracks,
// and the note length across a change of time base.
#include <gtest/gtest.h>

#include <vector>

#include "src32/wnx/views/staff/engine/StaffPage.h"
#include "src32/wnx/views/staff/view/StaffHintMath.h"

namespace {

StaffPage pageOf(std::vector<int> tracks)
{
    StaffPage page{};
    for (int t : tracks)
        page.tracks[page.trackCount++].track = t;
    return page;
}

std::vector<int> tracksOf(const StaffPage& page)
{
    std::vector<int> out;
    for (int i = 0; i < page.trackCount; ++i)
        out.push_back(page.tracks[i].track);
    return out;
}

TEST(StaffHintMath, InsertedTracksMoveTheShownTracksAtOrAboveTheFirst)
{
    StaffPage page = pageOf({2, 3, 5});
    ShiftStaffTracksForInsert(page, 0x00020003); // two tracks before track 3
    EXPECT_EQ((std::vector<int>{2, 5, 7}), tracksOf(page));
    // The count is a signed number: a negative one moves tracks down.
    page = pageOf({2, 5});
    ShiftStaffTracksForInsert(page, 0xFFFF0004);
    EXPECT_EQ((std::vector<int>{2, 4}), tracksOf(page));
}

TEST(StaffHintMath, RenumberedTracksTakeTheirNewNumbers)
{
    std::vector<uint16_t> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint16_t>(i);
    table[2] = 9;
    table[9] = 2;
    StaffPage page = pageOf({2, 4});
    RenumberStaffTracks(page, table.data());
    EXPECT_EQ((std::vector<int>{9, 4}), tracksOf(page));
    RenumberStaffTracks(page, nullptr);
    EXPECT_EQ((std::vector<int>{9, 4}), tracksOf(page));
}

TEST(StaffHintMath, TimebaseRescalesAndIgnoresAMissingOldTimebase)
{
    int ticks = 480;
    EXPECT_TRUE(RescaleForTimebase((960u << 16) | 480u, &ticks));
    EXPECT_EQ(960, ticks);
    ticks = 100;
    EXPECT_TRUE(RescaleForTimebase((96u << 16) | 480u, &ticks));
    EXPECT_EQ(20, ticks);
    ticks = 7;
    EXPECT_TRUE(RescaleForTimebase((120u << 16) | 480u, &ticks));
    EXPECT_EQ(2, ticks); // 1.75 rounds to 2
    // A low word of 0 would divide by zero: the hint is ignored.
    ticks = 480;
    EXPECT_FALSE(RescaleForTimebase(960u << 16, &ticks));
    EXPECT_EQ(480, ticks);
    EXPECT_FALSE(RescaleForTimebase(480u, &ticks));
}

} // namespace
