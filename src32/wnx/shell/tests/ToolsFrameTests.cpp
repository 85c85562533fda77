// The Tools menu in the program's frame: the registered programs appended
// to the Tools pop-up when the frame is made, their status-bar lines, a
// command that starts its program, and the poll of the watchers when the
// program becomes active again.
#include "src32/wnx/shell/tests/FrameFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/tools/ToolWatchers.h"

namespace {

// Counts the polls it is asked for and stays.
class CountingWatcher : public CWatcher
{
public:
    // The count lives in the test, because the watcher itself is handed over to AddToolWatcher.
    explicit CountingWatcher(int* polls) : m_polls(polls) {}
    bool Poll() override
    {
        ++*m_polls;
        return true;
    }

private:
    int* m_polls;
};

// Registers one generic program before the test calls ShowFrame, so that the Tools menu can pick
// it up. The program writes its command line to the file named by VLW_TOOL_ECHO_FILE, which it
// inherits from this process's environment.
class ToolsFrame : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
            // The process id keeps test processes that run side by side from sharing one file.
            m_echo = "T:\\tools-frame-" + std::to_string(::GetCurrentProcessId()) + ".txt";
        ::DeleteFileA(m_echo.c_str());
        ::SetEnvironmentVariableA("VLW_TOOL_ECHO_FILE", m_echo.c_str());
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Norvanta Music Software\\Tools Menu\\Echo", 0, nullptr,
                                    0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        const std::vector<std::pair<const char*, const char*>> values = {{"Type", "Generic"},
                                                                         {"MenuText", "&Echo"},
                                                                         {"ExePath", "D:\\ToolEcho.exe"},
                                                                         {"StatusBarText", "Echoes its command line"},
                                                                         {"Args", "-from-the-frame"}};
        // The size of a REG_SZ value includes the closing zero, hence the + 1.
        for (const auto& value : values)
            ::RegSetValueExA(key, value.first, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.second),
                             static_cast<DWORD>(std::strlen(value.second) + 1));
        ::RegCloseKey(key);
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        // The watcher holds a pointer to a local variable of the finished test, so it must not
        // survive into the next one.
        DestroyToolWatchers();
        ::SetEnvironmentVariableA("VLW_TOOL_ECHO_FILE", nullptr);
        ::DeleteFileA(m_echo.c_str());
    }

    std::string m_echo;
};

TEST_F(ToolsFrame, TheFrameListsRunsAndDescribesTheRegisteredProgramAndPollsOnActivation)
{
    ShowFrame();
    // Menu positions count from 0, so this is the eighth pop-up of the menu bar.
    HMENU tools = ::GetSubMenu(::GetMenu(m_frame), 7);
    ASSERT_NE(nullptr, tools);
    const int count = ::GetMenuItemCount(tools);
    ASSERT_GT(count, 0);
    // Tools go at the end of the pop-up, so the only one registered is its last item and carries
    // the first tool id.
    EXPECT_EQ(static_cast<UINT>(CMD_TOOLS_FIRST), ::GetMenuItemID(tools, count - 1));
    char text[64] = "";
    ::GetMenuStringA(tools, CMD_TOOLS_FIRST, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("&Echo", text);

    ::SendMessageA(m_frame, WM_MENUSELECT, MAKEWPARAM(CMD_TOOLS_FIRST, 0), reinterpret_cast<LPARAM>(tools));
    // Read while the item still counts as highlighted; the next message, with flags 0xFFFF and no
    // menu, is how Windows reports that the menu has closed.
    EXPECT_EQ("Echoes its command line", StatusText());
    ::SendMessageA(m_frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);

    ::SendMessageA(m_frame, WM_COMMAND, CMD_TOOLS_FIRST, 0);
    std::string line;
    // The program runs on its own, so its file is read again every 20 ms, for about 30 seconds at
    // most. A file that is missing or still empty leaves line empty and the loop goes on.
    for (int turn = 0; turn < 1500 && line.empty(); ++turn)
    {
        std::ifstream in(m_echo);
        std::getline(in, line);
        if (line.empty())
            ::Sleep(20);
    }
    EXPECT_EQ("D:\\ToolEcho.exe -from-the-frame", line);

    // The frame posts itself the poll (showing it activated the program
    // already): its polls are dispatched.
    auto dispatchPolls = [this]() {
        MSG msg;
        // The filter takes this one message for this one window; everything else stays in the
        // queue.
        while (::PeekMessageA(&msg, m_frame, WM_CHECKTOOLRESULTS, WM_CHECKTOOLRESULTS, PM_REMOVE))
            ::DispatchMessageA(&msg);
    };
    // Uses up the polls left from showing the frame before the watcher exists, as they could
    // otherwise raise its count above 1.
    dispatchPolls();
    int polls = 0;
    AddToolWatcher(new CountingWatcher(&polls));
    ::SendMessageA(m_frame, WM_ACTIVATEAPP, TRUE, 0);
    // The activation has only posted its poll, so the watcher is not counted until this dispatch.
    dispatchPolls();
    EXPECT_EQ(1, polls);
}

} // namespace
