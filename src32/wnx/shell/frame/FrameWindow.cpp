/*
 * Runs the main window: FrameWndProc catches whatever frameMessage throws, and frameMessage passes
 * messages to their handlers and then either returns or goes on to DefFrameProcA. WM_CREATE builds
 * the MDI client and then the status bar; WM_DESTROY shuts the program down and sets the shared
 * window handles back to null. Creation, sizing and moving all take their positions from
 * ComputeFrameLayout, fed with the client size and the control bar's placement.
 */
#include "src32/wnx/shell/tools/ToolWatchers.h"
#include "src32/wnx/shell/tools/ToolsMenu.h"
#include "src32/wnx/shell/frame/FrameWindow.h"

#include <shellapi.h>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/frame/DroppedFiles.h"
#include "src32/wnx/shell/frame/FrameLayout.h"
#include "src32/wnx/shell/frame/FrameSession.h"
#include "src32/wnx/shell/frame/FullFrame.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/menuhelp/MenuHelpLine.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"
#include "src32/wnx/shell/program/CommandErrorCarrier.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/Wallpaper.h"

const char kFrameClass[] = "NorvantaMDIFrame";

HBRUSH ButtonFaceBrush = nullptr;
void (*FrameCommandObserver)(UINT id) = nullptr;
void (*FrameShutDown)() = nullptr;

namespace {

const UINT kMdiClientId = 0xCAC;
const UINT kBlinkTimer = 1;
const UINT kIgnoredMessage = 0x8065;
const UINT kSendCommand = 121;
const int kMenuBarHit = HTMENU;
const int kLowMemoryHelp = 251;

// Zero until onCreate registers the message. The number is known only at run time, so frameMessage
// compares it in the default branch instead of a case label.
UINT commdlgHelpMessage = 0;
WNDPROC mdiClientDefault = nullptr;
int sizeChanges = 0;
bool firstSizeMinimised = false;
bool activatingApp = false;

// The status bar is as high as a menu bar. RunFullFrameWindow passes the same measure to
// StatusStripHeight, so the two must stay alike or the full-frame window would no longer end where
// the strip begins.
int menuHeight()
{
    return ::GetSystemMetrics(SM_CYMENU);
}

// Stands in front of the MDICLIENT procedure so that the area behind the views shows the
// wallpaper. After a caught exception the message still reaches the default procedure; nothing may
// be thrown through Windows' calling code.
LRESULT CALLBACK mdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        switch (message)
        {
        // The wallpaper is drawn for the whole area, so a new size makes all of it stale, not just
        // the uncovered edge. The default procedure still gets the message, as it fits a maximised
        // view to the new size.
        case WM_SIZE:
            ::InvalidateRect(window, nullptr, TRUE);
            break;
        // Claiming the erase as done keeps a plain background from flashing up before WM_PAINT
        // covers the area.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            RECT area;
            ::GetClientRect(window, &area);
            DrawWallpaper(dc, area.right, area.bottom);
            ::EndPaint(window, &paint);
            return 0;
        }
        default:
            break;
        }
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the MDI client's message handler failed\n");
    }
    return ::CallWindowProcA(mdiClientDefault, window, message, wParam, lParam);
}

bool createMdiClient(HWND frame, const RECT& place)
{
    CLIENTCREATESTRUCT client = {};
    // Windows lists the open views in this pop-up. The plain position holds because no view exists
    // yet; a maximised one would shift every pop-up by one.
    client.hWindowMenu = ::GetSubMenu(::GetMenu(frame), kWindowMenuPosition);
    // Views get command ids upward from this one; DefFrameProcA answers such a command by
    // activating the view.
    client.idFirstChild = CMD_FIRST_MDI_CHILD;
    MdiClientWindow = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                                        frame, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMdiClientId)),
                                        g_hInstance, &client);
    if (!MdiClientWindow)
        return false;
    // The previous procedure is kept for the messages passed on. Null means the replacement
    // failed, and onCreate then gives up the frame.
    mdiClientDefault = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(MdiClientWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mdiClientProc)));
    return mdiClientDefault != nullptr;
}

// With the mail system installed, File gets a Send item before Exit.
void addSendItem(HWND frame)
{
    if (!::GetProfileIntA("MAIL", "MAPI", 0))
        return;
    // A maximised view puts its icon at position 0 of the menu bar, which moves File from 0 to 1.
    HMENU file = ::GetSubMenu(::GetMenu(frame), ActiveMdiChildMaximised() ? kFileMenuPosition + 1 : kFileMenuPosition);
    if (file)
        ::InsertMenuA(file, CMD_FILE_EXIT, MF_BYCOMMAND | MF_STRING, kSendCommand,
                      LoadProgramString(IDS_SEND_ITEM).c_str());
}

// Builds the frame's parts. Returning -1 makes CreateWindowExA fail, so CreateFrameWindow returns
// null.
int onCreate(HWND frame, const CREATESTRUCTA* create)
{
    FrameWindow = frame;
    sizeChanges = 0;
    firstSizeMinimised = false;
    RECT area;
    ::GetClientRect(frame, &area);
    int width = area.right, height = area.bottom;
    // For a maximised start the first layout counts both borders in: with 4-pixel borders a client
    // area of 1000 x 700 is laid out as 1008 x 708. The next WM_SIZE lays everything out again
    // from the true size.
    if (reinterpret_cast<INT_PTR>(create->lpCreateParams) == SW_SHOWMAXIMIZED)
    {
        width += 2 * ::GetSystemMetrics(SM_CXFRAME);
        height += 2 * ::GetSystemMetrics(SM_CYFRAME);
    }
    const FrameLayout layout = ComputeFrameLayout(width, height, ControlBarPlacement(), menuHeight());
    if (!createMdiClient(frame, layout.client))
        return -1;
    if (!CreateStatusBar(frame, menuHeight()))
        return -1;
    // Has to follow CreateStatusBar, since MsgLine does nothing while there is no bar.
    MsgLine(nullptr);
    InstallKeyFilterHook();
    // The common dialogs register the same string and so get the same number; they send it to
    // their owner when Help is pressed.
    commdlgHelpMessage = ::RegisterWindowMessageA("commdlg_help");
    ButtonFaceBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::DragAcceptFiles(frame, TRUE);
    addSendItem(frame);
    LoadToolsMenu(frame);
    return 0;
}

// Playback stops first, and FrameShutDown runs while the window handles are still set. The child
// windows also still exist here, because Windows destroys them after the parent's WM_DESTROY.
void onDestroy(HWND frame)
{
    StopPlayback();
    ::KillTimer(frame, kBlinkTimer);
    RemoveKeyFilterHook();
    DestroyToolWatchers();
    UnloadTools();
    if (FrameShutDown)
        FrameShutDown();
    if (ButtonFaceBrush)
        ::DeleteObject(ButtonFaceBrush);
    ButtonFaceBrush = nullptr;
    ::DragAcceptFiles(frame, FALSE);
    // Asked first so that the help program is not started merely to be told to quit.
    if (::FindWindowA("MS_WINHELP", nullptr))
        ::WinHelpA(frame, HelpFileForTopic(HelpTopicContents).c_str(), HELP_QUIT, 0);
    // From here on, code that tests these handles, such as MsgLine or FullFrameWindow, finds null
    // and does nothing.
    FrameWindow = nullptr;
    MdiClientWindow = nullptr;
    StatusBarWindow = nullptr;
    ::PostQuitMessage(0);
}

// The bar is placed in screen coordinates, so the layout's client position is converted first. A
// floating bar is left where the user put it.
void moveDockedControlBar(HWND frame, const FrameLayout& layout, bool resize)
{
    if (!layout.docked || !ControlBarWindow)
        return;
    POINT at = {layout.controlBar.left, layout.controlBar.top};
    ::ClientToScreen(frame, &at);
    ::SetWindowPos(ControlBarWindow, nullptr, at.x, at.y, layout.controlBar.right - layout.controlBar.left,
                   layout.controlBar.bottom - layout.controlBar.top,
                   SWP_NOACTIVATE | SWP_NOZORDER | (resize ? 0 : SWP_NOSIZE));
}

void onSize(HWND frame, UINT type, int width, int height)
{
    const FrameLayout layout = ComputeFrameLayout(width, height, ControlBarPlacement(), menuHeight());
    moveDockedControlBar(frame, layout, true);
    const int strip = StatusStripHeight(menuHeight());
    HWND fullFrame = FullFrameActive ? FullFrameWindow() : nullptr;
    // Collects the moves so that the windows change place together. DeferWindowPos can return a
    // new handle, or null on failure; after a null the remaining moves and the final call are
    // skipped.
    HDWP moves = ::BeginDeferWindowPos(3);
    const RECT& c = layout.client;
    if (moves && MdiClientWindow)
        moves = ::DeferWindowPos(moves, MdiClientWindow, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The bar is inset by one average character on each side and centred in its strip. With a
    // height of 600, a strip of 26 and a menu height of 20 its top is 574 + 3 = 577; a width of
    // 800 with 7-pixel characters leaves 786.
    if (moves && StatusBarWindow)
        moves = ::DeferWindowPos(moves, StatusBarWindow, nullptr, AveCharWidth,
                                 height - strip + (strip - menuHeight()) / 2, width - 2 * AveCharWidth, menuHeight(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Covers everything above the strip, so the status bar stays visible in full-frame mode.
    if (moves && fullFrame)
        moves = ::DeferWindowPos(moves, fullFrame, nullptr, 0, 0, width, height - strip,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (moves)
        ::EndDeferWindowPos(moves);

    // A program started minimised shows its control bar when first restored.
    ++sizeChanges;
    // Only the first two size messages after creation matter: the first tells whether the start
    // was minimised, the second is then taken as the restore.
    if (sizeChanges == 1)
        firstSizeMinimised = type == SIZE_MINIMIZED;
    else if (sizeChanges == 2 && firstSizeMinimised)
    {
        if (ControlBarWindow)
            ::ShowWindow(ControlBarWindow, SW_SHOWNOACTIVATE);
        if (MdiClientWindow)
            ::SendMessageA(MdiClientWindow, WM_MDIICONARRANGE, 0, 0);
    }
}

// A docked bar does not travel with the frame by itself, so each move places it again, keeping its
// size.
void onMove(HWND frame)
{
    RECT area;
    ::GetClientRect(frame, &area);
    moveDockedControlBar(frame, ComputeFrameLayout(area.right, area.bottom, ControlBarPlacement(), menuHeight()),
                         false);
}

void onSysColorChange(HWND frame)
{
    // The colour table's pens and brushes are remade from the new system
    // colours when next asked for.
    TermColors();
    // Freed before the handle is overwritten, or each colour change would leave a brush behind.
    if (ButtonFaceBrush)
        ::DeleteObject(ButtonFaceBrush);
    ButtonFaceBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::InvalidateRect(frame, nullptr, TRUE);
    // Windows sends this message to top-level windows only, so the direct children of the frame
    // and of the MDI client have it passed on to them.
    for (HWND parent : {frame, MdiClientWindow})
    {
        if (!parent)
            continue;
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            ::SendMessageA(child, WM_SYSCOLORCHANGE, 0, 0);
            ::InvalidateRect(child, nullptr, TRUE);
        }
    }
}

// Low memory: offers to free the undo history.
void onCompacting(HWND frame)
{
    ::HeapCompact(::GetProcessHeap(), 0);
    ::MessageBeep(MB_ICONERROR);
    const std::string question = LoadProgramString(IDS_LOW_MEMORY_CLEAR_UNDO);
    if (AskYesNo(frame, question.c_str(), MB_ICONQUESTION, kLowMemoryHelp) == IDYES)
        ClearUndoHistory();
}

// Realises the halftone palette on the frame; redraws everything when that
// changed colours. Returns whether it did.
int realisePalette(HWND frame, BOOL background)
{
    if (!HalftonePalette)
        return 0;
    HDC dc = ::GetDC(frame);
    HPALETTE old = ::SelectPalette(dc, HalftonePalette, background);
    // The result is the number of colours that were mapped anew; zero needs no redraw, and
    // GDI_ERROR must not be mistaken for a count.
    const UINT changed = ::RealizePalette(dc);
    ::SelectPalette(dc, old, TRUE);
    ::ReleaseDC(frame, dc);
    if (changed && changed != GDI_ERROR)
    {
        ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 1;
    }
    return 0;
}

// A double click on a maximised view's icon in the menu bar closes it.
bool onNcDoubleClick(WPARAM hit, LPARAM point)
{
    if (hit != kMenuBarHit || !MdiClientWindow)
        return false;
    BOOL maximised = FALSE;
    // Returns the active view and writes through the last argument whether it is maximised. Only a
    // maximised view has its icon in the menu bar.
    HWND child = reinterpret_cast<HWND>(
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
    if (!child || !maximised)
        return false;
    RECT frame;
    ::GetWindowRect(FrameWindow, &frame);
    const int frameWidth = ::GetSystemMetrics(SM_CXFRAME);
    // Works out the icon's place in screen coordinates. A frame at left 100, top 50 with 4-pixel
    // borders and a 23-pixel caption gives left 106 and top 77; the size is that of a caption
    // button.
    const int left = frame.left + frameWidth + frameWidth / 2;
    const int top = frame.top + ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    const RECT icon = {left, top, left + ::GetSystemMetrics(SM_CXSIZE), top + ::GetSystemMetrics(SM_CYSIZE)};
    // Screen coordinates are negative on a monitor left of or above the main one. Without the cast
    // to short, -10 would be read as 65526.
    const POINT at = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    if (!::PtInRect(&icon, at))
        return false;
    ::SendMessageA(child, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

bool sysCommandRefused(WPARAM command)
{
    // Windows uses the low four bits itself, so they are masked off: 0xF095 compares as 0xF090,
    // which is SC_MOUSEMENU.
    const UINT kind = static_cast<UINT>(command & 0xFFF0);
    // In the wait mode no menu may open by mouse or key; during playback the screen saver is held
    // off.
    if ((kind == SC_MOUSEMENU || kind == SC_KEYMENU) && IsStatusCancelMode())
        return true;
    return kind == SC_SCREENSAVE && g_bPlaying;
}

LRESULT defaultHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefFrameProcA(window, MdiClientWindow, message, wParam, lParam);
}

// A case that breaks lets DefFrameProcA act as well; a case that returns ends the message.
// Changing one into the other changes behaviour even where the handler stays the same.
LRESULT frameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE: return onCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY: onDestroy(window); return 0;
    case WM_MOVE: onMove(window); break;
    // Must not reach DefFrameProcA, which would stretch the MDI client over the whole client area
    // and undo the layout.
    case WM_SIZE:
        onSize(window, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ACTIVATE:
        if (ControlBarWindow)
            ::SendMessageA(ControlBarWindow, WM_ACTIVATE, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE)
            KeepControlBarAbove();
        break;
    // The wait mode comes before full-frame mode. With neither on, DefFrameProcA gives the focus
    // to the MDI client, which both modes keep disabled.
    case WM_SETFOCUS:
        if (IsStatusCancelMode() && StatusBarWindow)
        {
            ::SetFocus(StatusBarWindow);
            return 0;
        }
        if (FullFrameActive && FullFrameWindow())
        {
            ::SetFocus(FullFrameWindow());
            return 0;
        }
        break;
    // A modal dialog disables the frame, its owner; the control bar has to follow or it would
    // still take clicks.
    case WM_ENABLE:
        if (ControlBarWindow)
            ::EnableWindow(ControlBarWindow, static_cast<BOOL>(wParam));
        return 0;
    // The default handling would destroy the window unasked, so a refusal also has to return here.
    case WM_CLOSE:
        if (FrameMayClose())
            ::DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION: return FrameMayEndSession() ? 1 : 0;
    // Also arrives after a refused shutdown, then with a zero wParam.
    case WM_ENDSESSION: OnFrameEndSession(wParam != 0); return 0;
    case WM_SYSCOLORCHANGE: onSysColorChange(window); return 0;
    case WM_ACTIVATEAPP:
        // Posted rather than called, so the tools are polled only after the activation has run its
        // course.
        if (wParam && !activatingApp)
        {
            activatingApp = true;
            ::PostMessageA(window, WM_CHECKTOOLRESULTS, 0, 0);
            activatingApp = false;
        }
        break;
    case WM_COMPACTING: onCompacting(window); return 0;
    case WM_POWER: return 0;
    case WM_NCLBUTTONDBLCLK:
        if (onNcDoubleClick(wParam, lParam))
            return 0;
        break;
    case WM_COMMAND:
        if (FrameCommandObserver)
            FrameCommandObserver(LOWORD(wParam));
        // Commands it does not take go on to DefFrameProcA, which needs the ids of the view list.
        if (OnFrameCommand(window, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)))
            return 0;
        break;
    case WM_SYSCOMMAND:
        if (sysCommandRefused(wParam))
            return 0;
        break;
    case WM_TIMER:
        if (wParam == kBlinkTimer)
            StatusBlink();
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(window, reinterpret_cast<HMENU>(lParam), LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_ENTERIDLE: OnFrameEnterIdle(wParam); return 0;
    case WM_DROPFILES: OnFrameDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_RENDERFORMAT: RenderClipboardFormat(static_cast<UINT>(wParam)); return 0;
    case WM_RENDERALLFORMATS:
        // The program ends: the clipboard song goes with it rather than
        // being written out in every format.
        if (::OpenClipboard(window))
        {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        return 0;
    case WM_QUERYNEWPALETTE: return realisePalette(window, FALSE);
    // Answering the frame's own palette change would realise it again and could go on without end.
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != window)
            realisePalette(window, TRUE);
        return 0;
    case WM_SHOWHELP: ShowHelpTopic(static_cast<long>(wParam)); return 0;
    case WM_WININICHANGE:
        // A printer removed from [devices] takes its open preview with it.
        if (lParam && lstrcmpiA(reinterpret_cast<const char*>(lParam), "devices") == 0)
            PreviewPrinterListChanged();
        break;
    case WM_DEVMODECHANGE: return 0;
    case WM_CHECKTOOLRESULTS: PollToolWatchers(); return 0;
    case kIgnoredMessage: return 0;
    default:
        if (commdlgHelpMessage && message == commdlgHelpMessage)
        {
            ShowHelpTopic(static_cast<long>(GetHelpContext()));
            return 0;
        }
        break;
    }
    return defaultHandling(window, message, wParam, lParam);
}

} // namespace

// The status bar is left enabled, because in the wait mode it takes the cancelling keys.
void EnableViewsAndControlBar(BOOL enable)
{
    if (MdiClientWindow)
        ::EnableWindow(MdiClientWindow, enable);
    if (ControlBarWindow)
        ::EnableWindow(ControlBarWindow, enable);
}

// Exceptions must not pass through Windows' dispatch code. CarryCommandError is offered the
// failure first; only when it declines is a debug line written.
LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return frameMessage(window, message, wParam, lParam);
    }
    catch (...)
    {
        // A script that ran a menu command takes its failure back.
        if (!CarryCommandError(std::current_exception()))
            ::OutputDebugStringA("NORVBRIX: the frame's message handler failed\n");
        return 0;
    }
}

// No menu is passed, so the frame gets the one of its window class, which must be registered
// beforehand. onCreate has already run when this returns.
HWND CreateFrameWindow(int showCommand, int x, int y, int width, int height)
{
    return ::CreateWindowExA(0, kFrameClass, kFrameCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width,
                             height, nullptr, nullptr, g_hInstance,
                             reinterpret_cast<LPVOID>(static_cast<INT_PTR>(showCommand)));
}
