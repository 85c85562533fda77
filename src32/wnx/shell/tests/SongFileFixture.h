// The fixture of the file commands' tests: the program's frame (hidden), a
// new untitled song as the current song, and a folder of the test's own as
// the last folder, emptied and removed afterwards.
#pragma once

#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <fstream>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "tests/support/files/RemoveTestFolder.h"

class SongFileFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_EQ(1, RegisterWindowClasses());
        ASSERT_NE(nullptr, CreateFrameWindow(SW_HIDE, 0, 0, 400, 300));
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "nxfile-" + std::to_string(::GetCurrentProcessId()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        SetLastFolder(m_folder.c_str());
        CurrentSeq = CSeq::Create();
        ChangeCounter = 0;
        SetSongFileName(nullptr);
    }
    void TearDown() override
    {
        CTransport::SetPlaySeq(nullptr);
        // The application selection belongs to the song that goes (opening
        // a file makes it over the song read).
        DestroyAppSelection();
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        CurrentSeq = nullptr;
        ClearClipboardSong();
        ChangeCounter = 0;
        SetSongFileName(nullptr);
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        // A SetUp that stopped early made no folder: the helper refuses the
        // empty name.
        RemoveTestFolder(m_folder);
        ShellSandbox::TearDown();
    }
    std::string Write(const char* name, const void* bytes, size_t size)
    {
        const std::string path = m_folder + "\\" + name;
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<long>(size));
        return path;
    }
    std::string Path(const char* name) const { return m_folder + "\\" + name; }
    static std::string Caption()
    {
        char caption[MAX_PATH] = "";
        ::GetWindowTextA(FrameWindow, caption, sizeof caption);
        return caption;
    }
    std::string m_folder;
};
