// View > Layouts in the running NORVBRIX.EXE: adding a layout under a name
// that one already has, and renaming one onto another's name, ask whether to
// replace it in the question's own words (a string of the event list once
// had the question's ID, and the box asked about a stereo file's right
// channel); Cancel leaves both layouts as they were.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/ui/PromptBox.h"

namespace {

const char kLayoutsCaption[] = "Window Layouts";

class LayoutQuestionProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string token = "nxlayoutq" + std::to_string(::GetCurrentProcessId());
        m_names = {token + "a", token + "b"};
        ASSERT_TRUE(m_program.Start(QuarterNotesSong("nxlayoutq"))) << "the program did not start";
    }
    void TearDown() override
    {
        m_program.End();
        for (const std::string& name : m_names)
            ::DeleteFileA(LayoutPath(name).c_str());
    }

    static std::string LayoutPath(const std::string& name)
    {
        return ProgramFolderSetting("LayoutFileDir") + "\\" + name + ".NorvantaWindowLayout";
    }
    static bool Exists(const std::string& path)
    {
        return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Presses the Layouts dialog's button and answers the prompt it shows
    // (of that caption) with the name; false when no prompt showed or it
    // stayed.
    bool PromptWith(HWND layouts, int button, const char* caption, const std::string& name)
    {
        ::PostMessageA(layouts, WM_COMMAND, static_cast<WPARAM>(button), 0);
        HWND prompt = m_program.DialogCalled(caption);
        if (!prompt)
            return false;
        ::SendMessageA(::GetDlgItem(prompt, IdPromptField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ::PostMessageA(prompt, WM_COMMAND, IDOK, 0);
        return m_program.WaitFor([&] { return !::IsWindow(prompt); });
    }

    // The box the program shows beside the Layouts dialog, once it shows;
    // null when none does.
    HWND BoxBeside(HWND layouts)
    {
        HWND box = nullptr;
        m_program.WaitFor([&] {
            for (HWND dialog : m_program.Dialogs())
                if (dialog != layouts)
                    box = dialog;
            return box != nullptr;
        });
        return box;
    }

    // Whether the Layouts dialog is back in its own loop with no box beside
    // it.
    bool Alone(HWND layouts)
    {
        DWORD_PTR reply = 0;
        ::SendMessageTimeoutA(layouts, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &reply);
        const std::vector<HWND> shown = m_program.Dialogs();
        return shown.size() == 1 && shown[0] == layouts;
    }

    bool Select(HWND layouts, const std::string& name)
    {
        return ::SendDlgItemMessageA(layouts, IDC_LAYOUT_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name.c_str())) != LB_ERR;
    }

    RunningProgram m_program;
    std::vector<std::string> m_names;
};

TEST_F(LayoutQuestionProgram, ReplacingALayoutAsksInItsOwnWordsAndCancelKeepsIt)
{
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_LAYOUTS, 0);
    HWND layouts = m_program.DialogCalled(kLayoutsCaption);
    ASSERT_NE(nullptr, layouts) << "View > Layouts showed no dialog";
    // Two layouts under new names: no question.
    for (const std::string& name : m_names)
    {
        ASSERT_TRUE(PromptWith(layouts, IDC_LAYOUT_ADD, "New Global Layout", name)) << name;
        ASSERT_TRUE(Alone(layouts)) << ProgramBoxText(BoxBeside(layouts));
        ASSERT_TRUE(Exists(LayoutPath(name))) << name;
    }

    const std::string& first = m_names[0];
    const std::string& second = m_names[1];
    const struct
    {
        const char* what;
        int button;
        const char* prompt;
        const std::string* selected; // the entry chosen before the button
    } cases[] = {
        {"Add under the first one's name", IDC_LAYOUT_ADD, "New Global Layout", nullptr},
        {"Rename the second one to the first one's name", IDC_LAYOUT_RENAME, "Rename Existing Layout", &second},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.selected)
        {
            ASSERT_TRUE(Select(layouts, *c.selected)) << *c.selected << " is not listed";
        }
        ASSERT_TRUE(PromptWith(layouts, c.button, c.prompt, first));
        HWND question = BoxBeside(layouts);
        ASSERT_NE(nullptr, question) << "no question before replacing " << first;
        const std::string text = ProgramBoxText(question);
        EXPECT_NE(std::string::npos, text.find("Replace existing layout? : \"" + first + "\"")) << text;
        EXPECT_NE(nullptr, ::GetDlgItem(question, IDCANCEL)) << text;
        ::PostMessageA(question, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(m_program.WaitFor([&] { return !::IsWindow(question); }));
        EXPECT_TRUE(Alone(layouts)) << ProgramBoxText(BoxBeside(layouts));
        EXPECT_TRUE(Exists(LayoutPath(first)));
        EXPECT_TRUE(Exists(LayoutPath(second))) << "Cancel kept the renamed layout";
    }
    ::PostMessageA(layouts, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_program.WaitFor([&] { return !::IsWindow(layouts); }));
}

} // namespace
