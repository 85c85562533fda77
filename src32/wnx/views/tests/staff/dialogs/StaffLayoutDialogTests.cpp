// The Staff Layout dialog's track changes: a clef choice changes the
// track's staves and stave configuration and survives the next layout, a
// treble/bass pair takes a second staff (refused beyond 24), a percussion
// choice resets the bindings, a split key below 2 becomes 1; the dialog
// itself, opened by the Layout button, changes the clef of the track picked
// and the shared display options (pictured).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/tracks/PercLayout.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/views/staff/dialogs/StaffClefChoice.h"
#include "src32/wnx/views/staff/dialogs/StaffLayoutDialog.h"
#include "src32/wnx/views/staff/dialogs/StaffLayoutIds.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "src32/wnx/views/tests/staff/StaffPaneShot.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"
#include "tests/support/shots/WindowShot.h"

namespace {

std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

// Opens the staff view for tests of the layout choices and swaps the shell's message box for a
// recorder. A refusal can then be checked by its text, and no real box waits for a user.
class StaffLayoutChoice : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        // The list is static and outlives a test, so texts left by an earlier one would otherwise
        // count in this one.
        Boxes().clear();
        m_previous = SetShellMessageBoxFunction([](HWND, const char* text, const char*, UINT) {
            Boxes().push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetShellMessageBoxFunction(m_previous);
        StaffViewWindow::TearDown();
    }

private:
    ShellMessageBoxFn m_previous = nullptr;
};

// Walks one page through fewer staves, the same number and more staves. The tracks begin at staves
// 0, 2 and 3, then 0, 1 and 2, and at the end 0, 1 and 3.
TEST_F(StaffLayoutChoice, AClefChangeMovesTheLaterStavesAndSurvivesTheLayout)
{
    // Track 0 a treble/bass pair, tracks 1 and 2 one staff each.
    collecting.tracks = {MakeTrack(0, {40, 80}), MakeTrack(1, {67, 72}), MakeTrack(2, {50, 55})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    // A reference into the view's layout, so each later check sees what the last choice or
    // Relayout left there.
    StaffPage& page = view->Layout().page;
    ASSERT_EQ(4, page.staffCount);
    EXPECT_EQ(ClefChoiceTrebleBass, ClefChoiceOfEntry(page, 0));
    EXPECT_EQ(ClefChoiceBass, ClefChoiceOfEntry(page, 2));

    // Treble for the pair takes its bass staff away.
    EXPECT_EQ(ClefChoiceChanged, ApplyStaffClefChoice(view, 0, ClefChoiceTreble));
    EXPECT_EQ(3, page.staffCount);
    EXPECT_EQ(0, page.tracks[0].splitKey);
    // firstStaff indexes page.staves, so each track below the lost bass staff must move up by one:
    // 2 becomes 1 and 3 becomes 2.
    EXPECT_EQ(1, page.tracks[1].firstStaff);
    EXPECT_EQ(2, page.tracks[2].firstStaff);
    CTrack* first = Song()->GetTracks()->GetAt(0);
    // A pitched clef's value is the distance in steps from middle C to the top line: treble 10,
    // alto 4, bass -2. The track itself must carry the choice too, not just the page.
    EXPECT_EQ(10, first->GetStaveConfig().GetClef());
    // A split key of 0 marks a track with a single staff.
    EXPECT_EQ(0, first->GetStaveConfig().GetSplitKey());

    // Alto for the last track: its staff's top line moves with the clef.
    EXPECT_EQ(ClefChoiceChanged, ApplyStaffClefChoice(view, 2, ClefChoiceAlto));
    // The checks follow a fresh layout, so they fail if the choice was made on the page alone and
    // lost when it is rebuilt.
    view->Relayout();
    EXPECT_EQ(4, page.staves[2].clef);
    EXPECT_EQ(MiddleCStep() + 4, page.staves[2].topLineStep);
    EXPECT_EQ(ClefChoiceAlto, ClefChoiceOfEntry(page, 2));

    // A pair again for the middle track.
    EXPECT_EQ(ClefChoiceChanged, ApplyStaffClefChoice(view, 1, ClefChoiceTrebleBass));
    // Choosing what the track already has must report no change and add no further staff; the
    // count of 4 below confirms it.
    EXPECT_EQ(ClefChoiceUnchanged, ApplyStaffClefChoice(view, 1, ClefChoiceTrebleBass));
    EXPECT_EQ(4, page.staffCount);
    // The track had no split key, so the new pair gets 60, middle C.
    EXPECT_EQ(60, page.tracks[1].splitKey);
    EXPECT_EQ(10, page.staves[1].clef);
    EXPECT_EQ(-2, page.staves[2].clef);
    EXPECT_EQ(MiddleCStep() - 2, page.staves[2].topLineStep);
    // The alto staff makes room for the new bass staff. Both the track's firstStaff and the staff
    // record with clef 4 have to move from 2 to 3.
    EXPECT_EQ(3, page.tracks[2].firstStaff);
    EXPECT_EQ(4, page.staves[3].clef);
    view->Relayout();
    EXPECT_EQ(4, page.staffCount);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StaffLayoutChoice, ASplitBeyondTwentyFourStavesIsRefused)
{
    // Eleven pairs and two single staves: 24 staves.
    std::vector<CTrack*> tracks;
    // 11 pairs give 22 staves, and the two single ones bring the page to exactly 24, so one more
    // staff is already too many.
    for (int t = 0; t < 11; ++t)
        tracks.push_back(MakeTrack(t, {40, 80}));
    tracks.push_back(MakeTrack(11, {67}));
    tracks.push_back(MakeTrack(12, {67}));
    collecting.tracks = tracks;
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    StaffPage& page = view->Layout().page;
    ASSERT_EQ(24, page.staffCount);
    // Read before the attempt, because a refusal must leave the track's clef as it was as well as
    // the page's staff count and split key.
    const int clefBefore = Song()->GetTracks()->GetAt(12)->GetStaveConfig().GetClef();

    EXPECT_EQ(ClefChoiceNoRoom, ApplyStaffClefChoice(view, 12, ClefChoiceTrebleBass));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Cannot add another staff: maximum of 24 already in use", Boxes()[0]);
    EXPECT_EQ(24, page.staffCount);
    EXPECT_EQ(0, page.tracks[12].splitKey);
    EXPECT_EQ(clefBefore, Song()->GetTracks()->GetAt(12)->GetStaveConfig().GetClef());
}

// Takes one track through both percussion choices and back to a pitched clef. The layout is
// fetched anew after each choice, since a choice can leave the track without one.
TEST_F(StaffLayoutChoice, PercussionChoicesResetTheBindings)
{
    collecting.tracks = {MakeTrack(0, {60})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    CTrack* track = Song()->GetTracks()->GetAt(0);
    ApplyStaffClefChoice(view, 0, ClefChoicePercussion);
    ASSERT_NE(nullptr, track->GetPercLayout());
    const int defaults = track->GetPercLayout()->GetCount();
    EXPECT_EQ(21, defaults);
    // Emptying the mappings first shows that choosing percussion again restores the defaults, even
    // though the clef stays the same.
    track->GetPercLayout()->DeleteAllMappings();
    ApplyStaffClefChoice(view, 0, ClefChoicePercussion);
    EXPECT_EQ(defaults, track->GetPercLayout()->GetCount());
    EXPECT_EQ(127, view->Layout().page.staves[0].clef);

    ApplyStaffClefChoice(view, 0, ClefChoicePercussionLine);
    // The line choice keeps a layout on the track but leaves it without mappings, while the tenor
    // choice below removes the layout altogether.
    EXPECT_EQ(0, track->GetPercLayout()->GetCount());
    EXPECT_EQ(MiddleCStep() + 2, view->Layout().page.staves[0].topLineStep);
    ApplyStaffClefChoice(view, 0, ClefChoiceTenor);
    EXPECT_EQ(nullptr, track->GetPercLayout());
}

TEST_F(StaffLayoutChoice, SplitKeysBelowTwoBecomeOne)
{
    collecting.tracks = {MakeTrack(0, {40, 80}), MakeTrack(1, {67})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    StaffPage& page = view->Layout().page;
    CTrack* track = Song()->GetTracks()->GetAt(0);
    // Pairs of the key entered and the key stored. 0 can't be stored for a pair, because it would
    // mark the track as having one staff.
    const struct
    {
        int typed, kept;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {64, 64}};
    for (const auto& c : cases)
    {
        // The kept value comes back as the result and must also stand in the page's entry and the
        // track's stave configuration, or the two would disagree at the next layout.
        EXPECT_EQ(c.kept, SetTrackSplitKey(page, 0, c.typed, track)) << c.typed;
        EXPECT_EQ(c.kept, page.tracks[0].splitKey) << c.typed;
        EXPECT_EQ(c.kept, track->GetStaveConfig().GetSplitKey()) << c.typed;
    }
    // A track with one staff has no split key to set.
    EXPECT_EQ(-1, SetTrackSplitKey(page, 1, 64, nullptr));
}

TEST_F(StaffLayoutChoice, TheLayoutButtonsDialogSetsTheClefOfThePickedTrackAndTheOptions)
{
    collecting.tracks = {MakeTrack(0, {67, 72}), MakeTrack(1, {60, 64})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    StaffPage& page = view->Layout().page;
    ASSERT_EQ(2, page.staffCount);
    ASSERT_EQ(ClefTreble, page.staves[1].clef);
    // StaffSettings is shared beyond this view, so the option is saved here and put back before
    // the first expectation after the dialog.
    const bool beamRestsBefore = StaffSettings.beamRests;
    std::vector<std::string> tracks;
    // The script has to exist before the button message is sent: its steps run inside that
    // SendMessageA call, which returns once the last step has pressed IDOK.
    DialogScript script({{"Staff View Layout",
                          [&](HWND dialog) {
                              // Copied out to a local, since the list is gone when the names are
                              // compared.
                              tracks = DialogScript::Items(dialog, IDC_STAFF_LAYOUT_TRACKS);
                              DialogScript::SelectItem(dialog, IDC_STAFF_LAYOUT_TRACKS, 1);
                          }},
                         {"Staff View Layout",
                          [](HWND dialog) {
                              ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_CLEF, CB_SETCURSEL, ClefChoiceBass, 0);
                              // CB_SETCURSEL changes the selection without notifying the parent,
                              // so the notification is sent by hand; without it the dialog would
                              // not learn of the new clef.
                              DialogScript::Command(dialog, IDC_STAFF_LAYOUT_CLEF, CBN_SELCHANGE);
                              ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_BEAM_RESTS, BM_CLICK, 0, 0);
                          }},
                         {"Staff View Layout", [](HWND dialog) {
                              // The picture must be taken before IDOK closes the dialog.
                              vlwtest::SaveWindowShot(dialog, L"staff-layout-dialog");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(SvLayoutButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(view->GetHwnd(), SvLayoutButton)));
    const bool beamRestsAfter = StaffSettings.beamRests;
    StaffSettings.beamRests = beamRestsBefore;
    // Fails if the dialog never opened or stopped before its last step, which the other checks
    // might not make plain.
    EXPECT_EQ(3u, script.Done());
    EXPECT_EQ((std::vector<std::string>{"(untitled) track 1", "(untitled) track 2"}), tracks);
    EXPECT_EQ(ClefTreble, page.staves[0].clef);
    EXPECT_EQ(ClefBass, page.staves[1].clef);
    EXPECT_EQ(ClefBass, Song()->GetTracks()->GetAt(1)->GetStaveConfig().GetClef());
    EXPECT_NE(beamRestsBefore, beamRestsAfter);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StaffLayoutChoice, WhileTheDialogChangesTheStavesThePaneDoesNotPaint)
{
    collecting.tracks = {MakeTrack(0, {40, 80}), MakeTrack(1, {67, 72})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    // A hidden window gets no paint message, so the frame must be shown before ink can be counted.
    ShowFrame();
    ::UpdateWindow(view->Pane());
    RECT pane = {};
    ::GetClientRect(view->Pane(), &pane);
    // The pane must show ink beforehand, otherwise finding none while the dialog is open would
    // prove nothing.
    ASSERT_GT(StaffPaneShot(view->Pane()).Ink(pane), 100);
    // Starts at a value that differs from the expected 0, so the test also fails if the dialog
    // step never ran.
    int inkWhileOpen = -1;
    DialogScript script({{"Staff View Layout", [&](HWND dialog) {
                              // The pair loses its bass staff; the page's
                              // measures still hold the old staves.
                              ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_CLEF, CB_SETCURSEL, ClefChoiceTreble, 0);
                              DialogScript::Command(dialog, IDC_STAFF_LAYOUT_CLEF, CBN_SELCHANGE);
                              ::InvalidateRect(view->Pane(), nullptr, TRUE);
                              ::UpdateWindow(view->Pane());
                              // The invalidation with erase and UpdateWindow force a paint while
                              // the dialog is still open. Only the background may result, as
                              // drawing measures built for two staves on a page that now has one
                              // would mix old and new.
                              inkWhileOpen = StaffPaneShot(view->Pane()).Ink(pane);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(SvLayoutButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(view->GetHwnd(), SvLayoutButton)));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(0, inkWhileOpen);
    EXPECT_FALSE(StaffPrintBusy());
    // Closed, the page is laid out with the new staves and painted.
    EXPECT_EQ(2, view->Layout().page.staffCount);
    ::UpdateWindow(view->Pane());
    // The block on painting must end with the dialog, so the same threshold as at the start is
    // passed again.
    EXPECT_GT(StaffPaneShot(view->Pane()).Ink(pane), 100);
}

} // namespace
