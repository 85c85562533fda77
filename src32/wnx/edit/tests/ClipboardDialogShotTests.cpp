// The "Paste" dialog's Advanced button and the "DRAGDROP" dialog on screen:
// each layout pictured, the remembered choice read back from the registry,
// the drop dialog placed by the pointer and kept on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/clipboard/PasteDialog.h"
#include "src32/wnx/edit/tests/ClipboardTestSong.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const int kAdvancedButton = 1000;
const int kExistingClips = 911; // a control of the advanced part

class ClipboardDialogShot : public ShellSandbox
{
protected:
    // The sandbox comes up first and goes down last, so the frame and its song live wholly inside
    // it. The clipboard gets the same test song as the frame.
    void SetUp() override
    {
        ShellSandbox::SetUp();
        frame.reset(new CEditTestFrame);
        FillClipboardTestSong(frame->m_song);
        // ClipboardSong.song is filled on the next line, so it has to exist by then. A fatal
        // failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(CreateClipboardSong());
        FillClipboardTestSong(ClipboardSong.song);
        NoteClipboardSongEnd();
    }
    void TearDown() override
    {
        ClearClipboardSong();
        frame.reset();
        ShellSandbox::TearDown();
    }
    std::unique_ptr<CEditTestFrame> frame;
};

// What one layout of the Paste dialog shows.
struct PasteLayout
{
    bool advancedShown = false; // the advanced part's controls show
    std::string buttonText;
    int width = 0, height = 0;
    std::wstring shot;
};

// Must run while the dialog is open, so the tests call it from the script's callback. The advanced
// flag only names the picture; whether the advanced part shows is measured from one of its
// controls, so a wrong layout cannot hide behind the flag.
PasteLayout ReadLayout(HWND dialog, bool advanced)
{
    PasteLayout layout;
    layout.advancedShown = ::IsWindowVisible(::GetDlgItem(dialog, kExistingClips)) != 0;
    layout.buttonText = DialogScript::WindowText(::GetDlgItem(dialog, kAdvancedButton));
    RECT r = {};
    ::GetWindowRect(dialog, &r);
    layout.width = r.right - r.left;
    layout.height = r.bottom - r.top;
    layout.shot = vlwtest::SaveWindowShot(dialog, advanced ? L"paste-advanced" : L"paste-basic");
    return layout;
}

class PasteAdvancedToggle : public ClipboardDialogShot
{
};

TEST_F(PasteAdvancedToggle, EachLayoutShowsItsPartAndTheChoiceIsStored)
{
    // The test works from whichever layout was stored last. If first is false, layouts[0] is read
    // on opening, the first click fills layouts[1] and stores 1, and the second click stores 0.
    const bool first = IsPasteAdvancedShown();
    PasteLayout layouts[2]; // by advanced
    // The filler is neither 0 nor 1, so a slot that the callback never writes fails the checks
    // below.
    DWORD stored[2] = {0xDEADBEEF, 0xDEADBEEF}; // after the first and the second click
    DialogScript script({{"Paste", [&](HWND dialog) {
                              layouts[first] = ReadLayout(dialog, first);
                              // SendMessage returns only after the dialog has handled the click,
                              // so the registry and the window can be read straight afterwards.
                              for (int click = 0; click < 2; ++click)
                              {
                                  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kAdvancedButton, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kAdvancedButton)));
                                  stored[click] = DwordValue(HKEY_CURRENT_USER, kProductKey, "PasteAdvanced");
                                  // Only the first click leads to a layout not yet read; the
                                  // second goes back to the one pictured on opening.
                                  if (click == 0)
                                      layouts[!first] = ReadLayout(dialog, !first);
                              }
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_FALSE(RunPasteDialog(frame->m_song));
    // If the callback never ran, the layouts would still hold their defaults, so nothing below
    // would mean anything.
    ASSERT_EQ(1u, script.Done());

    EXPECT_FALSE(layouts[0].advancedShown);
    EXPECT_TRUE(layouts[1].advancedShown);
    EXPECT_EQ("&Advanced >>", layouts[0].buttonText);
    EXPECT_EQ("&Advanced <<", layouts[1].buttonText);
    EXPECT_LT(layouts[0].width, layouts[1].width);
    EXPECT_LT(layouts[0].height, layouts[1].height);
    EXPECT_FALSE(layouts[0].shot.empty());
    EXPECT_FALSE(layouts[1].shot.empty());
    // Each click stores the layout it shows; the second puts the first back.
    EXPECT_EQ(first ? 0u : 1u, stored[0]);
    EXPECT_EQ(first ? 1u : 0u, stored[1]);
    // Two clicks cancel out, and leaving with Cancel does not undo what the clicks stored.
    EXPECT_EQ(first, IsPasteAdvancedShown());
}

struct PointerCase
{
    const char* name;
    POINT pointer;
    // Where the dialog's corner lands: its bottom right 10 pixels up and left
    // of the pointer, or its top left at the screen's corner when that would
    // leave the screen.
    bool byBottomRight;
};

void PrintTo(const PointerCase& c, std::ostream* os)
{
    *os << c.name;
}

class DragDropNearPointer : public ClipboardDialogShot, public testing::WithParamInterface<PointerCase>
{
};

TEST_P(DragDropNearPointer, ShowsUpLeftOfThePointerAndOnTheScreen)
{
    const PointerCase& c = GetParam();
    // The options are global, so they are put back to their defaults before each case.
    DragDropOptions = DragDropOptionValues();
    POINT kept = {};
    ::GetCursorPos(&kept);
    // Windows keeps the pointer on the screen, so a small screen could move it elsewhere. Reading
    // it back stops the test before the placement is checked against the wrong point.
    ASSERT_TRUE(::SetCursorPos(c.pointer.x, c.pointer.y));
    POINT pointer = {};
    ::GetCursorPos(&pointer);
    ASSERT_EQ(c.pointer.x, pointer.x);
    ASSERT_EQ(c.pointer.y, pointer.y);

    // Filled inside the callback, because the window is gone once DragDropOptionsDialog returns.
    RECT placed = {};
    std::wstring shot;
    DialogScript script({{"Drag and Drop Options", [&](HWND dialog) {
                              ::GetWindowRect(dialog, &placed);
                              shot = vlwtest::SaveWindowShot(dialog, std::wstring(L"dragdrop-") +
                                                                         std::wstring(c.name, c.name + strlen(c.name)));
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_EQ(0, DragDropOptionsDialog(frame->m_frame, 1, false));
    ::SetCursorPos(kept.x, kept.y);
    // Comes after the pointer is put back, so a failure here does not leave the user's pointer
    // moved.
    ASSERT_EQ(1u, script.Done());

    if (c.byBottomRight)
    {
        // For the pointer at 700, 600 the right edge is 690 and the bottom edge 590.
        EXPECT_EQ(c.pointer.x - 10, placed.right);
        EXPECT_EQ(c.pointer.y - 10, placed.bottom);
    }
    else
    {
        // For the pointer at 40, 30 the bottom right would be 30, 20, which puts the top left of
        // any larger dialog at negative coordinates.
        EXPECT_EQ(0, placed.left);
        EXPECT_EQ(0, placed.top);
    }
    EXPECT_GE(placed.left, 0);
    EXPECT_GE(placed.top, 0);
    // A window rectangle's right and bottom lie one past its last pixel, so being equal to the
    // screen size still fits.
    EXPECT_LE(placed.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(placed.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_FALSE(shot.empty());
}

// Each name also becomes part of a test name and of a picture's file name, so keep to letters and
// digits.
const PointerCase kPointerCases[] = {
    {"Middle", {700, 600}, true},
    {"TopLeftCorner", {40, 30}, false},
};

INSTANTIATE_TEST_SUITE_P(Pointer, DragDropNearPointer, testing::ValuesIn(kPointerCases),
                         [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

} // namespace
