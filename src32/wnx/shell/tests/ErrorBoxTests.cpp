#include <gtest/gtest.h>
#include <vector>
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

std::vector<int> helpShown;

// Error boxes are the program's own message box: the exclamation icon, the
// caption "Error", and a Help button only for a help topic, which opens the
// topic while the box stays up.
TEST(ErrorBoxes, AreTheProgramsOwnBoxWithHelpForAHelpTopic)
{
    const ShellHooks saved = GetShellHooks();
    helpShown.clear();
    GetShellHooks().showHelp = [](int context) { helpShown.push_back(context); };
    struct Look
    {
        bool icon = false;
        bool help = false;
    };
    std::vector<Look> looks;
    bool helpPressed = false;
    vlwtest::BoxAnswerer answerer([&](HWND box, const vlwtest::SeenBox&) {
        if (GetDlgItem(box, IdBoxHelp) && !helpPressed)
        {
            helpPressed = true;
            uitest::Shot(box, "error_box_help");
            PostMessageA(box, WM_COMMAND, IdBoxHelp, 0);
            return 0; // still up after Help: answered on the next look
        }
        looks.push_back({GetDlgItem(box, IdBoxIcon) != nullptr, GetDlgItem(box, IdBoxHelp) != nullptr});
        return IDOK;
    });
    ErrorBox("The disk is full.");
    ErrorBoxHelp("The port is in use.", 77);
    GetShellHooks() = saved;

    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].caption, "Error");
    EXPECT_EQ(answerer.Seen()[0].text, "The disk is full.");
    EXPECT_EQ(answerer.Seen()[1].text, "The port is in use.");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(looks[0].icon);
    EXPECT_FALSE(looks[0].help);
    EXPECT_TRUE(looks[1].help);
    EXPECT_EQ(helpShown, std::vector<int>{77});
}

} // namespace
