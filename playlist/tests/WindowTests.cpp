// The main window: its place, limits, title, the refused command line, the
// options it applies and writes, and pictures of it and of each dialog.
#include "playlist/tests/SrkWindowFixture.h"

#include "playlist/app/dialogs/Dialogs.h"
#include "playlist/app/dialogs/FileInfoWindow.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/model/PlaylistFile.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/program/SrkRegKey.h"
#include "playlist/app/settings/SrkSettings.h"
#include "playlist/app/window/MainWindow.h"
#include "tests/support/shots/WindowShot.h"

using SrkWindow = SrkWindowFixture;

namespace {

void SetWindowValues(DWORD x, DWORD y, DWORD cx, DWORD cy)
{
    CRegKey key("Window", CRegKeyBase::OpenOrCreate);
    key.SetDword("X", x);
    key.SetDword("Y", y);
    key.SetDword("CX", cx);
    key.SetDword("CY", cy);
}

std::string Title(HWND window)
{
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

TEST_F(SrkWindow, APositionSavedOffScreenComesBackAtZeroOnThatAxisAndKeepsItsSize)
{
    SetWindowValues(::GetSystemMetrics(SM_CXSCREEN) + 50, 10, 300, 200);
    ASSERT_NE(nullptr, CreateMain());
    RECT r;
    ::GetWindowRect(m_main, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(10, r.top);
    EXPECT_EQ(300, r.right - r.left);
    EXPECT_EQ(200, r.bottom - r.top);
}

TEST_F(SrkWindow, TheWindowCannotBeMadeSmallerThan254By118)
{
    ASSERT_NE(nullptr, CreateMain());
    MINMAXINFO info = {};
    ::SendMessageA(m_main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(254, info.ptMinTrackSize.x);
    EXPECT_EQ(118, info.ptMinTrackSize.y);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), info.ptMaxTrackSize.x);
}

TEST_F(SrkWindow, AnEmptyListIsUntitledWithOnlyInsertEnabled)
{
    ASSERT_NE(nullptr, CreateMain());
    EXPECT_EQ("(Untitled) - Songrack", Title(m_main));
    for (int id = IDB_PREVIOUS; id <= IDB_DELETE; ++id)
        EXPECT_EQ(id == IDB_INSERT, ::IsWindowEnabled(::GetDlgItem(m_main, id)) != 0) << id;
    EXPECT_EQ(1, ::SendMessageA(g_srk.list, LB_GETCOUNT, 0, 0));
}

TEST_F(SrkWindow, ACommandLineLongerThanThePathIsRefusedWithMessage34)
{
    SetCommandLine((std::string(300, 'a') + ".ply").c_str());
    ASSERT_NE(nullptr, CreateMain());
    EXPECT_TRUE(Shown(IDS_NOT_A_PLAYLIST));
    EXPECT_STREQ("", g_srk.playlistPath);
    EXPECT_EQ(1, ::SendMessageA(g_srk.list, LB_GETCOUNT, 0, 0));
}

TEST_F(SrkWindow, ACommandLineNamingAnotherKindOfFileIsRefusedWithMessage34)
{
    SetCommandLine("C:\\songs\\list.txt");
    ASSERT_NE(nullptr, CreateMain());
    EXPECT_TRUE(Shown(IDS_NOT_A_PLAYLIST));
}

TEST_F(SrkWindow, OptionsAreAppliedAtCreationAndWrittenAsEightAtClose)
{
    {
        CRegKey key("Options", CRegKeyBase::OpenOrCreate);
        key.SetDword("AlwaysOnTop", 1);
        key.SetDword("PlayLoop", 1);
        key.SetDword("HmsfNorvDisplay", 0);
    }
    ASSERT_NE(nullptr, CreateMain());
    EXPECT_TRUE(g_srk.playlist->m_bLoopAtEnd);
    HMENU menu = ::GetMenu(m_main);
    EXPECT_TRUE(::GetMenuState(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(menu, IDM_TIME_MBT, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(menu, IDM_SHOW_FILE_INFO, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_TRUE(CloseMainWindow(m_main));
    EXPECT_EQ(8u, ReadOption("AlwaysOnTop", 5));
    EXPECT_EQ(8u, ReadOption("PlayLoop", 5));
    EXPECT_EQ(8u, ReadOption("ShowNorvFileInfo", 5));
    EXPECT_EQ(0u, ReadOption("HmsfNorvDisplay", 5));
    EXPECT_EQ(0u, ReadOption("ShowFullPath", 5));
    const SrkPlacement w = ReadWindowPlacement();
    EXPECT_EQ(254, w.cx);
}

// A timer procedure (stdcall on x86, which a lambda cannot be) that cancels
// the dialog the program shows over its main window.
static void CALLBACK CancelTheOpenDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = ::GetLastActivePopup(g_srk.main);
    if (dialog && dialog != g_srk.main)
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(SrkWindow, PromptSaveAnswersCancelWhenTheSaveItAskedForDidNotHappen)
{
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    p.AddFile("C:\\songs\\a.wav");
    p.m_bModified = true;
    // A path that cannot be written: Save goes on as Save As, whose dialog
    // is cancelled here by the answerer of the box sink below.
    strcpy(g_srk.playlistPath, (Folder() + "\\no such folder\\list.ply").c_str());
    strcpy(g_srk.fileTitle, "list.ply");
    s_answer = IDYES;
    // The file dialog is cancelled as soon as it shows.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CancelTheOpenDialog);
    EXPECT_EQ(0, PromptSave());
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(p.m_bModified);
    EXPECT_TRUE(Shown(IDS_FILE_CHANGED));
}

TEST_F(SrkWindow, PicturesOfTheWindowAndEachDialog)
{
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    for (const char* entry : {"C:\\songs\\First song.wrk 5", "C:\\songs\\Second.mid -1", "C:\\songs\\Rain.wav",
                              "C:\\songs\\Live set.bun 0", "C:\\songs\\notes.txt"})
    {
        p.InsertAtSelection(entry);
        ::SendMessageA(g_srk.list, LB_SETCURSEL, p.LineCount() - 1, 0);
    }
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 1, 0);
    ::SetWindowTextA(g_srk.readout, "00:00:01:05");
    MsgLine("Plays the entries one after another");
    ::SetWindowPos(m_main, nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_main, L"srk-main").empty());
    ::SendMessageA(m_main, WM_COMMAND, IDM_SHOW_FULL_PATH, 0);
    Pump();
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_main, L"srk-main-full-path").empty());

    struct
    {
        const char* name;
        DLGPROC procedure;
        const wchar_t* shot;
    } dialogs[] = {
        {"SETDELAY", SetDelayProc, L"srk-setdelay"}, {"SEARCH", SearchProc, L"srk-search"},
        {"MIDI_PORTS", MidiPortsProc, L"srk-midi-ports"}, {"FILEINFO", FileInfoProc, L"srk-fileinfo"},
        {"ABOUTBOX", AboutProc, L"srk-about"},
    };
    for (const auto& d : dialogs)
    {
        HWND dialog = ::CreateDialogParamA(g_srk.instance, d.name, m_main, d.procedure, 0);
        ASSERT_NE(nullptr, dialog) << d.name;
        ::ShowWindow(dialog, SW_SHOW);
        Pump();
        EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, d.shot).empty()) << d.name;
        ::DestroyWindow(dialog);
        Pump();
    }
}
