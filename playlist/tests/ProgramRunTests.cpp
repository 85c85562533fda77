// SRK.EXE itself, started from the test with a playlist on its command
// line, driven from outside as a user drives it: keys posted to the control
// that has its focus, text typed into the fields of its dialogs and of the
// file dialogs, commands posted for the menu items without keys. Pictures
// of the window and of each dialog are kept.
//
// The engine opens the sound-card driver, whose first open on a machine
// whose cards were never profiled asks whether to profile them, before
// the program has a window: the test answers No. The driver stores that it
// asked in "AUDMM.INI" beside it, which the test puts back as it found it,
// and the program writes its settings under its own registry key, which the
// test removes before and after (only this test starts the program).
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "playlist/app/program/SrkIds.h"
#include "playlist/tests/FileDialogField.h"
#include "playlist/tests/SrkProcess.h"
#include "src32/kscape/tests/XdoInput.h"
#include "tests/support/shots/WindowShot.h"
#include "util/settings/RegKeyBase.h"

namespace {

const char kProgramKey[] = "Software\\Norvanta Music Software\\Norvanta Songrack";

// Format 0, 96 ticks a quarter: one short middle C.
const unsigned char kSong[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                               'M', 'T', 'r', 'k', 0, 0, 0, 12,
                               0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};

// The file types the Open and Add boxes offer under "Files of type": each
// a name with its patterns, never the patterns alone.
const std::vector<std::string> kOpenTypes = {"Playlist files (*.ply;*.set)"};
const std::vector<std::string> kAddTypes = {"Songs and wave files (*.wrk;*.bun;*.mid;*.mff;*.rmi;*.wav)",
                                            "Norvanta (*.wrk)", "Norvanta Bundle (*.bun)", "MIDI file (*.mid)",
                                            "Wave audio files (*.wav)"};

// The lines of a file dialog's "Files of type" list, asked in the wide form
// (which crosses to the other process whole).
std::vector<std::string> FileTypes(HWND dialog)
{
    std::vector<std::string> types;
    HWND combo = ::GetDlgItem(dialog, cmb1);
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        wchar_t text[512] = L"";
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 512)
            continue;
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        char narrow[1024] = "";
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
        types.push_back(narrow);
    }
    return types;
}

std::string BesideTheTest(const char* name)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + name;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class SrkProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, kProgramKey);
        m_driverIni = BesideTheTest("AUDMM.INI");
        m_driverIniKept = ::GetFileAttributesA(m_driverIni.c_str()) != INVALID_FILE_ATTRIBUTES;
        m_driverIniText = ReadAll(m_driverIni);
        m_profiled = ::GetPrivateProfileIntA("Wave", "Profiled", 0, m_driverIni.c_str()) != 0;
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "srk-program-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        const std::string song(reinterpret_cast<const char*>(kSong), sizeof kSong);
        WriteAll(m_folder + "\\first.mid", song);
        WriteAll(m_folder + "\\second.mid", song);
        // A name without a folder is read from the playlist's folder.
        WriteAll(m_folder + "\\list.ply", "first.mid\r\n");
    }
    void TearDown() override
    {
        m_program.reset();
        for (const char* name : {"first.mid", "second.mid", "list.ply", "saved.ply"})
            ::DeleteFileA((m_folder + "\\" + name).c_str());
        ::RemoveDirectoryA(m_folder.c_str());
        if (m_driverIniKept)
            WriteAll(m_driverIni, m_driverIniText);
        else
            ::DeleteFileA(m_driverIni.c_str());
        CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, kProgramKey);
    }

    // Starts the program on the playlist and waits for its window; the
    // sound-card driver's question is answered No, any other box Cancel.
    HWND Start(const std::string& playlist)
    {
        m_program.reset(new SrkProcess);
        if (!m_program->Start(playlist))
            return nullptr;
        return m_program->WaitForMain([](const SrkProcess::Box& box) {
            return box.text.find("has not yet measured the timing of your audio hardware") != std::string::npos
                ? IDNO
                : IDCANCEL;
        });
    }

    // Starts the program on the playlist and closes, by Escape, the file
    // information box its first entry shows; the main window, or null (a
    // failure is added).
    HWND StartPastFileInformation(const std::string& playlist)
    {
        HWND main = Start(playlist);
        HWND info = main ? m_program->WaitForDialog("Norvanta File Information") : nullptr;
        if (!info)
        {
            ADD_FAILURE() << (main ? "no file information box" : "no main window");
            return nullptr;
        }
        SrkProcess::PressKey(::GetDlgItem(info, IDCANCEL), VK_ESCAPE);
        if (!m_program->WaitUntilGone(info))
        {
            ADD_FAILURE() << "the file information box stayed";
            return nullptr;
        }
        return main;
    }

    // Fills the name field of a file dialog by keys and presses Enter.
    void FillFileDialog(HWND dialog, const std::string& path, const wchar_t* shot)
    {
        HWND field = FileDialogNameEdit(dialog);
        ::PostMessageA(field, EM_SETSEL, 0, -1);
        SrkProcess::Type(field, path);
        char cls[64] = "";
        ::GetClassNameA(field, cls, sizeof cls);
        ASSERT_TRUE(m_program->WaitUntil([&] { return SrkProcess::Text(field) == path; }))
            << cls << ": " << SrkProcess::Text(field);
        EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, shot).empty());
        SrkProcess::PressKey(field, VK_RETURN);
    }

    std::string Line(int index) const
    {
        // Asked in the wide form, which crosses to the other process whole.
        wchar_t text[512] = L"";
        if (::SendMessageW(m_list, LB_GETTEXTLEN, index, 0) >= 512)
            return "";
        ::SendMessageW(m_list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        char narrow[1024] = "";
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
        return narrow;
    }
    int LineCount() const { return static_cast<int>(::SendMessageA(m_list, LB_GETCOUNT, 0, 0)); }
    int Selection() const { return static_cast<int>(::SendMessageA(m_list, LB_GETCURSEL, 0, 0)); }

    std::unique_ptr<SrkProcess> m_program;
    std::string m_folder, m_driverIni, m_driverIniText;
    bool m_driverIniKept = false, m_profiled = false;
    HWND m_list = nullptr;
};

} // namespace

TEST_F(SrkProgram, StartsOnAPlaylistIsDrivenByKeysThroughItsDialogsAndEndsCleanly)
{
    HWND main = Start(m_folder + "\\list.ply");
    ASSERT_NE(nullptr, main) << "no main window";
    // The driver's question, and nothing else, before the window.
    EXPECT_EQ(m_profiled ? 0u : 1u, m_program->BoxesBeforeMain().size());
    for (const SrkProcess::Box& box : m_program->BoxesBeforeMain())
        EXPECT_NE(std::string::npos, box.text.find("audio hardware")) << box.caption << ": " << box.text;
    m_list = ::FindWindowExA(main, nullptr, "ListBox", "Playlist");
    ASSERT_NE(nullptr, m_list);

    // The playlist of the command line is open and its first entry cued,
    // which shows its file information.
    EXPECT_EQ("list.ply - Songrack", SrkProcess::Text(main));
    ASSERT_EQ(2, LineCount());
    EXPECT_EQ(m_folder + "\\first.mid", Line(0));
    HWND info = m_program->WaitForDialog("Norvanta File Information");
    ASSERT_NE(nullptr, info);
    // It shows the entry's path as the Windows path it is.
    EXPECT_EQ(m_folder + "\\first.mid", SrkProcess::Text(::GetDlgItem(info, IDC_INFO_PATH)));
    EXPECT_FALSE(vlwtest::SaveWindowShot(info, L"srk-program-fileinfo").empty());
    // Escape closes it; the option off keeps it from coming back.
    SrkProcess::PressKey(::GetDlgItem(info, IDCANCEL), VK_ESCAPE);
    ASSERT_TRUE(m_program->WaitUntilGone(info));
    ::PostMessageA(main, WM_COMMAND, IDM_SHOW_FILE_INFO, 0);
    EXPECT_FALSE(vlwtest::SaveWindowShot(main, L"srk-program-main").empty());

    // Insert in the list: the Add dialog; a name typed and Enter add the
    // file before the selected line.
    ASSERT_EQ(m_list, SrkProcess::FocusOf(main));
    SrkProcess::PressKey(m_list, VK_INSERT);
    HWND add = m_program->WaitForDialog("Add files to Playlist");
    ASSERT_NE(nullptr, add);
    EXPECT_EQ("&Add", SrkProcess::Text(::GetDlgItem(add, IDOK)));
    EXPECT_EQ("&Close", SrkProcess::Text(::GetDlgItem(add, IDCANCEL)));
    EXPECT_EQ(kAddTypes, FileTypes(add));
    FillFileDialog(add, m_folder + "\\second.mid", L"srk-program-add");
    ASSERT_TRUE(m_program->WaitUntilGone(add));
    ASSERT_TRUE(m_program->WaitUntil([&] { return SrkProcess::Text(main) == "list.ply - Songrack*"; }))
        << SrkProcess::Text(main);
    ASSERT_EQ(3, LineCount());
    EXPECT_EQ(m_folder + "\\second.mid", Line(0));

    // F3 with no search yet: the search dialog; "first" and Enter find it.
    SrkProcess::PressKey(m_list, VK_F3);
    HWND search = m_program->WaitForDialog("Search for title");
    ASSERT_NE(nullptr, search);
    HWND text = SrkProcess::FocusOf(search);
    EXPECT_EQ(::GetDlgItem(search, IDC_SEARCH_TEXT), text);
    SrkProcess::Type(text, "FIRST");
    ASSERT_TRUE(m_program->WaitUntil([&] { return SrkProcess::Text(text) == "FIRST"; }));
    EXPECT_FALSE(vlwtest::SaveWindowShot(search, L"srk-program-search").empty());
    SrkProcess::PressKey(text, VK_RETURN);
    ASSERT_TRUE(m_program->WaitUntilGone(search));
    EXPECT_TRUE(m_program->WaitUntil([&] { return Selection() == 1; })) << Selection();

    // Playback Mode > Time Delay: 3 seconds for every entry.
    ::PostMessageA(main, WM_COMMAND, IDM_ALL_DELAY, 0);
    HWND delay = m_program->WaitForDialog("Set time delay");
    ASSERT_NE(nullptr, delay);
    HWND seconds = SrkProcess::FocusOf(delay);
    EXPECT_EQ(::GetDlgItem(delay, IDC_DELAY_SECONDS), seconds);
    SrkProcess::Type(seconds, "3");
    ASSERT_TRUE(m_program->WaitUntil([&] { return SrkProcess::Text(seconds) == "3"; }));
    EXPECT_FALSE(vlwtest::SaveWindowShot(delay, L"srk-program-setdelay").empty());
    SrkProcess::PressKey(seconds, VK_RETURN);
    ASSERT_TRUE(m_program->WaitUntilGone(delay));
    ASSERT_TRUE(m_program->WaitUntil([&] { return Line(1) == m_folder + "\\first.mid 3"; })) << Line(1);
    EXPECT_EQ(m_folder + "\\second.mid 3", Line(0));

    // Configure MIDI Devices: Escape leaves the ports as they were.
    ::PostMessageA(main, WM_COMMAND, IDM_MIDI_DEVICES, 0);
    HWND ports = m_program->WaitForDialog("MIDI Ports");
    ASSERT_NE(nullptr, ports);
    EXPECT_FALSE(vlwtest::SaveWindowShot(ports, L"srk-program-midi-ports").empty());
    SrkProcess::PressKey(SrkProcess::FocusOf(ports), VK_ESCAPE);
    ASSERT_TRUE(m_program->WaitUntilGone(ports));

    // About: Enter closes it.
    ::PostMessageA(main, WM_COMMAND, IDM_ABOUT, 0);
    HWND about = m_program->WaitForDialog("", IDC_ABOUT_PRODUCT);
    ASSERT_NE(nullptr, about);
    EXPECT_EQ(0u, SrkProcess::Text(::GetDlgItem(about, IDC_ABOUT_PRODUCT)).find("Norvanta Songrack(TM) "));
    EXPECT_FALSE(vlwtest::SaveWindowShot(about, L"srk-program-about").empty());
    SrkProcess::PressKey(SrkProcess::FocusOf(about), VK_RETURN);
    ASSERT_TRUE(m_program->WaitUntilGone(about));

    // Save As into a new file of the folder.
    const std::string saved = m_folder + "\\saved.ply";
    ::PostMessageA(main, WM_COMMAND, IDM_SAVE_AS, 0);
    HWND save = m_program->WaitForDialog("Save the Playlist");
    ASSERT_NE(nullptr, save);
    FillFileDialog(save, saved, L"srk-program-save");
    ASSERT_TRUE(m_program->WaitUntil([&] { return SrkProcess::Text(main) == "saved.ply - Songrack"; }))
        << SrkProcess::Text(main);
    EXPECT_EQ(m_folder + "\\second.mid 3\r\n" + m_folder + "\\first.mid 3\r\n", ReadAll(saved));

    // New empties the list; Open reads the saved playlist back.
    ::PostMessageA(main, WM_COMMAND, IDM_NEW, 0);
    ASSERT_TRUE(m_program->WaitUntil([&] { return LineCount() == 1; }));
    EXPECT_EQ("(Untitled) - Songrack", SrkProcess::Text(main));
    ::PostMessageA(main, WM_COMMAND, IDM_OPEN, 0);
    HWND open = m_program->WaitForDialog("Open a Playlist file");
    ASSERT_NE(nullptr, open);
    EXPECT_EQ(kOpenTypes, FileTypes(open));
    FillFileDialog(open, saved, L"srk-program-open");
    ASSERT_TRUE(m_program->WaitUntil([&] { return SrkProcess::Text(main) == "saved.ply - Songrack"; }))
        << SrkProcess::Text(main);
    ASSERT_EQ(3, LineCount());
    EXPECT_EQ(m_folder + "\\second.mid 3", Line(0));

    // The close ends the program with 0 and keeps its place and options.
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, m_program->WaitForExit());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kProgramKey) + "\\6.0\\Window").c_str(),
                                             0, KEY_READ, &key));
    DWORD width = 0, size = sizeof width;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key, "CX", nullptr, nullptr, reinterpret_cast<BYTE*>(&width), &size));
    ::RegCloseKey(key);
    EXPECT_EQ(254u, width);
}

namespace {

struct SrkTipSearch
{
    DWORD process;
    HWND shown;
};

BOOL CALLBACK FindShownSrkTip(HWND window, LPARAM data)
{
    SrkTipSearch* search = reinterpret_cast<SrkTipSearch*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char cls[64] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (process == search->process && ::IsWindowVisible(window) && std::string(cls) == "tooltips_class32")
        search->shown = window;
    return search->shown ? FALSE : TRUE;
}

// The program's tool tip that shows, or null.
HWND ShownTip(DWORD process)
{
    SrkTipSearch search{process, nullptr};
    ::EnumWindows(FindShownSrkTip, reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

} // namespace

// The pointer resting on Play shows its tip; a dialog that opens then takes
// it away, so that it does not stay on top of the dialog.
TEST_F(SrkProgram, ThePlayTipGoesWhenADialogOpens)
{
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", nullptr, 0))
        GTEST_SKIP() << "no xdotool to rest the pointer on Play";
    HWND main = StartPastFileInformation(m_folder + "\\list.ply");
    ASSERT_NE(nullptr, main);

    HWND play = ::GetDlgItem(main, IDB_PLAY);
    ASSERT_NE(nullptr, play);
    RECT button = {};
    ::GetClientRect(play, &button);
    // Two moves inside the button: the tip starts from a move over it.
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(play, button.right / 2 - 2, button.bottom / 2) +
                                 kscape_test::MoveTo(play, button.right / 2, button.bottom / 2)));
    ASSERT_TRUE(m_program->WaitUntil([&] { return ShownTip(m_program->Id()) != nullptr; }))
        << "no tip over Play";

    ::PostMessageA(main, WM_COMMAND, IDM_ALL_DELAY, 0);
    HWND delay = m_program->WaitForDialog("Set time delay");
    ASSERT_NE(nullptr, delay);
    // What the program had to do on the dialog's opening is done once it
    // answers the dialog.
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutA(delay, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
    EXPECT_EQ(nullptr, ShownTip(m_program->Id())) << "the tip stays over the dialog";
    SrkProcess::PressKey(SrkProcess::FocusOf(delay), VK_ESCAPE);
    EXPECT_TRUE(m_program->WaitUntilGone(delay));
}

// A name typed through the X server into the playlist's file dialogs that
// gives no folder on a drive ("l:zf": a drive that does not exist): Wine's
// save dialog faulted on it once past the dialog's hook. The Save As dialog
// now answers with a box that names it and stays open, the Open dialog
// answers that no such file exists; a key in the dialog and its Cancel
// leave the program running with its playlist as it was.
TEST_F(SrkProgram, ANameThatGivesNoFolderOnADriveIsRefusedAndTheProgramStays)
{
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", nullptr, 0))
        GTEST_SKIP() << "no xdotool to type the name";
    HWND main = StartPastFileInformation(m_folder + "\\list.ply");
    ASSERT_NE(nullptr, main);
    m_list = ::FindWindowExA(main, nullptr, "ListBox", "Playlist");
    ASSERT_NE(nullptr, m_list);
    const int lines = LineCount();

    const struct
    {
        UINT command;
        const char* caption;
        bool named; // the box names what was typed, and why it was refused
    } dialogs[] = {{IDM_SAVE_AS, "Save the Playlist", true}, {IDM_OPEN, "Open a Playlist file", false}};
    for (const auto& d : dialogs)
    {
        SCOPED_TRACE(d.caption);
        ::PostMessageA(main, WM_COMMAND, d.command, 0);
        HWND dialog = m_program->WaitForDialog(d.caption, cmb1);
        ASSERT_NE(nullptr, dialog);
        HWND field = FileDialogNameEdit(dialog);
        RECT r = {};
        ::GetClientRect(field, &r);
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(field, r.right / 2, r.bottom / 2) + "click 1"));
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(dialog) + "key End shift+Home BackSpace"));
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(dialog) + "type --delay 20 'l:zf'"));
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(dialog) + "key Return"));

        // The box, over the dialog (which it disables meanwhile).
        HWND box = m_program->WaitForDialog(nullptr, 0xFFFF);
        ASSERT_NE(nullptr, box) << "the name was taken without a word";
        const std::string text = SrkProcess::Text(::GetDlgItem(box, 0xFFFF));
        if (d.named)
        {
            EXPECT_EQ(0u, text.find("l:zf")) << text;
            EXPECT_NE(std::string::npos, text.find("There is no such drive, or no folder follows the drive."))
                << text;
        }
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(m_program->WaitUntilGone(box));
        ASSERT_TRUE(m_program->WaitUntil([&] { return ::IsWindowEnabled(dialog) != FALSE; }))
            << "the dialog went";
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(dialog) + "key End"));
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(m_program->WaitUntilGone(dialog));
        EXPECT_EQ("list.ply - Songrack", SrkProcess::Text(main));
        EXPECT_EQ(lines, LineCount());
    }
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, m_program->WaitForExit()) << "the program did not end as asked";
}
