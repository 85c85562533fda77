// Start-up steps with outside effects: the song named on the
// command line becomes the current song (a damaged one is refused and the
// current song stays), and the keyboard program is brought forward when it
// runs or reported when it cannot be started.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <fstream>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/nxinit/OpenSong.h"
#include "src32/wnx/shell/nxinit/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/startup/KeyboardProgram.h"

namespace {

// A format 0 file: one track, 96 ticks a quarter, one note.
const unsigned char kSmallSong[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
    'M', 'T', 'r', 'k', 0, 0, 0, 12,
    0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};

class StartupSideEffects : public ShellSandbox
{
protected:
    void TearDown() override
    {
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        CurrentSeq = nullptr;
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        ShellSandbox::TearDown();
    }
    std::string write(const char* name, const void* bytes, size_t size)
    {
        const std::string path = m_ini + "." + name;
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<long>(size));
        m_files.push_back(path);
        return path;
    }
    std::vector<std::string> m_files;
};

TEST_F(StartupSideEffects, TheSongOnTheCommandLineBecomesTheCurrentSong)
{
    ASSERT_EQ(1, RegisterWindowClasses());
    ASSERT_NE(nullptr, CreateFrameWindow(SW_HIDE, 0, 0, 400, 300));
    CurrentSeq = CSeq::Create();
    CSeq* empty = CurrentSeq;

    const std::string damaged = write("damaged.mid", "MThd junk", 9);
    EXPECT_FALSE(OpenSongFile(damaged.c_str()));
    EXPECT_EQ(empty, CurrentSeq);
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_NE(std::string::npos, s_boxes[0].text.find(damaged));
    EXPECT_FALSE(OpenSongFile((m_ini + ".missing.mid").c_str()));
    EXPECT_EQ(empty, CurrentSeq);

    const std::string song = write("song.mid", kSmallSong, sizeof kSmallSong);
    ASSERT_TRUE(OpenSongFile(song.c_str()));
    EXPECT_NE(empty, CurrentSeq);
    EXPECT_EQ(96, CurrentSeq->GetPPQ());
    char caption[MAX_PATH] = "";
    ::GetWindowTextA(FrameWindow, caption, sizeof caption);
    EXPECT_EQ("Norvanta Zelta Brix - " + song.substr(song.find_last_of('\\') + 1), caption);
    for (const std::string& path : m_files)
        ::DeleteFileA(path.c_str());
}

TEST_F(StartupSideEffects, TheKeyboardProgramIsReportedWhenItCannotStartAndRaisedWhenItRuns)
{
    // No keyboard program beside the test program: the NT family's message.
    ASSERT_EQ(nullptr, ::FindWindowA(kKeyboardClass, nullptr));
    EXPECT_EQ(0, StartKeyboardProgram());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_KSCAPE_NT), s_boxes[0].text);

    // A window of its class stands for the running program.
    WNDCLASSA cls = {};
    cls.lpfnWndProc = ::DefWindowProcA;
    cls.hInstance = ::GetModuleHandleA(nullptr);
    cls.lpszClassName = kKeyboardClass;
    ::RegisterClassA(&cls);
    HWND keyboard = ::CreateWindowExA(0, kKeyboardClass, "Keyboard", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                                      cls.hInstance, nullptr);
    ASSERT_NE(nullptr, keyboard);
    s_boxes.clear();
    EXPECT_EQ(1, StartKeyboardProgram());
    EXPECT_TRUE(s_boxes.empty());
    ::DestroyWindow(keyboard);
}

} // namespace
