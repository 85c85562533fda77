// The "Marker" dialog and the rules for adding markers: the name limit, the
// lock switch that changes the time's unit in place, Cancel, Insert Marker
// while stopped (dialog) and while playing (generated name, no dialog), and
// each addition as one undo step.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"

namespace {

// Drives the marker dialog and the functions that add and edit markers through scripted dialogs,
// then compares the marker, the marker map and the undo history with what is expected. A script
// has to exist before the call that opens the dialog, because that call returns once the dialog
// has closed. Its steps run in order, and several steps may act on one open dialog. Values read
// inside a step are kept in locals of the test and checked after the call.
class MarkerDialogTest : public GridTestFrame
{
protected:
    static std::string Item(HWND dialog, int id) { return DialogScript::WindowText(::GetDlgItem(dialog, id)); }
};

TEST_F(MarkerDialogTest, ALongNameIsCutTo127CharactersAndOkStoresIt)
{
    CMarker marker(960, 0, std::string(200, 'x').c_str());
    // Stays 0 if the step never runs, so the check for 127 also proves that the dialog came up.
    size_t shown = 0;
    DialogScript script({{"Marker", [&](HWND dialog) {
                              shown = Item(dialog, IDC_MARKER_NAME).size();
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ASSERT_EQ(1, DoMarkerDialog(&marker));
    EXPECT_EQ(127u, shown);
    EXPECT_EQ(std::string(127, 'x'), marker.GetName());
    EXPECT_EQ(960, marker.GetRawTime());
}

// Text without digits in the time field is read as tick 0; the marker does not fall back to its
// earlier time of 960.
TEST_F(MarkerDialogTest, AnEmptyNameStaysEmptyAndATimeWithoutNumbersIsTheStart)
{
    CMarker marker(960, 0, "Verse");
    DialogScript script({{"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "");
                              ::SetDlgItemTextA(dialog, IDC_MARKER_TIME, "abc");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ASSERT_EQ(1, DoMarkerDialog(&marker));
    EXPECT_STREQ("", marker.GetName());
    EXPECT_EQ(0, marker.GetRawTime());
}

TEST_F(MarkerDialogTest, TheLockBoxTurnsTheSamePositionIntoSmpteAndBack)
{
    CMarker marker(1920, 0, "Chorus");
    char smpte[CTempoMap::HmsfTextSize];
    // The expected text comes from the song's own tempo map, so no frame rate is written into the
    // test. Tick 1920 is four quarters, 2 seconds at 120 BPM.
    Tempos()->Tick2HmsfStr(1920, smpte);
    std::string before, locked, unlocked;
    unsigned long context = 0;
    DialogScript script({{"Marker", [&](HWND dialog) {
                              context = GetHelpContext();
                              before = Item(dialog, IDC_MARKER_TIME);
                              ::CheckDlgButton(dialog, IDC_MARKER_LOCK, BST_CHECKED);
                              // CheckDlgButton changes the box without notifying the dialog, so
                              // the command has to be sent as well. The converted time is then
                              // read in the next step.
                              DialogScript::Command(dialog, IDC_MARKER_LOCK);
                          }},
                         {"Marker", [&](HWND dialog) {
                              locked = Item(dialog, IDC_MARKER_TIME);
                              ::CheckDlgButton(dialog, IDC_MARKER_LOCK, BST_UNCHECKED);
                              DialogScript::Command(dialog, IDC_MARKER_LOCK);
                          }},
                         {"Marker", [&](HWND dialog) {
                              unlocked = Item(dialog, IDC_MARKER_TIME);
                              ::CheckDlgButton(dialog, IDC_MARKER_LOCK, BST_CHECKED);
                              DialogScript::Command(dialog, IDC_MARKER_LOCK);
                          }},
                         {"Marker", [&](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
    ASSERT_EQ(1, DoMarkerDialog(&marker));
    // Four steps done means that the dialog stayed open through all three lock switches and closed
    // at the final OK.
    EXPECT_EQ(4u, script.Done());
    EXPECT_EQ(static_cast<unsigned long>(HELP_MARKER_DIALOG), context);
    EXPECT_EQ(smpte, locked);
    EXPECT_EQ(before, unlocked);
    EXPECT_NE(before, locked);
    // Locked: the raw time is kept in frames.
    EXPECT_TRUE(marker.GetIsLocked());
    EXPECT_EQ(Tempos()->Tick2Frame(1920), marker.GetRawTime());
    // The conversion back through the tempo map must return the tick the marker started from, so
    // locking does not move it.
    EXPECT_EQ(1920, Markers()->GetTickTime(marker));
}

// The lock is switched before Cancel, so the time's unit has already changed in the dialog. The
// marker must still equal its starting state in time, lock and name, which shows that the dialog's
// edits are not written to it before OK.
TEST_F(MarkerDialogTest, CancelLeavesTheMarkerAsItWas)
{
    CMarker marker(480, 0, "Intro");
    DialogScript script({{"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Changed");
                              ::CheckDlgButton(dialog, IDC_MARKER_LOCK, BST_CHECKED);
                              DialogScript::Command(dialog, IDC_MARKER_LOCK);
                          }},
                         {"Marker", [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
    EXPECT_EQ(0, DoMarkerDialog(&marker));
    EXPECT_TRUE(marker == CMarker(480, 0, "Intro"));
}

TEST_F(MarkerDialogTest, InsertMarkerWhileStoppedAsksAtNowAndIsOneUndoStep)
{
    // Tick 2400 is one measure (1920) plus one quarter (480), so the dialog should offer measure
    // 2, beat 2.
    Song()->SetNow(2400);
    std::string time;
    DialogScript script({{"Marker", [&](HWND dialog) {
                              time = Item(dialog, IDC_MARKER_TIME);
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Bridge");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    InsertMarkerAtNow();
    ASSERT_EQ(1u, script.Done());
    char mbt[CMeterMap::MbtTextSize];
    // The dialog's text is compared with the meter map's own formatting of the same tick.
    Song()->GetMeterMap()->Tick2MbtStr(2400, mbt, 1);
    EXPECT_EQ(mbt, time);
    EXPECT_EQ("2400:0:Bridge", MarkerList());
    EXPECT_EQ(1, GetUndoActionCount());
    // Undo and redo are both run, so the action has to hold enough to bring the marker back with
    // its time, lock and name.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("", MarkerList());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ("2400:0:Bridge", MarkerList());
}

TEST_F(MarkerDialogTest, CancelAddsNothing)
{
    DialogScript script({{"Marker", [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
    EXPECT_EQ(0, AddMarkerAtNow());
    EXPECT_EQ("", MarkerList());
    // A cancelled dialog must not leave an empty step in the history.
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(MarkerDialogTest, WhilePlayingTheNameIsGeneratedAndNoDialogShows)
{
    g_bPlaying = 1;
    Song()->SetNow(960);
    // Any dialog would stall the script and be closed; none must come.
    DialogScript script({});
    ASSERT_EQ(1, AddMarkerAtNow());
    Song()->SetNow(1920);
    ASSERT_EQ(1, AddMarkerAtNow());
    EXPECT_FALSE(script.Stalled());
    // The number in the generated name goes up with each marker: A1 at 960, then A2 at 1920. Both
    // are unlocked.
    EXPECT_EQ("960:0:A1 1920:0:A2", MarkerList());
    EXPECT_EQ(2, GetUndoActionCount());
}

TEST_F(MarkerDialogTest, ATemplateGivesItsNameAndLockAndEditIsOneStep)
{
    // The template's own time of 0 is not used; the marker goes to the tick passed to
    // AddMarkerAtTime. Both dialogs have the same title, so the first step answers the one for
    // adding and the second the one for editing.
    CMarker model(0, 1, "Hit");
    DialogScript script({{"Marker", [&](HWND dialog) {
                              EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(dialog, IDC_MARKER_LOCK));
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Hit 2");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ASSERT_EQ(1, AddMarkerAtTime(1440, &model));
    ASSERT_EQ(1, Markers()->GetLength());
    EXPECT_TRUE(Markers()->GetAt(0).GetIsLocked());
    // A locked marker's raw time counts frames, so its position is compared after conversion to
    // ticks.
    EXPECT_EQ(1440, Markers()->GetTickTime(Markers()->GetAt(0)));
    ASSERT_EQ(1, EditMarkerAt(0));
    EXPECT_STREQ("Hit 2", Markers()->GetAt(0).GetName());
    EXPECT_EQ(2, GetUndoActionCount());
}

TEST_F(MarkerDialogTest, ThePhaseHookAnswersZeroForEveryPhase)
{
    for (int phase = 0; phase <= 4; ++phase)
        EXPECT_EQ(0, TransportPhaseHook(phase)) << phase;
}

} // namespace
