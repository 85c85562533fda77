// The application started in the test process as NORVBRIX.EXE starts it,
// on the real engine whose MIDI port 0 is the capture port "VLW Capture 1",
// with a folder of the test's own for the songs it opens and saves. Its
// frame is driven as a user drives it: commands and keys posted to the
// frame, the file dialogs answered by name, the program's own message
// routing run until something has happened. As in the program, the
// application starts once a process: a second start in the same process
// fails, so each test of it needs a suite of its own.
#pragma once

#include "src32/wnx/shell/tests/TransportSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/Application.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "src32/wnx/shell/tests/ProductKey.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

class ApplicationFixture : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The application starts without its first-minute windows.
        SetDwordValue(HKEY_CURRENT_USER, kProduct, "SplashDelay", 0);
        SetDwordValue(HKEY_CURRENT_USER, kProduct, "ShowQuickStart", 0);
        SetDwordValue(HKEY_CURRENT_USER, kProduct + "\\TipOfTheDay", "Show", 0);
        ASSERT_EQ(1, CreateGdiObjects());
        ASSERT_EQ(1, RegisterWindowClasses());
        FrameShutDown = [] { TermApplication(); };
        // From here the fixture's song belongs to the program, which
        // replaces it with the first song.
        m_song = nullptr;
        ASSERT_EQ(1, InitApplication("", SW_SHOWNORMAL));
        ASSERT_NE(nullptr, FrameWindow);

        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "nxapp-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        SetLastFolder(m_folder.c_str());
        s_boxes.clear();
    }
    void TearDown() override
    {
        StopPlayback();
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        FrameShutDown = nullptr;
        DeleteGdiObjects();
        m_song = CurrentSeq; // the fixture destroys what is current now
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA((m_folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE)
        {
            do
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    ::DeleteFileA(Path(found.cFileName).c_str());
            while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
        ::RemoveDirectoryA(m_folder.c_str());
        TransportFixture::TearDown();
    }

    std::string Path(const char* name) const { return m_folder + "\\" + name; }

    // Writes the bytes as a file of the test's folder; its path.
    std::string WriteFile(const char* name, const std::vector<unsigned char>& bytes) const
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Runs the program's own message routing (accelerators included) and
    // the transport's idle poll until done(); the bound only ends a failing
    // test.
    template <class Done> bool RunUntil(Done done, DWORD limitMs = 15000)
    {
        const DWORD start = ::GetTickCount();
        while (!done())
        {
            if (::GetTickCount() - start > limitMs)
                return false;
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchOneMessage(&msg);
            if (g_bPlaying)
                TransportIdle();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
        return true;
    }

    // File > Open through the dialog, answered with path.
    void OpenThroughDialog(const std::string& path)
    {
        FileDialogDriver dialogs({path});
        ::SendMessageA(FrameWindow, WM_COMMAND, CMD_FILE_OPEN, 0);
        ASSERT_EQ(1u, dialogs.Captions().size());
        ASSERT_STREQ(path.c_str(), GetSongFileName(SongFullPath));
    }

    // File > Save As through the dialog, answered with path.
    void SaveAsThroughDialog(const std::string& path)
    {
        FileDialogDriver dialogs({path});
        ::SendMessageA(FrameWindow, WM_COMMAND, CMD_FILE_SAVEAS, 0);
        ASSERT_EQ(1u, dialogs.Captions().size());
        ASSERT_STREQ(path.c_str(), GetSongFileName(SongFullPath));
    }

    std::string m_folder;
};
