/*
 * Runs the main window from program start to exit. SrkMain opens the engine, registers the class
 * and creates the window; OnCreate then builds the playlist, the child controls and the menus, and
 * may open a playlist named on the command line. From there MainWindowProc spreads the messages,
 * with menu and button commands going through OnMainCommand to the playlist, the player or a
 * dialog. Handles and objects are shared through g_srk, and option states live in the menu's check
 * marks. Closing stores the settings while the menu still exists, then frees the objects before
 * the engine.
 */
#include "playlist/app/window/MainWindow.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "playlist/app/dialogs/Dialogs.h"
#include "playlist/app/dialogs/FileDialogs.h"
#include "playlist/app/dialogs/FileInfoWindow.h"
#include "playlist/app/engine/EngineBinding.h"
#include "playlist/app/media/MediaFile.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/model/PlaylistFile.h"
#include "playlist/app/model/RecentFiles.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/settings/SrkSettings.h"
#include "playlist/app/window/Buttons.h"
#include "playlist/app/window/PlaylistList.h"
#include "playlist/app/window/SemiStatic.h"
#include "playlist/app/window/Title.h"
#include "util/module/ModulePaths.h"
#include "util/window/Draw3dRect.h"

namespace {

// OnCreate grays these before it opens the command line's playlist, so the graying cannot undo
// what that opening enables.
const UINT kGrayedAtStart[] = {IDM_SAVE,   IDM_SAVE_AS, IDM_UNDO,      IDM_REDO,      IDM_PASTE,       IDM_DELETE,
                               IDM_CUT,    IDM_COPY,    IDM_FIND,      IDM_FIND_NEXT, IDM_REWIND,      IDM_ALL_AUTO,
                               IDM_ALL_WAIT_KEY, IDM_ALL_DELAY, IDM_SHOW_FILE_INFO, IDM_TIME_HMSF, IDM_TIME_MBT};

// The window that IDM_FOCUS_TOGGLE last gave the focus to: the main window or the file-information
// window, null before its first use.
HWND s_focusTarget = nullptr;

// WM_SIZE can arrive while OnCreate is still running, because it moves the window before making
// the children; hence the tests for null handles. A client area of 400 by 500 gives a list 391
// wide and 424 high, which leaves 28 pixels below it for the status bar.
void Layout(HWND main)
{
    RECT client;
    ::GetClientRect(main, &client);
    if (g_srk.list)
        ::MoveWindow(g_srk.list, 4, 48, client.right - 9, client.bottom - 76, TRUE);
    // Centres a bar of menu height in the status strip: with heights 20 and 25 and a client bottom
    // of 500 it starts at 500 - 25 + 2 = 477.
    if (g_srk.statusBar)
        ::MoveWindow(g_srk.statusBar, g_srk.charWidth,
                     client.bottom - g_srk.statusHeight + (g_srk.statusHeight - g_srk.menuHeight) / 2,
                     client.right - 2 * g_srk.charWidth, g_srk.menuHeight, TRUE);
    MsgLine(nullptr);
}

void Paint(HWND main)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(main, &ps);
    // The fixed frames lie one pixel outside the controls they surround, so they must move with
    // them: the buttons cover 5 to 240 across and 30 to 44 down, the scan bar 130 to 230 and 8 to
    // 23.
    RECT buttons = {4, 29, 241, 45};
    Draw3dRectInset(dc, buttons);
    RECT listClient = {0, 0, 0, 0};
    // The frame follows the list's real client size instead of repeating Layout's figures; without
    // a list the rectangle stays zero and a small frame is drawn.
    if (g_srk.list)
        ::GetClientRect(g_srk.list, &listClient);
    RECT list = {3, 47, listClient.right + 22, listClient.bottom + 50};
    Draw3dRectInset(dc, list);
    RECT client;
    ::GetClientRect(main, &client);
    RECT top = {0, 0, client.right, 2};
    Draw3dRectInset(dc, top);
    RECT scan = {129, 7, 231, 24};
    Draw3dRectOutset(dc, scan);
    ::EndPaint(main, &ps);
}

// Needs the playlist object and the window's menu. Looping is copied into the playlist as well as
// checked; the other options are kept as check marks, which IsCommandChecked queries and
// WriteOptions saves at closing.
void ApplyOptions(HWND main)
{
    HMENU menu = ::GetMenu(main);
    auto check = [&](UINT id, bool on) { ::CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    const bool onTop = ReadOption("AlwaysOnTop", 0) != 0;
    check(IDM_ALWAYS_ON_TOP, onTop);
    ::SetWindowPos(main, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    check(IDM_SHOW_FULL_PATH, ReadOption("ShowFullPath", 0) != 0);
    check(IDM_RANDOMIZE, ReadOption("RandomizePlay", 0) != 0);
    const bool loop = ReadOption("PlayLoop", 0) != 0;
    check(IDM_LOOP_AT_END, loop);
    g_srk.playlist->m_bLoopAtEnd = loop;
    check(IDM_SHOW_FILE_INFO, ReadOption("ShowNorvFileInfo", 1) != 0);
    // The two time formats exclude each other, so one stored value sets both items: 0 checks
    // IDM_TIME_MBT, nonzero checks IDM_TIME_HMSF.
    const bool hmsf = ReadOption("HmsfNorvDisplay", 1) != 0;
    check(IDM_TIME_HMSF, hmsf);
    check(IDM_TIME_MBT, !hmsf);
}

// A false result makes WM_CREATE answer -1, upon which Windows destroys the window and
// CreateMainWindow returns null. The objects made by then are released by OnDestroy, which is why
// that function tests handles before it frees them.
bool OnCreate(HWND main)
{
    // Set before anything else, since CreateWindowA has not yet returned the handle and message
    // boxes shown from here take their owner from it.
    g_srk.main = main;
    SrkPlacement place = ReadWindowPlacement();
    // A place saved on a larger screen may lie outside this one: x 1500 on a screen 1024 wide
    // becomes 0. The two axes are corrected separately.
    if (place.x > ::GetSystemMetrics(SM_CXSCREEN))
        place.x = 0;
    if (place.y > ::GetSystemMetrics(SM_CYSCREEN))
        place.y = 0;
    ::MoveWindow(main, place.x, place.y, place.cx, place.cy, FALSE);
    if (!CreateFonts())
        return false;
    // The playlist comes before the list box, because focusing the list sends a notification to
    // OnMainCommand, which uses g_srk.playlist without a test.
    g_srk.playlist = new CPlaylist(main);
    CPlaylist& p = *g_srk.playlist;
    g_srk.list = CreatePlaylistList(main);
    if (!g_srk.list)
        return false;
    // AppendEndLine works on the list through this handle, so it is set first. The end line then
    // gives the empty playlist a line to select.
    p.m_hList = g_srk.list;
    p.AppendEndLine();
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    ::SetFocus(g_srk.list);
    if (!CreateButtons(main))
        return false;
    // Tips are optional: if this window cannot be made, start-up goes on without them.
    g_srk.toolTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, main, nullptr, g_srk.instance, nullptr);
    if (g_srk.toolTip)
        for (const SrkButton& b : g_buttons)
        {
            TOOLINFOA tool = {};
            // The shorter structure size is accepted by older versions of the common controls too,
            // which refuse a tool whose size they do not know.
            tool.cbSize = TTTOOLINFOA_V1_SIZE;
            // The tool is identified by the button's window, and the tip control subclasses that
            // window to see the mouse itself, so the main window relays no mouse messages.
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = main;
            tool.uId = reinterpret_cast<UINT_PTR>(b.window);
            tool.hinst = g_srk.instance;
            // A string resource number instead of a pointer; the tip control loads the text from
            // hinst.
            tool.lpszText = MAKEINTRESOURCEA(b.tipString);
            ::SendMessageA(g_srk.toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    g_srk.scanBar = ::CreateWindowA("scrollbar", "Media Time Scan", WS_CHILD | WS_VISIBLE | SBS_HORZ, 130, 8, 100, 15,
                                    main, reinterpret_cast<HMENU>(IDC_SCANBAR), g_srk.instance, nullptr);
    p.m_hScan = g_srk.scanBar;
    ::SetScrollRange(g_srk.scanBar, SB_CTL, 0, 100, FALSE);
    ::SetScrollPos(g_srk.scanBar, SB_CTL, p.m_nPosition, TRUE);
    // The SemiStatic class must exist before the readout below can be created from it.
    if (!RegisterSemiStatic(g_srk.instance))
        return false;
    g_srk.readout = ::CreateWindowA("SemiStatic", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_RIGHT, 10, 7, 96, 18, main,
                                    reinterpret_cast<HMENU>(IDC_READOUT), g_srk.instance, nullptr);
    if (g_srk.readout)
        ::SendMessageA(g_srk.readout, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(SYSTEM_FONT)), 0);
    p.m_hReadout = g_srk.readout;
    g_srk.statusBar = ::CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main, nullptr,
                                      g_srk.instance, nullptr);
    if (!g_srk.statusBar)
        return false;
    ::SendMessageA(g_srk.statusBar, WM_SETFONT, reinterpret_cast<WPARAM>(g_srk.normalFont), 0);
    MsgLine(nullptr);
    PrepareFileDialogs(main);
    UpdateTitle(main, "");
    g_srk.blackBrush = ::CreateSolidBrush(RGB(0, 0, 0));
    p.m_hBlack = g_srk.blackBrush;
    for (UINT id : kGrayedAtStart)
        EnableCommand(id, false);
    ApplyOptions(main);
    // This menu is attached to no window, so Windows does not free it with the main window;
    // OnDestroy does.
    g_srk.popupMenu = ::LoadMenuA(g_srk.instance, "POPMENU");
    g_srk.popupEntry = g_srk.popupMenu ? ::GetSubMenu(g_srk.popupMenu, 0) : nullptr;
    p.m_hPopup = g_srk.popupMenu;
    p.m_hPopupEntry = g_srk.popupEntry;
    BuildRecentMenu();
    // Seeds rand(), from which PickRandomLine draws, so that the random order differs between
    // runs.
    srand(static_cast<unsigned>(time(nullptr)));
    // Comes after the controls, fonts and menus are in place, because opening a playlist works on
    // them.
    if (g_srk.playlistPath[0] || g_srk.commandLineTooLong)
    {
        // The path holds 260 characters: a longer command line names no
        // playlist that could be read, and is refused rather than cut.
        if (g_srk.commandLineTooLong)
        {
            g_srk.commandLineTooLong = false;
            SrkMessageBox(IDS_NOT_A_PLAYLIST, MB_OK | MB_ICONEXCLAMATION);
        }
        else
        {
            p.m_bCommandLineOpen = true;
            OpenPlaylist();
        }
    }
    ::DragAcceptFiles(main, TRUE);
    ::DragAcceptFiles(g_srk.list, TRUE);
    MakeExePathName(g_srk.instance, g_srk.helpPath, sizeof g_srk.helpPath, SrkString(IDS_HELP_FILE));
    return true;
}

// Runs inside DestroyWindow and also after a failed OnCreate, so members may still be null. The
// handles are cleared as they go, which makes later code that tests them, such as MsgLine, do
// nothing.
void OnDestroy()
{
    if (g_srk.blackBrush)
        ::DeleteObject(g_srk.blackBrush);
    g_srk.blackBrush = nullptr;
    DestroyButtonBitmaps();
    for (HFONT* font : {&g_srk.normalFont, &g_srk.boldFont, &g_srk.italicFont})
    {
        if (*font)
            ::DeleteObject(*font);
        *font = nullptr;
    }
    if (g_srk.popupMenu)
        ::DestroyMenu(g_srk.popupMenu);
    // DestroyMenu takes the submenu along, so popupEntry is cleared without a call of its own.
    g_srk.popupMenu = g_srk.popupEntry = nullptr;
    // The two players are owned here; medium is cleared without being deleted, since it refers to
    // the player in use and owns nothing.
    delete g_srk.wavePlayer;
    delete g_srk.songPlayer;
    g_srk.wavePlayer = g_srk.songPlayer = g_srk.medium = nullptr;
    delete g_srk.playlist;
    g_srk.playlist = nullptr;
    g_srk.list = g_srk.scanBar = g_srk.readout = g_srk.statusBar = g_srk.toolTip = nullptr;
    g_srk.main = nullptr;
    ::PostQuitMessage(0);
}

// Clearing helpMode first lets the next menu choice act as a command again, even when the id has
// no topic. Command ids from 40001 up double as help context numbers; lower ones open no topic.
void OpenHelpFor(HWND main, int id)
{
    g_srk.helpMode = false;
    // The help window is placed once per run, so a later call leaves it where the user has moved
    // it.
    if (!g_srk.helpPlaced)
    {
        HELPWININFOA info = {};
        info.wStructSize = sizeof info;
        info.x = 205;
        info.y = 0;
        info.dx = 819;
        info.dy = 1024;
        info.wMax = SW_SHOWNORMAL;
        ::WinHelpA(main, g_srk.helpPath, HELP_SETWINPOS, reinterpret_cast<ULONG_PTR>(&info));
        g_srk.helpPlaced = true;
    }
    ::ReleaseCapture();
    if (id == IDM_HELP_CONTENTS)
        ::WinHelpA(main, g_srk.helpPath, HELP_CONTENTS, 0);
    else if (id == IDM_HELP_SEARCH)
        ::WinHelpA(main, g_srk.helpPath, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
    else if (id >= 40001)
        ::WinHelpA(main, g_srk.helpPath, HELP_CONTEXT, static_cast<ULONG_PTR>(id));
}

void ToggleCheck(UINT id)
{
    CheckCommand(id, !IsCommandChecked(id));
}

// Cases that return have dealt with the message; those that break go on to DefWindowProcA at the
// end.
LRESULT CALLBACK MainWindowProc(HWND main, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        switch (message)
        {
        case WM_CREATE:
            return OnCreate(main) ? 0 : -1;
        case WM_SIZE:
            Layout(main);
            return 0;
        case WM_GETMINMAXINFO:
        {
            MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // The smallest width equals the default one of 254, which leaves room for the button
            // row ending at 240.
            info->ptMinTrackSize.x = 254;
            info->ptMinTrackSize.y = 118;
            info->ptMaxSize.x = info->ptMaxTrackSize.x = ::GetSystemMetrics(SM_CXSCREEN);
            info->ptMaxSize.y = info->ptMaxTrackSize.y = ::GetSystemMetrics(SM_CYSCREEN);
            info->ptMaxPosition.x = info->ptMaxPosition.y = 0;
            return 0;
        }
        case WM_PAINT:
            Paint(main);
            return 0;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 255, 255));
            ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            // A button other than the readout goes on to the default handling for its brush, while
            // static controls get the black one.
            if (message == WM_CTLCOLORBTN && ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_READOUT)
                break;
            return reinterpret_cast<LRESULT>(::GetStockObject(BLACK_BRUSH));
        case WM_MEASUREITEM:
            if (wParam == IDC_PLAYLIST)
            {
                OnMeasureListLine(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
        {
            const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_LISTBOX)
                OnDrawListLine(item);
            else
                OnDrawButton(main, item);
            return TRUE;
        }
        case WM_COMMAND:
            // A high word of 0 and no control handle mean a menu choice. Accelerators carry 1
            // there and controls their handle, so both keep working as commands while help mode
            // waits.
            if (g_srk.helpMode && HIWORD(wParam) == 0 && lParam == 0)
            {
                OpenHelpFor(main, LOWORD(wParam));
                return 0;
            }
            OnMainCommand(main, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_MENUSELECT:
            OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            return 0;
        case WM_ENTERIDLE:
            // An open menu runs its own message loop and sends this message when idle. The posted
            // Return makes that loop choose the highlighted item, and the WM_COMMAND it causes
            // then opens the item's help topic instead of running it.
            if (wParam == MSGF_MENU && (::GetKeyState(VK_F1) & 0x8000))
            {
                g_srk.helpMode = true;
                ::PostMessageA(main, WM_KEYDOWN, VK_RETURN, 0);
            }
            return 0;
        case WM_TIMER:
            OnPlaylistTimer(main, static_cast<UINT>(wParam));
            return 0;
        case MM_MCINOTIFY:
            OnMciNotify(main, wParam);
            return 0;
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) == g_srk.scanBar)
                OnScanBar(main, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_ENABLE:
            // A modal dialog disables the window: the tip, which stays on top
            // of every window, goes, and no other comes over the dialog.
            if (g_srk.toolTip)
            {
                ::SendMessageA(g_srk.toolTip, TTM_POP, 0, 0);
                ::SendMessageA(g_srk.toolTip, TTM_ACTIVATE, wParam, 0);
            }
            return 0;
        case WM_ACTIVATE:
            // A modeless dialog (the file information) taking the activation
            // takes the tip away too.
            if (g_srk.toolTip && LOWORD(wParam) == WA_INACTIVE)
                ::SendMessageA(g_srk.toolTip, TTM_POP, 0, 0);
            // The default handling gives the activated window the focus, and WM_SETFOCUS below
            // passes it on to the list, so the keyboard works there.
            break;
        case WM_SETFOCUS:
            if (g_srk.list)
                ::SetFocus(g_srk.list);
            return 0;
        case WM_CLOSE:
            // DestroyWindow returns after OnDestroy has deleted the players and the playlist, so
            // the engine closes only when they are gone. A refusal leaves the window open.
            if (CloseMainWindow(main))
            {
                ::DestroyWindow(main);
                CloseEngine();
            }
            return 0;
        // The settings are written while answering, and a cancelled save prompt answers FALSE,
        // which objects to the session's end.
        case WM_QUERYENDSESSION:
            return CloseMainWindow(main) ? TRUE : FALSE;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            break;
        }
    }
    catch (...)
    {
        // An exception must not pass through the Windows code that called this procedure, so it
        // stops here and the message counts as handled.
        return 0;
    }
    return ::DefWindowProcA(main, message, wParam, lParam);
}

} // namespace

bool CreateFonts()
{
    HDC display = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // Eight points in pixels; the minus sign asks for character height instead of cell height. At
    // 96 dots per inch 8 * 96 / 72 rounds to 11, giving -11.
    const int height = -MulDiv(8, ::GetDeviceCaps(display, LOGPIXELSY), 72);
    const char* face = SrkString(IDS_FONT_FACE);
    auto make = [&](int weight, BOOL italic) {
        return ::CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0x22, face);
    };
    g_srk.normalFont = make(400, FALSE);
    g_srk.boldFont = make(600, FALSE);
    g_srk.italicFont = make(400, TRUE);
    // All three fonts are required. If one fails, the others stay in g_srk for OnDestroy to
    // delete.
    bool ok = g_srk.normalFont && g_srk.boldFont && g_srk.italicFont;
    if (ok && display)
    {
        HGDIOBJ old = ::SelectObject(display, g_srk.normalFont);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(display, &tm);
        ::SelectObject(display, old);
        // Measured in the normal font, these replace the start values in SrkState; the status
        // bar's margins depend on charWidth.
        g_srk.charWidth = tm.tmAveCharWidth;
        g_srk.lineHeight = tm.tmHeight + tm.tmExternalLeading;
        if (g_srk.lineHeight < 8)
            g_srk.lineHeight = 8;
    }
    if (display)
        ::DeleteDC(display);
    return ok;
}

// The caption doubles as the class name, so it must be loaded before this call and stay the same
// until CreateMainWindow has used it. A class already registered under that name counts as
// success.
bool RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(instance, g_srk.caption, &wc))
        return true;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconA(instance, "TUNEDECK");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = "SRKMENU";
    wc.lpszClassName = g_srk.caption;
    return ::RegisterClassA(&wc) != 0;
}

HWND CreateMainWindow(HINSTANCE instance)
{
    // The stored place is used unchecked here; OnCreate reads it again and brings a position past
    // the screen's edge back.
    const SrkPlacement place = ReadWindowPlacement();
    return ::CreateWindowA(g_srk.caption, g_srk.caption, WS_OVERLAPPEDWINDOW, place.x, place.y, place.cx, place.cy,
                           nullptr, nullptr, instance, nullptr);
}

// Called both for closing and for the end of the session. Playback stops before the question, so
// it has ended even if the user then keeps the window. A false result leaves the stored settings
// untouched, and the menu must still exist because the options are read from it.
bool CloseMainWindow(HWND main)
{
    CPlaylist* p = g_srk.playlist;
    if (p)
    {
        StopAndClose(main);
        if (p->m_bModified && !PromptSave())
            return false;
    }
    RECT rect;
    ::GetWindowRect(main, &rect);
    WritePlacement("Window", rect);
    WriteOptions(::GetMenu(main));
    ::WinHelpA(main, g_srk.helpPath, HELP_QUIT, 0);
    return true;
}

// Takes the list's notifications first, then the commands of menus, accelerators and buttons. The
// playlist must exist, as it is used without a test.
void OnMainCommand(HWND main, int id, int notification, HWND control)
{
    CPlaylist& p = *g_srk.playlist;
    if (control == g_srk.list && id == IDC_PLAYLIST)
    {
        if (notification == LBN_SELCHANGE)
            OnListSelectionChange(main);
        else if (notification == LBN_DBLCLK)
            OnListDoubleClick(main);
        else
            p.m_bDragSelection = false;
        return;
    }
    if (id == 0)
        return;
    switch (id)
    {
    // Menu items for inserting and deleting are turned into the button ids, so both ways run the
    // same code.
    case IDB_PREVIOUS:
    case IDB_NEXT:
    case IDB_PLAY:
    case IDB_STOP:
    case IDB_INSERT:
    case IDB_DELETE:
        OnButtonCommand(main, id);
        break;
    case IDM_ADD_FILES:
    case IDM_INSERT:
        OnButtonCommand(main, IDB_INSERT);
        break;
    case IDM_DELETE:
        OnButtonCommand(main, IDB_DELETE);
        break;
    case IDM_NEW:
        NewPlaylist();
        break;
    case IDM_OPEN:
        OpenPlaylist();
        break;
    case IDM_SAVE:
        SavePlaylist();
        break;
    case IDM_SAVE_AS:
        SavePlaylistAs();
        break;
    // Posted, not sent: closing deletes the playlist, and the statement after this switch still
    // writes to it.
    case IDM_EXIT:
        ::PostMessageA(main, WM_CLOSE, 0, 0);
        break;
    case IDM_UNDO:
        StopAndClose(main);
        p.Undo();
        // Two lines are one entry plus the end line, the state right after an empty list gains an
        // entry, so the buttons become usable again.
        if (p.LineCount() == 2)
            EnableAllButtons(true);
        break;
    case IDM_REDO:
        StopAndClose(main);
        p.Redo();
        if (!p.HasEntries())
            EnableAllButtons(false);
        break;
    case IDM_CUT:
        // Cut does nothing during playback, unlike Undo, Redo and Paste, which stop it and carry
        // on.
        if (p.m_bPlaying)
            break;
        CloseEntry(main);
        // The end line is no entry: it can be neither cut nor copied.
        if (p.IsEndLine(p.Selection()))
            break;
        // The undo record is made while the entry is still in the list, before CutEntry removes
        // it.
        p.RecordUndo(UndoCut, p.Selection(), -1);
        p.CutEntry(p.Selection());
        EnableCommand(IDM_PASTE, true);
        p.MarkModified();
        if (!p.HasEntries())
            EnableAllButtons(false);
        break;
    case IDM_COPY:
        if (p.IsEndLine(p.Selection()))
            break;
        p.CopyEntry(p.Selection());
        EnableCommand(IDM_PASTE, true);
        break;
    case IDM_PASTE:
        StopAndClose(main);
        p.RecordUndo(UndoPaste, p.Selection(), -1);
        p.PasteEntry(p.Selection());
        p.MarkModified();
        if (p.LineCount() == 2)
            EnableAllButtons(true);
        break;
    case IDM_FIND:
        RunSearchDialog(main);
        break;
    case IDM_FIND_NEXT:
    {
        const int line = p.FindNext();
        // Without a match the search dialog opens, so the user can change the text or the options.
        if (line == -1)
            RunSearchDialog(main);
        else
            ShowFoundLine(main, line);
        break;
    }
    case IDM_SORT:
        if (!p.m_bPlaying)
            p.Sort();
        break;
    case IDM_REWIND:
        Rewind(main);
        break;
    case IDM_ALWAYS_ON_TOP:
        ToggleCheck(IDM_ALWAYS_ON_TOP);
        ::SetWindowPos(main, IsCommandChecked(IDM_ALWAYS_ON_TOP) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE);
        break;
    case IDM_SHOW_FULL_PATH:
        ToggleCheck(IDM_SHOW_FULL_PATH);
        ::InvalidateRect(g_srk.list, nullptr, TRUE);
        break;
    case IDM_LOOP_AT_END:
        ToggleCheck(IDM_LOOP_AT_END);
        p.m_bLoopAtEnd = IsCommandChecked(IDM_LOOP_AT_END);
        break;
    case IDM_RANDOMIZE:
        ToggleCheck(IDM_RANDOMIZE);
        break;
    case IDM_ALL_AUTO:
        SetStartMode(0, true);
        break;
    case IDM_ALL_WAIT_KEY:
        SetStartMode(-1, true);
        break;
    case IDM_ALL_DELAY:
        p.m_bApplyToAll = true;
        RunSetDelayDialog(main);
        break;
    case IDM_SHOW_FILE_INFO:
        if (IsCommandChecked(IDM_SHOW_FILE_INFO))
        {
            CheckCommand(IDM_SHOW_FILE_INFO, false);
            CloseFileInfoWindow();
        }
        else
        {
            CheckCommand(IDM_SHOW_FILE_INFO, true);
            char text[kEntryChars + 1];
            int mode = 0;
            // The check mark is set whatever is selected, but the window opens at once just for
            // the three kinds tested here; an unreadable line or another kind leaves it closed.
            if (p.LineText(p.Selection(), text))
            {
                const int kind = CPlaylist::ParseEntry(text, &mode);
                if (kind == KindMidi || kind == KindWork || kind == KindBundle)
                    OpenFileInfoWindow(main);
            }
        }
        ::SetFocus(g_srk.list);
        break;
    case IDM_TIME_HMSF:
    case IDM_TIME_MBT:
    {
        // Either item flips the pair, even the one already checked. With IDM_TIME_HMSF checked,
        // both choices move the mark to IDM_TIME_MBT and pass 0 to the current player; with no
        // player the marks alone hold the choice.
        const bool hmsf = IsCommandChecked(IDM_TIME_HMSF);
        CheckCommand(IDM_TIME_HMSF, !hmsf);
        CheckCommand(IDM_TIME_MBT, hmsf);
        if (g_srk.medium)
            g_srk.medium->SetHmsf(hmsf ? 0 : 1);
        break;
    }
    case IDM_MIDI_DEVICES:
        RunMidiPortsDialog(main);
        break;
    case IDM_HELP_CONTENTS:
    case IDM_HELP_SEARCH:
        OpenHelpFor(main, id);
        break;
    case IDM_ABOUT:
        RunAboutDialog(main);
        break;
    case IDM_FOCUS_TOGGLE:
        if (!s_focusTarget)
            s_focusTarget = main;
        // Without a file-information window the focus goes to the main window, whose WM_SETFOCUS
        // hands it to the list.
        if (s_focusTarget == main && g_srk.fileInfo)
        {
            ::SetFocus(g_srk.fileInfo);
            s_focusTarget = g_srk.fileInfo;
        }
        else
        {
            ::SetFocus(main);
            s_focusTarget = main;
        }
        break;
    default:
        // The recent files have consecutive ids, so the difference is an index from 0.
        if (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST)
            OpenRecentFile(id - IDM_RECENT_FIRST);
        break;
    }
    p.m_bDragSelection = false;
}

// Must run before the window is created, since OnCreate acts on both results. A text of 260
// characters is kept whole; one of 261 sets the flag and leaves the path empty. A null pointer
// counts as an empty command line.
void SetCommandLine(const char* commandLine)
{
    if (!commandLine)
        commandLine = "";
    g_srk.commandLineTooLong = strlen(commandLine) > static_cast<size_t>(kPlaylistPathChars);
    strncpy(g_srk.playlistPath, g_srk.commandLineTooLong ? "" : commandLine, sizeof g_srk.playlistPath - 1);
    g_srk.playlistPath[sizeof g_srk.playlistPath - 1] = 0;
}

// The order matters: the instance comes first because string resources load from it, and the
// caption before the class that is named after it. Once the engine is open, each early return
// closes it; in the normal course WM_CLOSE does. The result is 0 in every case.
int SrkMain(HINSTANCE instance, const char* commandLine, int showCommand)
{
    g_srk.instance = instance;
    g_srk.showCommand = showCommand;
    g_srk.menuHeight = ::GetSystemMetrics(SM_CYMENU);
    // Whole-number arithmetic: a menu height of 19 gives 95 / 4 = 23.
    g_srk.statusHeight = g_srk.menuHeight * 5 / 4;
    SetCommandLine(commandLine);
    if (!CheckAcm() || !OpenEngine(instance))
        return 0;
    ReadInstrumentFiles(instance);
    // Copies at most 63 characters; the last byte stays 0 from the initial value and ends a longer
    // caption.
    strncpy(g_srk.caption, SrkString(IDS_CAPTION), sizeof g_srk.caption - 1);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (!RegisterMainWindowClass(instance))
    {
        CloseEngine();
        return 0;
    }
    HWND main = CreateMainWindow(instance);
    if (!main)
    {
        CloseEngine();
        return 0;
    }
    // The poll timer is required, so the user may retry until it starts. Cancelling destroys the
    // window before the engine closes, the same order as in WM_CLOSE.
    while (!::SetTimer(main, kPollTimer, 300, nullptr))
        if (SrkMessageBox(IDS_TIMER_FAILED, MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        {
            ::DestroyWindow(main);
            CloseEngine();
            return 0;
        }
    ::ShowWindow(main, showCommand);
    ::UpdateWindow(main);
    g_srk.accelerators = ::LoadAcceleratorsA(instance, "SRKACCEL");
    RunMessageLoop(main);
    return 0;
}
