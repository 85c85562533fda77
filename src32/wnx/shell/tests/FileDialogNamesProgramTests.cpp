// Names typed into the running program's file dialogs through the X server,
// as a person types them, that give no folder on a drive: a drive that does
// not exist ("l:zf") and a drive with no folder after it ("c:zf"). Wine's
// file dialog faulted on such a name once it had passed the program's hook,
// leaving a broken dialog over a disabled frame that the next key crashed.
// Each dialog now answers with a box and stays open: a save dialog's box
// names what was typed, an open dialog's says that no such file exists; a
// key in its file list and its Cancel then leave the program running with
// the song still there and still changed, and File Save writes it.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/tests/BoxClick.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/tests/UserRunClipSong.h"

namespace {

// The words of the box of a name that gives no folder on a drive.
const char kNoFolderWords[] = "There is no such drive, or no folder follows the drive.";

// The list of files a file dialog shows (its shell view's list), or null.
HWND DialogNamesFileList(HWND dialog)
{
    HWND view = ::FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    return view ? ::FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

class FileDialogNamesProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!XdoAvailable())
            GTEST_SKIP() << "no xdotool: the names are typed through the X server";
        // A clip on track 0, for Export Audio, and notes on track 1.
        CSeq* song = m_song.Create(std::vector<int16_t>(4410, 1000), 44100, 0, 8, 2);
        ASSERT_NE(nullptr, song);
        ASSERT_TRUE(m_program.Start(m_song.Save(song)));
        // The pointer rests away from the frame until a test clicks.
        kscape_test::Xdo("mousemove 1000 740");
        // A change still to be saved, and a copy of the song on the
        // clipboard for Extract (its dialog answered OK).
        ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(TrackName \"Changed\" 1)"); }));
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_SELECT_ALL, 0);
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_COPY, 0);
        bool copied = false;
        ASSERT_TRUE(m_program.WaitFor([&] {
            const std::vector<HWND> shown = m_program.Dialogs();
            for (HWND box : shown)
            {
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                copied = true;
            }
            return copied && shown.empty();
        })) << "Edit > Copy showed no dialog";
        ASSERT_TRUE(Changed()) << Caption();
    }
    void TearDown() override { m_program.End(); }

    std::string Caption() const
    {
        char caption[MAX_PATH] = "";
        ::GetWindowTextA(m_program.Frame(), caption, sizeof caption);
        return caption;
    }
    bool Changed() const { return Caption().find("* - ") != std::string::npos; }

    // A box the program shows over the file dialog; null when none shows.
    HWND BoxOver(HWND dialog, std::string* text)
    {
        HWND box = nullptr;
        m_program.WaitFor([&] {
            for (HWND shown : m_program.Dialogs())
                if (shown != dialog && !::GetDlgItem(shown, cmb1) && ::GetDlgItem(shown, IDOK))
                    box = shown;
            return box != nullptr;
        });
        if (box)
            *text = ProgramBoxText(box);
        return box;
    }

    // Clicks into the dialog's name field, types name over what it held and
    // presses Return.
    bool TypeName(HWND dialog, const std::string& name)
    {
        HWND field = FileDialogNameField(dialog);
        return field && kscape_test::Xdo(ClickAt(CentreOf(field))) &&
               kscape_test::Xdo(kscape_test::FocusOn(dialog) + "key End shift+Home BackSpace") &&
               kscape_test::Xdo(kscape_test::FocusOn(dialog) + "type --delay 20 '" + name + "'") &&
               kscape_test::Xdo(kscape_test::FocusOn(dialog) + "key Return");
    }

    // Declared first, so that it goes after the program has ended.
    UserRunClipSong m_song{"nxdialognames"};
    RunningProgram m_program;
};

TEST_F(FileDialogNamesProgram, ANameThatGivesNoFolderOnADriveIsRefusedInEveryFileDialog)
{
    const struct
    {
        const char* dialog;
        UINT command; // 0: F12, the Save As key
        const char* name;
        bool named; // the box names what was typed, and why it was refused
    } cases[] = {
        {"Save As by F12", 0, "l:zf", true},
        {"Save As by F12", 0, "c:zf", true},
        {"Extract", CMD_FILE_EXTRACT, "l:zf", true},
        {"Export Audio", CMD_EXPORT_AUDIO, "l:zf", true},
        // The open dialogs answer themselves that no such file exists.
        {"Open", CMD_FILE_OPEN, "l:zf", false},
        {"Insert Wave File", CMD_INSERT_WAVE_FILE, "c:zf", false},
    };
    for (const auto& c : cases)
    {
        const std::string name = c.name;
        SCOPED_TRACE(std::string(c.dialog) + ", " + name);
        if (c.command)
            ::PostMessageA(m_program.Frame(), WM_COMMAND, c.command, 0);
        else
            ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(m_program.Frame()) + "key F12"));
        HWND dialog = m_program.DialogWith(cmb1);
        ASSERT_NE(nullptr, dialog) << "no file dialog";
        ASSERT_TRUE(TypeName(dialog, name));

        std::string text;
        HWND box = BoxOver(dialog, &text);
        ASSERT_NE(nullptr, box) << "the name was taken without a word; the program "
                                << (m_program.Running() ? "runs" : "ended");
        if (c.named)
        {
            EXPECT_NE(std::string::npos, text.find(name)) << text;
            EXPECT_NE(std::string::npos, text.find(kNoFolderWords)) << text;
        }
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(m_program.WaitFor([&] { return !::IsWindow(box); }));
        ASSERT_TRUE(m_program.Running());
        EXPECT_TRUE(::IsWindow(dialog) && ::IsWindowEnabled(dialog)) << "the file dialog went";

        // A key in its file list, then its Cancel.
        HWND list = nullptr;
        m_program.WaitFor([&] { return (list = DialogNamesFileList(dialog)) != nullptr; });
        ASSERT_NE(nullptr, list);
        RECT r = {};
        ::GetWindowRect(list, &r);
        ASSERT_TRUE(kscape_test::Xdo(ClickAt({r.right - 8, r.bottom - 8})));
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(dialog) + "key End"));
        ASSERT_TRUE(m_program.Running()) << "End in the file list ended the program";
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(m_program.WaitFor([&] { return !::IsWindow(dialog); })) << "Cancel left the dialog";
        ASSERT_TRUE(m_program.Running());
        EXPECT_TRUE(m_program.Dialogs().empty()) << ProgramBoxText(m_program.Dialogs()[0]);
        EXPECT_TRUE(::IsWindowEnabled(m_program.Frame()));
        EXPECT_TRUE(Changed()) << Caption();
    }

    // The song is still there: File Save writes it, change and all.
    ASSERT_TRUE(m_program.SaveSong());
    EXPECT_FALSE(Changed()) << Caption();
    std::ifstream in(m_program.SongPath(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, saved.find("Changed")) << "the saved song lacks the change";
}

} // namespace
