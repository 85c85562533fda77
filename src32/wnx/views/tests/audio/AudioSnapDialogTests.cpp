// The audio view's "SnapTo" dialog: "Events", a unit by name, a number of
// ticks, the range error that keeps the dialog open, and the button that
// opens it by a double click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/views/audio/zoom/AudioSnap.h"

namespace {

class AudioSnapDialog : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        RegisterControlClasses();
        m_saved = GetShellHooks();
        s_errors.clear();
        GetShellHooks().errorBox = [](HWND, const char* text) { s_errors.push_back(text); };
    }
    void TearDown() override
    {
        GetShellHooks() = m_saved;
        ShellSandbox::TearDown();
    }
    // Runs the dialog over grid: selects item select (or types typed) and
    // presses OK, once more with "Quarter" when the dialog stayed open.
    bool Run(AudioSnap& snap, const char* typed, int select, std::string* shown, bool* stayed)
    {
        *stayed = false;
        DialogScript script({{"Snap to Grid", [&](HWND dialog) {
                                  HWND combo = ::GetDlgItem(dialog, IdSnapUnits);
                                  *shown = DialogScript::WindowText(combo);
                                  if (select >= 0)
                                      ::SendMessageA(combo, CB_SETCURSEL, select, 0);
                                  else
                                      ::SetWindowTextA(combo, typed);
                                  ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                                  if (::IsWindow(dialog) && ::IsWindowVisible(dialog))
                                  {
                                      *stayed = true;
                                      ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                                      ::SetWindowTextA(combo, "Quarter");
                                      ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                                  }
                              }}});
        const bool result = snap.DoSnapToDialog(nullptr, 480);
        *stayed = *stayed && script.Done() == 1;
        return result;
    }

    static std::vector<std::string> s_errors;
    ShellHooks m_saved;
};

std::vector<std::string> AudioSnapDialog::s_errors;

TEST_F(AudioSnapDialog, EventsUnitsNumbersAndTheRangeError)
{
    struct Case
    {
        long grid;
        const char* typed;
        int select;
        const char* shown;
        long result;
        bool stayed;
    };
    const Case cases[] = {
        {-1, "", 1, "Events", 480 * 4000, false},  // "Measure" is the first unit
        {480, "", 0, "Quarter", -1, false},        // "Events"
        {480, "eighth", -1, "Quarter", 240, false},
        {77, "0", -1, "77", 0, false},              // no snapping
        {77, "1", -1, "77", 1, false},
        {77, "40000", -1, "77", 480, true},         // the range error, then "Quarter"
        {960, "-1", -1, "Half", -1, false},
    };
    for (const Case& c : cases)
    {
        s_errors.clear();
        AudioSnap snap;
        snap.grid = c.grid;
        std::string shown;
        bool stayed = false;
        EXPECT_TRUE(Run(snap, c.typed, c.select, &shown, &stayed)) << c.typed;
        EXPECT_EQ(c.shown, shown) << c.typed;
        EXPECT_EQ(c.result, snap.grid) << c.typed;
        EXPECT_EQ(c.stayed, stayed) << c.typed;
        EXPECT_EQ(c.stayed, !s_errors.empty()) << c.typed;
        EXPECT_EQ(480, snap.gridPpq);
    }
}

} // namespace
