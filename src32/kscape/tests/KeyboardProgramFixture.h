// Starts KSCAPE32.EXE beside the test with no settings file while the test
// listens on the loopback port, and finds its windows.
#pragma once

#include "src32/kscape/tests/LoopbackListener.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kscape_test {

inline std::string BesideTheTest(const char* name)
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + name;
}

struct FoundWindow {
    DWORD process;
    HWND window;
};

inline BOOL CALLBACK FindKeyboard(HWND window, LPARAM param)
{
    auto* found = reinterpret_cast<FoundWindow*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    if (process == found->process && std::string(name) == "VelmoraWorksKeyboard") {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

inline bool Contains(const std::vector<uint32_t>& got, const std::vector<uint32_t>& wanted)
{
    return std::search(got.begin(), got.end(), wanted.begin(), wanted.end()) != got.end();
}

class KeyboardProgram : public ::testing::Test {
protected:
    // Listens on the loopback port, then starts the program.
    void SetUp() override
    {
        ::DeleteFileA(BesideTheTest("kscape.ini").c_str());
        if (!m_initialSettings.empty()) {
            ASSERT_TRUE(::WritePrivateProfileStringA("Options", m_initialSettings[0].c_str(),
                                                     m_initialSettings[1].c_str(),
                                                     BesideTheTest("kscape.ini").c_str()));
        }
        ASSERT_TRUE(m_listener.Open());
        const bool started = Launch();
        const DWORD error = ::GetLastError();
        ASSERT_TRUE(started) << "CreateProcess error " << error;
    }
    void TearDown() override
    {
        if (m_process.hProcess) {
            // Waited for: its window goes with its process, and the next
            // test looks for the program's window by its class.
            if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
                ::TerminateProcess(m_process.hProcess, 3);
                ::WaitForSingleObject(m_process.hProcess, 30000);
            }
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
        ::DeleteFileA(BesideTheTest("kscape.ini").c_str());
    }

    // Starts the program; environment, when given, is its whole
    // environment block.
    bool Launch(PROCESS_INFORMATION& process, void* environment = nullptr)
    {
        std::string line = "\"" + BesideTheTest("KSCAPE32.exe") + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        return ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, environment, nullptr,
                                &startup, &process) != 0;
    }
    bool Launch() { return Launch(m_process); }

    // The main window of the started program once its start-up is over,
    // and its keyboard control in m_keys (bounded waits, nothing timed).
    HWND MainWindow()
    {
        FoundWindow found = {m_process.dwProcessId, nullptr};
        for (int turn = 0; turn < 300 && !m_keys; ++turn) {
            if (::WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
                return nullptr;
            if (!found.window)
                ::EnumWindows(&FindKeyboard, reinterpret_cast<LPARAM>(&found));
            if (found.window)
                m_keys = ::FindWindowExA(found.window, nullptr, "VLWIvory", nullptr);
        }
        // The control is made while the main window is created; once the
        // program answers a message, its creation is over.
        DWORD_PTR answer = 0;
        if (!m_keys || !::SendMessageTimeoutA(found.window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer))
            return nullptr;
        return found.window;
    }

    // A settings entry (key, value) written before the start, when given.
    std::vector<std::string> m_initialSettings;
    LoopbackListener m_listener;
    HWND m_keys = nullptr;
    PROCESS_INFORMATION m_process = {};
};

} // namespace kscape_test
