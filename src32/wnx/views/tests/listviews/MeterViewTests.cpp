// The meter/key view and the "MeterChange" dialog: the lines of the list,
// Add at the measure of Now, Change, Delete with and without Confirm, the
// first change that cannot be deleted, the refused measure 0 and 100 beats,
// each edit one undo step, and Insert > Meter/Key Change saved in a MIDI
// file as midicsv lists it.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/tests/listviews/ListViewsFixture.h"
#include "src32/wnx/views/track/meterkey/MeterChangeDialog.h"
#include "src32/wnx/views/track/meterkey/MeterKeyIds.h"
#include "src32/wnx/views/track/meterkey/MeterView.h"

namespace {

// Drives the meter/key view and its dialog with window messages and scripted answers, and checks
// the song's meter map, the list lines, the undo steps and the saved MIDI file. Tests seed the map
// with AddChange, select rows, press buttons, and compare MeterList with the expected text. Dialog
// scripts are set up before the click or call that opens the dialog, because the answer is needed
// while that call is still running. This caption is how the scripts name the dialog.
const char kCaption[] = "Meter/Key Signature";

// A new song already holds one change, 4/4 in C at measure 1, which is row 0. The changes a test
// adds therefore start at row 1.
class MeterViewTest : public ListViewsFixture
{
protected:
    void SetUp() override
    {
        ListViewsFixture::SetUp();
        ASSERT_TRUE(GetMeterViewFactory().RegisterClasses());
    }
    void TearDown() override
    {
        // Null when the test ended before opening the view. The window is destroyed before the
        // base fixture takes down the rest.
        if (MeterViewWindow())
            ::DestroyWindow(MeterViewWindow());
        ListViewsFixture::TearDown();
    }
    HWND Open()
    {
        CAppView* view = GetMeterViewFactory().CreateOrActivate();
        if (!view)
            return nullptr;
        ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
        ::MoveWindow(view->GetHwnd(), 0, 0, 500, 300, TRUE);
        return view->GetHwnd();
    }
    CMeterMap* Meters() const { return Song()->GetMeterMap(); }
    // Writes to the map directly and leaves no undo action, so a test counts just the steps made
    // through the view or the dialog.
    void AddChange(int measure, int top, CMeterKey::MeterBottom bottom, int key)
    {
        ASSERT_TRUE(Meters()->Add(CMeterKey(measure, top, bottom, key)));
    }
    // Selects exactly the items as a click would.
    static void Select(HWND view, std::initializer_list<int> items)
    {
        // LB_SETSEL does not notify the parent, which is why the LBN_SELCHANGE a real click causes
        // is sent by hand after the rows are set.
        HWND list = ::GetDlgItem(view, IDC_METERVIEW_LIST);
        ::SendMessageA(list, LB_SETSEL, FALSE, -1);
        for (int i : items)
            ::SendMessageA(list, LB_SETSEL, TRUE, i);
        ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(IDC_METERVIEW_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    // The message goes to the view itself and is handled before Click returns. It arrives whether
    // or not the button is enabled.
    static void Click(HWND view, int id)
    {
        ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(view, id)));
    }
    static bool Enabled(HWND view, int id) { return ::IsWindowEnabled(::GetDlgItem(view, id)) != 0; }
    // "measure:top/bottom:key" of every change.
    std::string MeterList() const
    {
        std::string text;
        for (int i = 0; i < Meters()->GetLength(); ++i)
        {
            const CMeterKey m = Meters()->GetAt(i);
            // The bottom is stored as a power of two: 2 gives 4 and 3 gives 8. The key counts
            // sharps as positive and flats as negative, so 7/8 with two flats at measure 5 reads
            // "5:7/8:-2".
            text += (i ? " " : "") + std::to_string(m.GetMeasure()) + ":" + std::to_string(m.GetTop()) + "/" +
                    std::to_string(1 << m.GetBottom()) + ":" + std::to_string(m.GetKeySig());
        }
        return text;
    }
    // Leaves the measure as the dialog proposed it. The beat value's index is the power of two, so
    // 2 picks quarters and 3 eighths. The key's index is the key plus 7: 5 is two flats, 8 one
    // sharp and 9 two sharps.
    static void Fill(HWND dialog, const char* beats, int beatValueIndex, int keyIndex)
    {
        ::SetDlgItemTextA(dialog, IDC_METER_BEATS, beats);
        ::SendDlgItemMessageA(dialog, IDC_METER_BEAT_VALUE, CB_SETCURSEL, beatValueIndex, 0);
        ::SendDlgItemMessageA(dialog, IDC_METER_KEY, CB_SETCURSEL, keyIndex, 0);
    }
};

TEST_F(MeterViewTest, ListsEachChangeAsMeasureMeterAndKeyAndOpensOnce)
{
    AddChange(5, 3, CMeterKey::Quarter, -1);
    HWND view = Open();
    ASSERT_NE(nullptr, view);
    const auto lines = DialogScript::Items(view, IDC_METERVIEW_LIST);
    ASSERT_EQ(2u, lines.size());
    // The measure is padded to five characters and both parts of the meter to two, with tabs
    // between the columns.
    EXPECT_EQ("    1\t 4/ 4\tC", lines[0]);
    EXPECT_EQ("    5\t 3/ 4\t1 Flat (F)", lines[1]);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(view, IDC_METERVIEW_CONFIRM));
    EXPECT_EQ(view, GetMeterViewFactory().CreateOrActivate()->GetHwnd());
}

TEST_F(MeterViewTest, TheFirstChangeCanBeChangedButNotDeleted)
{
    AddChange(3, 6, CMeterKey::Eighth, 0);
    HWND view = Open();
    Select(view, {1});
    EXPECT_TRUE(Enabled(view, IDC_METERVIEW_DELETE));
    EXPECT_TRUE(Enabled(view, IDC_METERVIEW_CHANGE));
    // Delete is off as soon as the first change is part of the selection. Change is off here as
    // well, though row 0 alone can be changed, as the dialog below shows.
    Select(view, {0, 1});
    EXPECT_FALSE(Enabled(view, IDC_METERVIEW_DELETE));
    EXPECT_FALSE(Enabled(view, IDC_METERVIEW_CHANGE));
    Select(view, {0});
    EXPECT_FALSE(Enabled(view, IDC_METERVIEW_DELETE));
    // Starts as true, so the check below also fails if the dialog never appears.
    bool measureEnabled = true;
    DialogScript script({{kCaption, [&](HWND dialog) {
                              measureEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_METER_MEASURE)) != 0;
                              // Index 2 is a quarter and index 8 one sharp, which gives the 3/4 in
                              // G expected below.
                              Fill(dialog, "3", 2, 8);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    Click(view, IDC_METERVIEW_CHANGE);
    EXPECT_FALSE(measureEnabled);
    EXPECT_EQ("1:3/4:1 3:6/8:0", MeterList());
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Change Meter/Key", GetUndoActionAt(0)->GetName());
    EXPECT_EQ("    1\t 3/ 4\t1 Sharp (G)", DialogScript::Items(view, IDC_METERVIEW_LIST)[0]);
}

TEST_F(MeterViewTest, AddStartsAtTheMeasureOfNowReplacesThatMeasureAndUndoes)
{
    AddChange(5, 2, CMeterKey::Half, 3);
    HWND view = Open();
    // Now stands on beat 2, inside the measure, to show that the dialog takes the whole measure
    // and drops the beat.
    Song()->SetNow(Meters()->Mbt2Tick(5, 2, 0));
    std::string measure;
    DialogScript script({{kCaption, [&](HWND dialog) {
                              measure = DialogScript::WindowText(::GetDlgItem(dialog, IDC_METER_MEASURE));
                              Fill(dialog, "7", 3, 5);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    Click(view, IDC_METERVIEW_ADD);
    EXPECT_EQ("5", measure);
    // The new change takes the place of the 2/2 at measure 5; the map still has two entries.
    EXPECT_EQ("1:4/4:0 5:7/8:-2", MeterList());
    // Adding moves Now from beat 2 back to the start of the changed measure.
    EXPECT_EQ(Meters()->Mbt2Tick(5, 1, 0), Song()->GetNow());
    EXPECT_EQ("    5\t 7/ 8\t2 Flats (B-Flat)", DialogScript::Items(view, IDC_METERVIEW_LIST)[1]);
    // Undo must bring back the replaced 2/2 with three sharps, not just take the 7/8 away.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("1:4/4:0 5:2/2:3", MeterList());
    EXPECT_EQ("    5\t 2/ 2\t3 Sharps (A)", DialogScript::Items(view, IDC_METERVIEW_LIST)[1]);
}

TEST_F(MeterViewTest, MeasureZeroAndOneHundredBeatsAreRefused)
{
    // Each case has one bad field beside a good one, so the refusal can be traced to that field.
    // Beats fail on both sides of 1 to 99, and 65536 is one more than 16 bits can hold.
    const struct
    {
        const char* measure;
        const char* beats;
    } cases[] = {{"0", "4"}, {"2", "100"}, {"65536", "4"}, {"2", "0"}};
    for (const auto& c : cases)
    {
        bool refused = false;
        // The entries answer in order: the bad input, the error message, then the dialog again,
        // which is cancelled.
        DialogScript script({{kCaption, [&](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_METER_MEASURE, c.measure);
                                  ::SetDlgItemTextA(dialog, IDC_METER_BEATS, c.beats);
                                  DialogScript::Command(dialog, IDOK);
                              }},
                             // The value-range message over the dialog.
                             {"Error", [&](HWND box) {
                                  refused = true;
                                  DialogScript::Command(box, IDOK);
                              }},
                             // Still open after the refusal.
                             {kCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
        EXPECT_EQ(0, InsertMeterKeyChange()) << c.measure << " " << c.beats;
        // All three entries must have run. Had the dialog closed on the bad value, the third would
        // have found nothing to cancel.
        EXPECT_EQ(3u, script.Done()) << c.measure << " " << c.beats;
        EXPECT_TRUE(refused) << c.measure << " " << c.beats;
        EXPECT_EQ("1:4/4:0", MeterList());
        EXPECT_EQ(0, GetUndoActionCount());
    }
}

TEST_F(MeterViewTest, DeleteAsksWhenConfirmIsTickedAndRemovesTheSelectionAsOneStep)
{
    AddChange(3, 3, CMeterKey::Quarter, 0);
    AddChange(5, 5, CMeterKey::Quarter, 0);
    AddChange(9, 6, CMeterKey::Eighth, 0);
    HWND view = Open();
    // Rows 1 and 3 are the changes at measures 3 and 9, with measure 5 left between them.
    Select(view, {1, 3});
    // The answer is set ahead of the question. Cancel has to leave the map as it was, and the undo
    // count of 1 further down shows that the cancelled try left no step.
    ShellSandbox::s_okCancelAnswer = IDCANCEL;
    Click(view, IDC_METERVIEW_DELETE);
    EXPECT_EQ("1:4/4:0 3:3/4:0 5:5/4:0 9:6/8:0", MeterList());
    ShellSandbox::s_okCancelAnswer = IDOK;
    Click(view, IDC_METERVIEW_DELETE);
    EXPECT_EQ("1:4/4:0 5:5/4:0", MeterList());
    EXPECT_EQ(1, GetUndoActionCount());
    // Unticked, nothing is asked.
    Click(view, IDC_METERVIEW_CONFIRM);
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(view, IDC_METERVIEW_CONFIRM));
    // Cancel would stop the deletion if the question still came, so the missing change proves that
    // none was asked.
    ShellSandbox::s_okCancelAnswer = IDCANCEL;
    Select(view, {1});
    Click(view, IDC_METERVIEW_DELETE);
    EXPECT_EQ("1:4/4:0", MeterList());
    // The first undo returns measure 5, the second returns measures 3 and 9 together.
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("1:4/4:0 3:3/4:0 5:5/4:0 9:6/8:0", MeterList());
}

TEST_F(MeterViewTest, TheDeleteKeyActsAsTheButtonAndWhilePlayingNothingIsEdited)
{
    AddChange(3, 3, CMeterKey::Quarter, 0);
    HWND view = Open();
    // Confirm starts ticked; this click clears it, so the deletion at the end needs no answer.
    Click(view, IDC_METERVIEW_CONFIRM);
    Select(view, {1});
    HWND list = ::GetDlgItem(view, IDC_METERVIEW_LIST);
    // A global flag, set back below, since it would otherwise stay on for whatever runs next in
    // this process.
    g_bPlaying = 1;
    ::SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
    Click(view, IDC_METERVIEW_DELETE);
    // Runs before the check, so that a deletion still waiting in the message queue would show up
    // in it.
    Pump();
    EXPECT_EQ("1:4/4:0 3:3/4:0", MeterList());
    g_bPlaying = 0;
    ::SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
    Pump();
    EXPECT_EQ("1:4/4:0", MeterList());
}

TEST_F(MeterViewTest, SelectingChangesMovesNowAndSelectsTheirMeasures)
{
    AddChange(3, 3, CMeterKey::Quarter, 0);
    AddChange(5, 4, CMeterKey::Quarter, 0);
    HWND view = Open();
    Select(view, {1});
    EXPECT_EQ(Meters()->GetAt(1).GetTime(), Song()->GetNow());
    EXPECT_EQ(Meters()->GetAt(1).GetTime(), GetAppSelection()->GetFrom());
    // The selection ends one tick before the next change. With 480 ticks a quarter, measure 3
    // starts at 3840 and its two 3/4 measures last 2880, so measure 5 starts at 6720 and the
    // selection ends at 6719.
    EXPECT_EQ(Meters()->GetAt(2).GetTime() - 1, GetAppSelection()->GetThru());
}

TEST_F(MeterViewTest, InsertedChangesAreSavedAsMidicsvListsThem)
{
    Song()->SetNow(Meters()->Mbt2Tick(3, 1, 0));
    DialogScript script({{kCaption, [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_METER_MEASURE, "3");
                              Fill(dialog, "3", 3, 9);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    // No view is open here; the command shows the dialog by itself and returns 1 once the change
    // is made, against 0 for a cancelled one.
    ASSERT_EQ(1, InsertMeterKeyChange());
    EXPECT_EQ("1:4/4:0 3:3/8:2", MeterList());
    const std::string csv = Midicsv("Time_signature|Key_signature");
    // A MIDI file stores the lower number as a power of two, so "4,2" is 4/4 and the "3,3" below
    // is 3/8.
    EXPECT_NE(std::string::npos, csv.find(",0,Time_signature,4,2,")) << csv;
    // Two measures of 4/4 at 480 ticks a quarter come before measure 3: 2 * 4 * 480 = 3840.
    EXPECT_NE(std::string::npos, csv.find(",3840,Time_signature,3,3,")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",3840,Key_signature,2,")) << csv;
}

} // namespace
