// The main window: its place, limits, title, the refused command line, the
// empty list a damaged playlist leaves taking dropped files, the pop-up's
// start mode refused where the entry would grow too long, the options it
// applies and writes, and pictures of it and of each dialog.
#include "playlist/tests/SrkWindowFixture.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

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

namespace {

// Files dropped on the window as the shell drops them: a DROPFILES block of
// 8-bit paths, which the window frees.
void DropFiles(HWND window, const std::vector<std::string>& paths)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& path : paths)
    {
        memcpy(names, path.c_str(), path.size() + 1);
        names += path.size() + 1;
    }
    ::GlobalUnlock(block);
    ::SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

std::vector<std::string> ListLines()
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(::SendMessageA(g_srk.list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[MAX_PATH + 16] = "";
        if (::SendMessageA(g_srk.list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessageA(g_srk.list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

} // namespace

// A playlist with a line too long to be an entry opens as an empty list:
// what is dropped on the window then goes before the end line and is saved.
TEST_F(SrkWindow, AfterADamagedPlaylistDroppedFilesGoBeforeTheEndLineAndAreSaved)
{
    const std::string ply = WriteFile("damaged.ply", std::string(270, 'a') + ".wav\r\n");
    const std::string wave = WriteFile("rain.wav", "RIFF");
    SetCommandLine(ply.c_str());
    ASSERT_NE(nullptr, CreateMain());
    EXPECT_TRUE(Shown(IDS_FORMAT_ERROR));
    EXPECT_EQ(std::vector<std::string>{"----- End -----"}, ListLines());
    DropFiles(m_main, {wave});
    EXPECT_EQ((std::vector<std::string>{wave, "----- End -----"}), ListLines());
    EXPECT_EQ(1, WritePlaylistFile(ply.c_str()));
    EXPECT_EQ(wave + "\r\n", ReadFile(ply));
}

// The entry's pop-up gives a start mode only when the entry stays short
// enough to save and cue: a 257-character path keeps its text.
TEST_F(SrkWindow, APopUpStartModeThatWouldMakeAnEntryTooLongLeavesItAsItIs)
{
    ASSERT_NE(nullptr, CreateMain());
    const std::string longPath = "C:\\" + std::string(250, 'n') + ".wav";
    ASSERT_EQ(257u, longPath.size());
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    p.InsertAtSelection(longPath.c_str());
    p.InsertAtSelection("C:\\songs\\short.wav");
    for (int line : {0, 1})
    {
        ::SendMessageA(g_srk.list, LB_SETCURSEL, line, 0);
        ::SendMessageA(g_srk.list, WM_COMMAND, IDM_ENTRY_WAIT_KEY, 0);
    }
    EXPECT_EQ((std::vector<std::string>{longPath, "C:\\songs\\short.wav -1", "----- End -----"}), ListLines());
    const std::string ply = Folder() + "\\long.ply";
    EXPECT_EQ(1, WritePlaylistFile(ply.c_str()));
    EXPECT_EQ(longPath + "\r\nC:\\songs\\short.wav -1\r\n", ReadFile(ply));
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

namespace {

// Line i of the list in the coordinates of the main window's shot.
RECT ShotLine(HWND main, int line)
{
    RECT row = {};
    ::SendMessageA(g_srk.list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&row));
    const RECT list = vlwtest::ShotRect(main, g_srk.list);
    ::OffsetRect(&row, list.left, list.top);
    return row;
}

// The columns from x to x + width of a shot line.
RECT Columns(RECT row, int x, int width)
{
    row.left += x;
    row.right = row.left + width;
    return row;
}

// The rightmost column of a line that is not the line's background.
int LastDrawnColumn(const vlwtest::ShotPicture& shot, const RECT& row, COLORREF background)
{
    for (int x = row.right - 1; x >= row.left; --x)
        if (shot.Differs(RECT{x, row.top, x + 1, row.bottom}, background))
            return x;
    return -1;
}

} // namespace

// Pictures of the main window and of each dialog, checked for what they
// show: the cyan readout on black, the selected line in the highlight
// colour, each entry's kind and start-mode icons and name, the end line's
// text alone, the folders drawn before the names with Show Full Path, and
// every labelled control of each dialog drawn.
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
    const vlwtest::ShotPicture shot(vlwtest::SaveWindowShot(m_main, L"srk-main"));
    ASSERT_GT(shot.Width(), 0);
    const RECT readout = vlwtest::ShotRect(m_main, g_srk.readout);
    EXPECT_TRUE(shot.Holds(readout, RGB(0, 0, 0)));
    EXPECT_TRUE(shot.Holds(readout, RGB(0, 255, 255)));
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const int w = g_srk.charWidth;
    EXPECT_TRUE(shot.Holds(ShotLine(m_main, 1), highlight));
    EXPECT_FALSE(shot.Holds(ShotLine(m_main, 0), highlight));
    for (int line = 0; line < 5; ++line)
    {
        const RECT row = ShotLine(m_main, line);
        const COLORREF background = line == 1 ? highlight : window;
        EXPECT_TRUE(shot.Differs(Columns(row, w, 12), background)) << "kind icon of line " << line;
        EXPECT_TRUE(shot.Differs(Columns(row, 5 * w, 12), background)) << "mode icon of line " << line;
        EXPECT_TRUE(shot.Differs(Columns(row, 13 * w, 4 * w), background)) << "name of line " << line;
    }
    // The end line's own text from the left, and no name where the entries
    // have theirs.
    const RECT endLine = ShotLine(m_main, 5);
    EXPECT_TRUE(shot.Differs(Columns(endLine, w, 4 * w), window)) << "the end line's text";
    EXPECT_FALSE(shot.Differs(Columns(endLine, 15 * w, 4 * w), window)) << "the end line has no name";

    ::SendMessageA(m_main, WM_COMMAND, IDM_SHOW_FULL_PATH, 0);
    Pump();
    const vlwtest::ShotPicture full(vlwtest::SaveWindowShot(m_main, L"srk-main-full-path"));
    ASSERT_GT(full.Width(), 0);
    // "C:\songs\" comes before each name.
    EXPECT_GT(LastDrawnColumn(full, ShotLine(m_main, 0), window), LastDrawnColumn(shot, ShotLine(m_main, 0), window));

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
        const vlwtest::ShotPicture picture(vlwtest::SaveWindowShot(dialog, d.shot));
        ASSERT_GT(picture.Width(), 0) << d.name;
        // Each visible control with a text shows more than its background.
        int labelled = 0;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            char text[128] = "";
            if (!::IsWindowVisible(child) || ::GetWindowTextA(child, text, sizeof text) == 0)
                continue;
            ++labelled;
            const RECT area = vlwtest::ShotRect(dialog, child);
            const COLORREF corner = picture.At(area.left, area.top);
            EXPECT_TRUE(picture.Differs(area, corner)) << d.name << ": \"" << text << "\"";
        }
        EXPECT_GT(labelled, 0) << d.name;
        ::DestroyWindow(dialog);
        Pump();
    }
}
