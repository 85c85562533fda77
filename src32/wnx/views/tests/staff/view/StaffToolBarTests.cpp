// The staff view's tool bar: where its controls lie, the note-value, dot,
// triplet and resolution commands with the fields they write, the stored
// snap switch and tool, and the settings kept in range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Drives staff view windows through the messages their tool bar controls send, then compares the
// view's note-entry state with the check boxes and text fields. The fixture opens views on tracks
// of their own, and its helpers set a control's state before sending the notification, because
// setting it by message notifies nobody. All tests share the global StaffSettings, so the fixture
// puts it back after each of its tests. The settings tests at the end need no window: one passes
// stored values through the range check, the other goes through the registry and restores what it
// changed.
const int kDot = SvDotBox;
const int kTriplet = SvTripletBox;

class StaffToolBar : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        // Taken after the base set-up and put back after the base tear-down, so a test may write
        // to StaffSettings freely, as the pedal test does, without changing what the next one
        // starts from.
        m_oldSettings = StaffSettings;
    }
    void TearDown() override
    {
        StaffViewWindow::TearDown();
        StaffSettings = m_oldSettings;
    }
    // A view on a new track of its own.
    CStaffView* OpenOne()
    {
        // The number goes up with each call, so a second view opened in the same test gets another
        // track: the first is on track 0, the next on track 1.
        collecting.tracks = {MakeTrack(m_nextTrack++, {60, 62, 64, 65})};
        return Open();
    }
    // A click as the check-bit buttons send it: the dot and triplet boxes
    // toggle themselves first.
    static void Click(CStaffView* view, int id)
    {
        HWND window = view->GetHwnd();
        // BM_SETCHECK only changes the box and sends no WM_COMMAND, so the command has to follow
        // by hand. Two clicks on the dot therefore turn it on and off again.
        if (id == kDot || id == kTriplet)
        {
            const bool on = ::SendDlgItemMessageA(window, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
            ::SendDlgItemMessageA(window, id, BM_SETCHECK, on ? BST_UNCHECKED : BST_CHECKED, 0);
        }
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
    }
    static void ChooseResolution(CStaffView* view, int resolution)
    {
        // CB_SETCURSEL does not raise CBN_SELCHANGE, so the notification is sent after the
        // selection is in place. The resolution is the zero-based index in the list: 0 shows down
        // to quarters, 1 to eighths, 3 to thirty-seconds.
        HWND combo = ::GetDlgItem(view->GetHwnd(), SvResolutionCombo);
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(resolution), 0);
        ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(SvResolutionCombo, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
    }
    static std::string Text(CStaffView* view, int id)
    {
        char text[64] = "";
        ::GetDlgItemTextA(view->GetHwnd(), id, text, sizeof text);
        return text;
    }
    static bool Checked(CStaffView* view, int id)
    {
        return ::SendDlgItemMessageA(view->GetHwnd(), id, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static bool Enabled(CStaffView* view, int id) { return ::IsWindowEnabled(::GetDlgItem(view->GetHwnd(), id)) != 0; }

private:
    StaffViewSettings m_oldSettings;
    int m_nextTrack = 0;
};

TEST_F(StaffToolBar, ControlsLieInTwoRowsFromTheFontMetrics)
{
    // cw 7, ch 16: H1 29, H2 24, X = 41 cw + cw / 2 = 290.
    struct Place
    {
        int id, x, y, width;
    };
    // Every width here is a whole number of character widths: 21 is 3 cw, 28 is 4 cw and 168 is 24
    // cw. In the second row the buttons start at H2, and the snap ticks field at H1.
    const Place places[] = {
        {StaffToolSelectId, 0, 0, 28}, {StaffToolScrubId, 84, 0, 28}, {SvWholeButton, 119, 0, 21},
        {kTriplet, 266, 0, 21},        {SvLyricButton, 119, 24, 21},  {SvPedalButton, 203, 24, 21},
        {SvNoteTicksField, 290, 4, 49}, {SvSnapBox, 346, 0, 28},      {SvSnapTicksField, 346, 29, 35},
        {SvLayoutButton, 377, 0, 70},  {SvResolutionCombo, 454, 2, 42}, {SvFillBox, 503, 0, 49},
        {SvTrimBox, 555, 0, 49},       {SvPositionField, 614, 6, 168},
    };
    // The metrics are passed in, so these positions do not depend on the font of the machine. The
    // open view below is only checked for having the controls.
    const std::vector<StaffToolBarControl> controls = StaffToolBarControls(7, 16);
    for (const Place& p : places)
    {
        // Without this flag a control absent from the list would pass, since no comparison would
        // run for it.
        bool found = false;
        for (const StaffToolBarControl& c : controls)
            if (c.id == p.id)
            {
                found = true;
                EXPECT_EQ(p.x, c.x) << p.id;
                EXPECT_EQ(p.y, c.y) << p.id;
                EXPECT_EQ(p.width, c.width) << p.id;
            }
        EXPECT_TRUE(found) << p.id;
    }

    CStaffView* view = OpenOne();
    ASSERT_NE(nullptr, view);
    for (int id = SvTracksButton; id <= SvPositionField; ++id)
    {
        if (id == 27)
            continue; // no control has id 27
        EXPECT_NE(nullptr, ::GetDlgItem(view->GetHwnd(), id)) << id;
    }
    EXPECT_TRUE(Checked(view, StaffToolDrawId));
    EXPECT_TRUE(Checked(view, SvQuarterButton));
    EXPECT_EQ("1:000", Text(view, SvNoteTicksField));
    EXPECT_EQ("1:000", Text(view, SvSnapTicksField));
    ShowFrame();
    EXPECT_FALSE(vlwtest::SaveWindowShot(view->GetHwnd(), L"staff-view-tool-bar").empty());
}

struct EntryCase
{
    const char* name;
    std::vector<int> clicks;
    // The length counts thirty-seconds and includes the dot but not the triplet: a dotted quarter
    // is 8 + 4 = 12, while a triplet quarter stays 8 although its ticks fall from 480 to 320. The
    // grid is 48 for triplets and 32 otherwise. The snap equals the ticks up to a quarter, stays
    // at 480 for the whole note, and is the dot's own share for dotted values: 720 / 3 = 240.
    int length, ticks, grid, snap;
    bool dot, triplet;
    // From one beat of 480 ticks up the text is beats and remaining ticks, so 720 reads 1:240;
    // shorter values show the ticks alone.
    const char* ticksText;
};

TEST_F(StaffToolBar, NoteValueDotAndTripletCommands)
{
    const EntryCase cases[] = {
        {"quarter", {SvQuarterButton}, 8, 480, 32, 480, false, false, "1:000"},
        {"dotted quarter", {SvQuarterButton, kDot}, 12, 720, 32, 240, true, false, "1:240"},
        {"dotted then plain", {SvQuarterButton, kDot, kDot}, 8, 480, 32, 480, false, false, "1:000"},
        {"triplet quarter", {SvQuarterButton, kTriplet}, 8, 320, 48, 320, false, true, "320"},
        {"dot gives way to triplet", {SvEighthButton, kDot, kTriplet}, 4, 160, 48, 160, false, true, "160"},
        {"triplet gives way to dot", {SvEighthButton, kTriplet, kDot}, 6, 360, 32, 120, true, false, "360"},
        {"whole", {SvWholeButton}, 32, 1920, 32, 480, false, false, "4:000"},
        {"thirty-second", {SvThirtySecondButton}, 1, 60, 32, 60, false, false, "60"},
    };
    CStaffView* view = OpenOne();
    ASSERT_NE(nullptr, view);
    // The cases run in order on one view, so each starts with what the last one left. The note
    // value clicked first must clear an old dot: otherwise, in "dotted then plain", the two dot
    // clicks would end with the dot on.
    for (const EntryCase& c : cases)
    {
        for (int id : c.clicks)
            Click(view, id);
        EXPECT_EQ(c.length, view->NoteLength()) << c.name;
        EXPECT_EQ(c.ticks, view->NoteTicks()) << c.name;
        EXPECT_EQ(c.grid, view->NoteGrid()) << c.name;
        EXPECT_EQ(c.snap, view->Snap().grid) << c.name;
        EXPECT_EQ(c.dot, Checked(view, kDot)) << c.name;
        EXPECT_EQ(c.triplet, Checked(view, kTriplet)) << c.name;
        // The dot and triplet modify the chosen value and do not replace it, so the draw kind is
        // still the first button clicked.
        EXPECT_EQ(c.clicks.front(), view->DrawKind()) << c.name;
        EXPECT_TRUE(Checked(view, c.clicks.front())) << c.name;
        EXPECT_FALSE(view->NoteTied()) << c.name;
        EXPECT_EQ(c.ticksText, Text(view, SvNoteTicksField)) << c.name;
    }
}

TEST_F(StaffToolBar, ResolutionResetsValuesItCannotShow)
{
    struct
    {
        const char* name;
        std::vector<int> clicks;
        // Expected state after the change. At quarters a dotted quarter loses its dot, 12 to 8,
        // but a half note keeps its 16. A sixteenth at eighths is too short to show and becomes an
        // eighth, 2 to 4, with its button checked.
        int resolution, length, kind;
        bool dot, triplet;
    } const cases[] = {
        {"dotted quarter at quarters", {SvQuarterButton, kDot}, 0, 8, SvQuarterButton, false, false},
        {"half at quarters", {SvHalfButton}, 0, 16, SvHalfButton, false, false},
        {"triplet thirty-second at thirty-seconds", {SvThirtySecondButton, kTriplet}, 3, 1, SvThirtySecondButton,
         false, false},
        {"sixteenth at eighths", {SvSixteenthButton}, 1, 4, SvEighthButton, false, false},
    };
    for (const auto& c : cases)
    {
        // A fresh view for each case keeps the resolution chosen in one from affecting the clicks
        // of the next.
        CStaffView* view = OpenOne();
        ASSERT_NE(nullptr, view);
        for (int id : c.clicks)
            Click(view, id);
        ChooseResolution(view, c.resolution);
        EXPECT_EQ(c.resolution, view->Layout().resolution) << c.name;
        EXPECT_EQ(c.length, view->NoteLength()) << c.name;
        EXPECT_EQ(c.kind, view->DrawKind()) << c.name;
        EXPECT_TRUE(Checked(view, c.kind)) << c.name;
        EXPECT_EQ(c.dot, Checked(view, kDot)) << c.name;
        EXPECT_EQ(c.triplet, Checked(view, kTriplet)) << c.name;
        ::DestroyWindow(view->GetHwnd());
    }
}

TEST_F(StaffToolBar, ResolutionEnablesTheValuesItShows)
{
    CStaffView* view = OpenOne();
    ASSERT_NE(nullptr, view);
    Click(view, SvEighthButton);
    ChooseResolution(view, 1);
    EXPECT_TRUE(Enabled(view, SvEighthButton));
    EXPECT_FALSE(Enabled(view, SvSixteenthButton));
    EXPECT_FALSE(Enabled(view, SvThirtySecondButton));
    // The shortest shown value can be neither dotted nor a triplet.
    EXPECT_FALSE(Enabled(view, kDot));
    EXPECT_FALSE(Enabled(view, kTriplet));
    // The dot and triplet boxes depend on the note value as well as the resolution: a quarter is
    // longer than the shortest shown value, so both come back without a new resolution.
    Click(view, SvQuarterButton);
    EXPECT_TRUE(Enabled(view, kDot));
    EXPECT_TRUE(Enabled(view, kTriplet));
}

TEST_F(StaffToolBar, ALongerTypedDurationIsTiedAtTheNextResolutionChange)
{
    CStaffView* view = OpenOne();
    ASSERT_NE(nullptr, view);
    Click(view, SvQuarterButton);
    ChooseResolution(view, 1);
    // The baseline: a quarter of 480 ticks fills its written value, so a resolution change alone
    // does not tie it.
    EXPECT_FALSE(view->NoteTied());
    // A time base hint from 240 to 480 doubles the note's ticks: 960 ticks
    // written as a quarter, as a typed duration would give.
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_TIMEBASE, (480 << 16) | 240);
    // 480 * 480 / 240 = 960, twice what the written quarter holds.
    ASSERT_EQ(960, view->NoteTicks());
    ChooseResolution(view, 2);
    EXPECT_TRUE(view->NoteTied());
}

TEST_F(StaffToolBar, ElementButtonsAndThePedalSetting)
{
    CStaffView* view = OpenOne();
    ASSERT_NE(nullptr, view);
    // The test starts from pedal events being shown; otherwise hiding them below would change
    // nothing.
    ASSERT_TRUE(StaffSettings.showPedalEvents);
    Click(view, SvPedalButton);
    EXPECT_EQ(SvPedalButton, view->DrawKind());
    // Element buttons and note values share one choice, so picking the pedal releases the quarter.
    EXPECT_FALSE(Checked(view, SvQuarterButton));
    EXPECT_TRUE(Enabled(view, SvPedalButton));
    // Hiding pedal events takes the Draw tool back to quarter notes.
    StaffSettings.showPedalEvents = false;
    ::SendMessageA(view->GetHwnd(), WM_USER + 1, 0, 0);
    EXPECT_EQ(SvQuarterButton, view->DrawKind());
    EXPECT_FALSE(Enabled(view, SvPedalButton));
}

TEST_F(StaffToolBar, SnapSwitchAndToolAreStoredAndRestored)
{
    CStaffView* view = OpenOne();
    ASSERT_NE(nullptr, view);
    ::SendDlgItemMessageA(view->GetHwnd(), SvSnapBox, BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(SvSnapBox, 0), 0);
    // The box was unchecked by message before the command, because Click toggles only the dot and
    // triplet boxes.
    EXPECT_FALSE(view->SnapOn());
    Click(view, StaffToolEraseId);
    EXPECT_EQ(StaffToolEraseId, view->CheckedTool());
    const std::string saved = Save(view);
    // Six 32-bit words from byte 44 of the saved data: word 0 is the snap switch and word 5, at
    // byte 64, the tool's id. Moving either field breaks this check.
    int32_t words[6] = {};
    std::memcpy(words, saved.data() + 44, sizeof words);
    EXPECT_EQ(0, words[0]);
    EXPECT_EQ(StaffToolEraseId, words[5]);

    CStaffView* other = OpenOne();
    ASSERT_NE(nullptr, other);
    // The second view starts with the Draw tool, so the Erase tool found after loading comes from
    // the saved data.
    EXPECT_EQ(StaffToolDrawId, other->CheckedTool());
    ASSERT_EQ(1, Load(other, saved, static_cast<long>(saved.size()), 1));
    EXPECT_FALSE(other->SnapOn());
    EXPECT_FALSE(Checked(other, SvSnapBox));
    EXPECT_EQ(StaffToolEraseId, other->CheckedTool());
    EXPECT_TRUE(Checked(other, StaffToolEraseId));
    EXPECT_FALSE(Checked(other, StaffToolDrawId));
}

TEST(StaffViewSettings, StoredValuesAreKeptInRange)
{
    struct
    {
        long pointSize, rastral, preScan, flag;
        // The kept ranges are 7 to 128 for the point size, 0 to 8 for the rastral size and 1 to
        // 1024 for the pre-scan measures. A flag is true for any value but 0, including -1.
        int keptPointSize, keptRastral, keptPreScan;
    } const cases[] = {
        {200, -1, 0, 5, 128, 0, 1},
        {3, 9, 2000, 1, 7, 8, 1024},
        {26, 2, 16, 0, 26, 2, 16},
        {7, 0, 70000, -1, 7, 0, 1024}, // 70000 in 16 bits is 4464
    };
    for (const auto& c : cases)
    {
        StaffViewStoredSettings stored;
        stored.displayPointSize = c.pointSize;
        stored.rastralSizePrint = c.rastral;
        stored.preScanMeasures = c.preScan;
        stored.beamRests = c.flag;
        const StaffViewSettings kept = KeepStaffSettingsInRange(stored);
        EXPECT_EQ(c.keptPointSize, kept.displayPointSize) << c.pointSize;
        EXPECT_EQ(c.keptRastral, kept.rastralSizePrint) << c.rastral;
        EXPECT_EQ(c.keptPreScan, kept.preScanMeasures) << c.preScan;
        EXPECT_EQ(c.flag != 0, kept.beamRests) << c.flag;
    }
}

TEST(StaffViewSettings, RegistryValuesAreReadClampedAndTheRastralSizeWrittenBack)
{
    // This test has no fixture to restore the global settings, so it keeps its own copy.
    const StaffViewSettings before = StaffSettings;
    CRegKey key("Staff View", CRegKey::Write, CRegKey::User);
    // Returned by GetDword when the value does not exist, which tells the restore step to delete
    // the value instead of writing one.
    const unsigned long missing = 0xDEADBEEF;
    const unsigned long oldPoint = key.GetDword("PointSizeDisplay", missing);
    const unsigned long oldRastral = key.GetDword("RastralSizePrint", missing);
    key.SetDword("PointSizeDisplay", 200);
    // As a signed 32-bit number this is -1, below the range, so it is read as 0.
    key.SetDword("RastralSizePrint", 0xFFFFFFFF);
    ReadStaffViewSettings();
    // These checks are EXPECT and not ASSERT, so a failure still lets the registry values be
    // restored below.
    EXPECT_EQ(128, StaffSettings.displayPointSize);
    EXPECT_EQ(0, StaffSettings.rastralSizePrint);
    EXPECT_EQ(0u, key.GetDword("RastralSizePrint", missing));
    // The test's values go; what was there before comes back.
    auto restore = [&key, missing](const char* name, unsigned long old) {
        if (old == missing)
            ::RegDeleteValueA(key, name);
        else
            key.SetDword(name, old);
    };
    restore("PointSizeDisplay", oldPoint);
    restore("RastralSizePrint", oldRastral);
    ReadStaffViewSettings();
    // Has to come last, because ReadStaffViewSettings overwrites StaffSettings from the registry.
    StaffSettings = before;
}

} // namespace
