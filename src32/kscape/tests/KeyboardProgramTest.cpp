// KSCAPE32.EXE itself, started beside the test with no settings file: it
// opens the loopback port, sends the sliders' start values, and on Exit
// sends its closing messages and ends with code 0.
#include "src32/kscape/tests/KeyboardProgramFixture.h"

#include <fstream>
#include <iterator>

using namespace kscape_test;

namespace {

TEST_F(KeyboardProgram, SendsTheStartValuesAndTheClosingMessages)
{
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    // Pitch wheel 8192, then modulation 0.
    const std::vector<uint32_t> start = {0x004000E0u, 0x000001B0u};
    EXPECT_TRUE(Contains(m_listener.WaitFor(2), start));

    ::PostMessageA(window, WM_COMMAND, 100, 0);
    ASSERT_EQ(::WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(m_process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    // Sustain off, modulation 0, pitch wheel to the middle.
    const std::vector<uint32_t> closing = {0x000040B0u, 0x000001B0u, 0x004000E0u};
    EXPECT_TRUE(Contains(m_listener.WaitFor(5), closing));

    // The default key lists became explicit values of the settings file
    // (its writer may drop the blank after the last number).
    std::ifstream file(BesideTheTest("kscape.ini"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("Register2Keys=90 83 88 68 67 86 71 66 72 78 74 77 188 76 190 186 191"),
              std::string::npos)
        << written;
}

// A click on the lower part of middle C's key plays it with velocity 100;
// letting go stops it. With no stored placement the window fits the whole
// keyboard at key width 10, so no scrolling: the keys begin at x 122 and
// C5 is the 36th white key.
TEST_F(KeyboardProgram, AClickOnAKeyPlaysItUntilTheButtonIsReleased)
{
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    const int x = 122 + 35 * 10 + 5;
    const int y = 100;  // below the black keys, above the white keys' end
    ::PostMessageA(m_keys, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageA(m_keys, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    const std::vector<uint32_t> played = {0x00643C90u, 0x00003C90u};
    EXPECT_TRUE(Contains(m_listener.WaitFor(4), played));
    ::PostMessageA(window, WM_COMMAND, 100, 0);
    EXPECT_EQ(::WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
}

} // namespace
