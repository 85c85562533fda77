/*
 * Drives the snap-to dialog and the two track dialogs through their real controls. An action
 * queued with uitest::OnDialog changes the combo box or list and presses OK while the Do... call
 * is running its modal loop. The snap tests need a value song, because unit names turn into ticks
 * through its PPQ, and they collect error texts through a replaced shell hook. The track tests use
 * neither and register the window classes themselves.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/values/SnapGrid.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// Filled by the capture-free errorBox hook, and emptied again before each table row so that the
// count belongs to that row.
std::vector<std::string> snapErrors;

class SnapToDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        song = CSeq::Create(); // PPQ 120
        SetValueSong(song);
        saved = GetShellHooks();
        snapErrors.clear();
        GetShellHooks().errorBox = [](HWND, const char* text) { snapErrors.push_back(text); };
    }
    void TearDown() override
    {
        GetShellHooks() = saved;
        SetValueSong(nullptr);
        CSeq::Destroy(song);
    }

    // Runs the dialog: the combo box's text is set (or an item selected)
    // and OK pressed; returns what the combo showed first.
    std::string Run(SnapGrid& grid, const char* typed, int select, bool* result)
    {
        std::string shown;
        uitest::OnDialog([&](HWND d) {
            HWND combo = GetDlgItem(d, IdSnapUnits);
            // Must be read before the text or selection is changed, or it would show the test's
            // own input.
            shown = uitest::TextOf(combo);
            if (select >= 0)
                SendMessageA(combo, CB_SETCURSEL, select, 0);
            else
                SetWindowTextA(combo, typed);
            uitest::Click(d, IDOK);
            // A refused entry leaves the dialog open. It is then given "Quarter", which is valid,
            // so that the modal call can end; a refused row therefore finishes at 120.
            if (IsWindowVisible(d))
            {
                SetWindowTextA(combo, "Quarter");
                uitest::Click(d, IDOK);
            }
        });
        *result = DoSnapToDialog(grid, nullptr);
        return shown;
    }

    CSeq* song = nullptr;
    ShellHooks saved;
};

TEST_F(SnapToDialogTest, UnitsByNameAndNumbers)
{
    // At PPQ 120 a whole note is 480 ticks, so an eighth is 480 / 8 = 60 and a sixteenth triplet
    // 480 / 24 = 20. Measure is kept as 120 * 4000 = 480000, not as a tick count. A grid of 77
    // matches no unit name and is shown as a number. Typing 0 is accepted just when allowNoGrid is
    // set.
    struct Case
    {
        long grid;
        bool allowNone;
        const char* typed;
        int select;
        const char* shown;
        long result;
        bool refused;
    } cases[] = {
        {120, false, "Eighth", -1, "Quarter", 60, false},
        {77, false, "sixteenth triplet", -1, "77", 20, false},
        {120, false, "77", -1, "Quarter", 77, false},
        {120, false, "Measure", -1, "Quarter", 480000, false},
        {120, false, "0", -1, "Quarter", 120, true}, // refused, then Quarter
        {0, true, nullptr, 0, "<none>", 0, false},
        {120, true, "0", -1, "Quarter", 0, false},
    };
    for (const Case& c : cases)
    {
        snapErrors.clear();
        SnapGrid grid;
        grid.grid = c.grid;
        grid.allowNoGrid = c.allowNone;
        bool ok = false;
        EXPECT_EQ(Run(grid, c.typed, c.select, &ok), c.shown) << (c.typed ? c.typed : "");
        EXPECT_TRUE(ok);
        EXPECT_EQ(grid.grid, c.result) << (c.typed ? c.typed : "");
        EXPECT_EQ(snapErrors.size(), c.refused ? 1u : 0u);
        if (c.refused && !snapErrors.empty())
            EXPECT_EQ(snapErrors[0], "Number must be 1..32767.");
    }
}

TEST(TrackDialogs, TrackNumberRefusesOutOfRangeAndReturnsTheChoice)
{
    uitest::RegisterClassesOnce();
    // 300 is refused before a dialog opens, so no action is queued and the number stays as it was.
    int track = 300;
    EXPECT_EQ(DoTrackNumberDialog(&track), 0);
    EXPECT_EQ(track, 300);
    track = 2;
    int shownSelection = -1;
    uitest::OnDialog([&](HWND d) {
        HWND list = GetDlgItem(d, IdTrackListField);
        shownSelection = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        // LB_SETCURSEL sends the dialog no selection notice, so the choice has to be read from the
        // list when OK is pressed. List index and track number are the same here: 2 is shown for
        // track 2, and index 9 returns 9.
        SendMessageA(list, LB_SETCURSEL, 9, 0);
        uitest::Shot(d, "track_number_dialog");
        uitest::Click(d, IDOK);
    });
    EXPECT_EQ(DoTrackNumberDialog(&track), 1);
    EXPECT_EQ(shownSelection, 2);
    EXPECT_EQ(track, 9);
}

TEST(TrackDialogs, TrackSetTakesEverySelectedTrack)
{
    uitest::RegisterClassesOnce();
    EXPECT_EQ(DoTrackSetDialog(nullptr), 0);
    CSet<int> set;
    set.Add(1);
    set.Add(4);
    bool shown4 = false;
    uitest::OnDialog([&](HWND d) {
        HWND list = GetDlgItem(d, IdTrackListField);
        shown4 = SendMessageA(list, LB_GETSEL, 4, 0) > 0;
        // For LB_SETSEL the first value is the new state and the second the index: track 1 is
        // switched off and track 200 on.
        SendMessageA(list, LB_SETSEL, FALSE, 1);
        SendMessageA(list, LB_SETSEL, TRUE, 200);
        uitest::Click(d, IDOK);
    });
    EXPECT_EQ(DoTrackSetDialog(&set), 1);
    EXPECT_TRUE(shown4);
    // The set is replaced, not added to: {1, 4} becomes {4, 200}, in ascending order.
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set[0], 4);
    EXPECT_EQ(set[1], 200);
}

} // namespace
