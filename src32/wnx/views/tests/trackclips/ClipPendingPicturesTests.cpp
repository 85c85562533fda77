// The rows of the clips pane that wait for their waveform pictures: a row
// is handed back for its redraw once all its pictures are ready, and the
// timer stops with the last row.
#include <gtest/gtest.h>

#include <vector>

#include "src32/wnx/views/track/clips/ClipPendingPictures.h"

namespace {

bool g_ready[4] = {};

bool ReadyFlag(void* handle)
{
    return *static_cast<bool*>(handle);
}

TEST(ClipPendingPicturesTest, ARowIsRedrawnOnceAllItsPicturesAreReady)
{
    ClipPendingPictures pending; // the polls are made by hand
    HWND pane = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, pane);
    pending.SetPane(pane);
    g_ready[0] = g_ready[1] = g_ready[2] = false;
    pending.Add(3, &g_ready[0]);
    pending.Add(3, &g_ready[1]);
    pending.Add(5, nullptr); // a placeholder drawn while playing
    pending.Add(7, &g_ready[2]);
    EXPECT_TRUE(pending.Running());
    std::vector<int> rows;
    pending.Poll(&ReadyFlag, &rows);
    EXPECT_EQ(std::vector<int>{5}, rows);
    g_ready[0] = true;
    rows.clear();
    pending.Poll(&ReadyFlag, &rows);
    EXPECT_TRUE(rows.empty());
    g_ready[1] = g_ready[2] = true;
    pending.Poll(&ReadyFlag, &rows);
    EXPECT_EQ((std::vector<int>{3, 7}), rows);
    EXPECT_FALSE(pending.Running());
    ::DestroyWindow(pane);
}

} // namespace
