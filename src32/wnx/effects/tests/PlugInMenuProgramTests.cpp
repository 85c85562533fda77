// NORVBRIX.EXE itself, started in safe mode with the effect module
// registered: the plug-in list it built at start-up serves the first
// plug-in command, which opens the filter's pages (Reverb and Chorus) in the
// plug-in dialog, and no command after it; in safe mode the status line of
// the item shows no description (the registry's are not read). After
// Cancel the program ends with exit code 0. (Another process's menus cannot
// be read under Wine: the program is asked what its menu items would show
// and do, and the texts of its controls are read through memory of its
// own.)
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"

namespace {

const char kDialogCaption[] = "QFX Audio Effects Pack";

// A buffer in the memory of another process: controls of that process
// write their texts into it, and the test reads them back.
class RemoteBuffer
{
public:
    RemoteBuffer(HANDLE process, size_t size) : m_process(process), m_size(size)
    {
        m_remote = ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (m_remote)
            ::VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
    }
    void* Address() const { return m_remote; }
    bool Write(size_t offset, const void* data, size_t size) const
    {
        SIZE_T written = 0;
        return m_remote && offset + size <= m_size &&
               ::WriteProcessMemory(m_process, static_cast<char*>(m_remote) + offset, data, size, &written) &&
               written == size;
    }
    std::string Text(size_t offset) const
    {
        std::vector<char> text(m_size - offset + 1, '\0');
        SIZE_T read = 0;
        if (!m_remote ||
            !::ReadProcessMemory(m_process, static_cast<char*>(m_remote) + offset, text.data(), m_size - offset, &read))
            return "<unread>";
        return text.data();
    }

private:
    HANDLE m_process;
    size_t m_size;
    void* m_remote = nullptr;
};

// The status line the frame shows while a menu item is highlighted with
// that command id.
std::string StatusLineFor(HWND frame, HWND status, const RemoteBuffer& buffer, UINT command)
{
    ::SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(command, 0), 0);
    const char none = 0;
    buffer.Write(0, &none, 1);
    ::SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buffer.Address()));
    return buffer.Text(0);
}

// The titles of a tab control of another process.
std::vector<std::string> RemoteTabTitles(HWND tab, const RemoteBuffer& buffer)
{
    std::vector<std::string> titles;
    const int count = static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = static_cast<char*>(buffer.Address()) + sizeof item;
        item.cchTextMax = 64;
        const char none = 0;
        buffer.Write(0, &item, sizeof item);
        buffer.Write(sizeof item, &none, 1);
        ::SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.Address()));
        titles.push_back(buffer.Text(sizeof item));
    }
    return titles;
}

// The program's dialog of that caption once it shows (bounded wait).
HWND WaitForProgramDialog(DWORD process, const char* caption)
{
    for (int turn = 0; turn < 600; ++turn)
    {
        for (HWND dialog : FindProgramWindows(process).dialogs)
        {
            char text[128] = "";
            ::GetWindowTextA(dialog, text, sizeof text);
            if (std::string(text) == caption)
                return dialog;
        }
        ::Sleep(50);
    }
    return nullptr;
}

} // namespace

TEST(PlugInMenuProgram, TheRunningProgramListsTheEffectAndItsCommandShowsItsPages)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        CEffectrixRegistration registration;
        ASSERT_EQ(S_OK, registration.GetResult());
        // The first run's port set-up is written to the shared options file.
        PortSectionsKept ports;
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" /SAFEMODE";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION program = {};
        ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &program));
        std::vector<std::string> answered;
        HWND frame = AnswerStartUntilFrame(program, answered);
        std::string fileNewLine, description = "<unread>";
        bool afterTheListReturned = false;
        size_t afterTheListDialogs = 99;
        std::vector<std::string> tabs;
        bool dialogShown = false;
        if (frame)
        {
            RemoteBuffer buffer(program.hProcess, 512);
            HWND status = ::FindWindowExA(frame, nullptr, STATUSCLASSNAMEA, nullptr);
            fileNewLine = StatusLineFor(frame, status, buffer, CMD_FILE_NEW);
            description = StatusLineFor(frame, status, buffer, kFirstPlugInCommand);
            ::SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0xFFFF, 0xFFFF), 0);
            // The id after the list's one entry runs nothing: the command
            // returns without a dialog.
            DWORD_PTR answer = 0;
            afterTheListReturned = ::SendMessageTimeoutA(frame, WM_COMMAND, kFirstPlugInCommand + 1, 0,
                                                         SMTO_NORMAL, 30000, &answer) != 0;
            afterTheListDialogs = FindProgramWindows(program.dwProcessId).dialogs.size();
            ::PostMessageA(frame, WM_COMMAND, kFirstPlugInCommand, 0);
            if (HWND dialog = WaitForProgramDialog(program.dwProcessId, kDialogCaption))
            {
                dialogShown = true;
                tabs = RemoteTabTitles(::FindWindowExA(dialog, nullptr, WC_TABCONTROLA, nullptr), buffer);
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                for (int turn = 0; turn < 600 && ::IsWindow(dialog); ++turn)
                    ::Sleep(50);
            }
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        }
        DWORD code = 0xFFFFFFFF;
        if (::WaitForSingleObject(program.hProcess, 60000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(program.hProcess, &code);
        else
            ::TerminateProcess(program.hProcess, 3);
        ::CloseHandle(program.hProcess);
        ::CloseHandle(program.hThread);

        ASSERT_NE(nullptr, frame);
        // The status line read back: a command's own help, then the
        // plug-in's description, which safe mode leaves empty.
        EXPECT_EQ("Create a new song from a template", fileNewLine);
        EXPECT_EQ("", description);
        EXPECT_TRUE(afterTheListReturned);
        EXPECT_EQ(0u, afterTheListDialogs);
        EXPECT_TRUE(dialogShown);
        EXPECT_EQ((std::vector<std::string>{"Reverb", "Chorus"}), tabs);
        EXPECT_EQ(0u, code);
    }
    ::CoUninitialize();
}
