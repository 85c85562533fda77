// The keyboard program: entry, main window, menu, settings and dialogs;
// the speaker monitor.
#include "src32/kscape/vlwkey.h"

#include "src32/kscape/KscapeIds.h"
#include "src32/kscape/ivory.h"
#include "src32/kscape/logic/CenterWindow.h"
#include "src32/kscape/logic/KeyboardLayout.h"
#include "src32/kscape/logic/LoopbackPort.h"
#include "src32/kscape/logic/NoteNames.h"
#include "src32/kscape/logic/SpeakerMonitor.h"
#include "src32/kscape/vlwfootl.h"

#include <cstdio>
#include <memory>

namespace {

// WinMain registers this class and, before that, searches for a window of it: a second start finds
// the first one's window by this name, brings it forward and ends.
const char kKeyboardClass[] = "VelmoraWorksKeyboard";
const char kMainProgramClass[] = "NorvantaMDIFrame";
const char kVersionText[] = "1.0";

std::unique_ptr<kscape::Settings> g_settings;
// Stays true if the version query in WinMain fails, so that the tone then goes through the beep
// service and not through port instructions, which the NT family refuses.
bool g_windowsNT = true;
// Set in WinMain before the window is created, because OnCreate runs inside CreateWindowA and
// decides by it whether to fit the frame to the keyboard.
bool g_placementStored = false;
bool g_alwaysOnTop = false;
bool g_speakerMonitor = false;
unsigned short g_speakerDuration = 0;
HWND g_mainWindow = nullptr;
char g_helpPath[128] = "";
// F1 was held while a menu item was chosen: the command shows its help.
bool g_helpRequest = false;
// Help is placed only at the first request of a run; later requests leave its window where the
// user has moved it.
bool g_helpPositioned = false;
// The note the About box's key strip sounds, -1 none.
int g_aboutNote = -1;

// The speaker monitor over the system's tone, thread timer and clock.
class SystemSpeaker : public kscape::SpeakerOutput {
public:
    void Tone(unsigned short frequency) override { SpeakerTone(frequency, g_windowsNT); }
    // With no window the system ignores the id passed in and returns one of its own, which has to
    // be kept for KillTimer. The callback runs when a message loop of this thread dispatches
    // WM_TIMER, so a busy thread delays it.
    void StartTimer() override { m_timer = ::SetTimer(nullptr, 0, 100, &TimerProc); }
    void StopTimer() override
    {
        if (m_timer)
            ::KillTimer(nullptr, m_timer);
        m_timer = 0;
    }
    // The same millisecond clock that the system passes to TimerProc as its time, so the monitor
    // can compare the two.
    uint32_t Now() override { return ::GetTickCount(); }

private:
    // Only declared here: the body needs g_monitor, which in turn needs a complete SystemSpeaker
    // object.
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD time);
    UINT_PTR m_timer = 0;
};

// Must stay above g_monitor, which is given this object in its constructor; within one source file
// globals are constructed in the order they are written and destroyed in reverse.
SystemSpeaker g_speaker;
kscape::SpeakerMonitor g_monitor(g_speaker);

void CALLBACK SystemSpeaker::TimerProc(HWND, UINT, UINT_PTR, DWORD time)
{
    try {
        g_monitor.OnTimer(time);
    } catch (...) {
        // Nothing may unwind into the system's timer dispatch.
    }
}

// The pointer lives in the window's extra bytes, which start as zero. It is null before OnCreate
// stores it and again once OnDestroy has cleared it, so callers have to test the result.
CIvory* KeyboardOf(HWND window)
{
    return reinterpret_cast<CIvory*>(::GetWindowLongPtrA(window, 0));
}

void SetTopmost(HWND window, bool on)
{
    ::SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WritePlacementOf(HWND window)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(window, &placement))
        return;
    // The normal position is the restored rectangle even while the window is minimized or
    // maximized, so the size to return to is what gets stored; showCmd carries the state
    // separately.
    const RECT& r = placement.rcNormalPosition;
    kscape::WritePlacement(ProgramSettings(), static_cast<int>(placement.showCmd), r.left, r.top,
                           r.right, r.bottom);
}

// Help for a command id: the contents (106), the search (108) or the topic
// whose context is the id.
void ShowHelp(HWND window, int id)
{
    if (!g_helpPositioned) {
        // The right four fifths of the screen, in the help system's
        // 1024-unit coordinates.
        HELPWININFOA place = {};
        place.wStructSize = sizeof place;
        // 205 is about a fifth of 1024, and 205 + 819 = 1024, so the window ends exactly at the
        // right edge.
        place.x = 205;
        place.y = 0;
        place.dx = 819;
        place.dy = 1024;
        place.wMax = 0;
        ::WinHelpA(window, g_helpPath, HELP_SETWINPOS, reinterpret_cast<ULONG_PTR>(&place));
        g_helpPositioned = true;
    }
    // A window that has captured the mouse is told to give it up first, since help is about to
    // take over the input.
    if (HWND capture = ::GetCapture())
        ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
    // Help may cover the keyboard; it goes back on top at its next activation.
    if (g_alwaysOnTop && g_mainWindow)
        SetTopmost(g_mainWindow, false);
    // Any other id goes out unchanged as a context number, so a command's help topic must carry
    // the same number as its menu id.
    if (id == IDM_HELP_CONTENTS)
        ::WinHelpA(window, g_helpPath, HELP_CONTENTS, 0);
    else if (id == IDM_HELP_SEARCH)
        ::WinHelpA(window, g_helpPath, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
    else
        ::WinHelpA(window, g_helpPath, HELP_CONTEXT, static_cast<ULONG_PTR>(id));
}

// The help button leaves the dialog open, while any other command closes it. OnCreate ignores the
// result, since the window is given up either way.
INT_PTR CALLBACK NoDriverDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    try {
        switch (message) {
        case WM_INITDIALOG:
            kscape::CenterWindow(dialog, false);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_NODRIVER_OK)
                ::EndDialog(dialog, 1);
            else if (LOWORD(wParam) == IDC_NODRIVER_HELP)
                ShowHelp(dialog, IDM_HELP_CONTENTS);
            else
                ::EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    } catch (...) {
        return FALSE;
    }
}

// The About box's icon doubles as 25 keys from note 60 along its lower
// part; the black keys' lower quarter plays the white key to their left.
int AboutStripNote(HWND dialog, int x, int y)
{
    RECT icon;
    if (!::GetWindowRect(::GetDlgItem(dialog, IDC_ABOUT_ICON), &icon))
        return -1;
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&icon), 1);
    // Only the top-left corner was mapped to dialog coordinates; the right and bottom of the
    // rectangle are still in screen coordinates and must not be used here.
    const int ix = icon.left, iy = icon.top;
    if (!(ix + 1 <= x && x < ix + 31 && iy + 24 <= y && y < iy + 32))
        return -1;
    // Spreads 25 keys over 30 pixels. Offset 1 gives 0 / 30 = 0, note 60; offset 3 gives 50 / 30 =
    // 1, note 61; offset 30 gives 725 / 30 = 24, note 84.
    int note = 60 + ((x - ix) * 25 - 25) / 30;
    // At offset 3 the upper rows sound 61, but from row 28 down the same column sounds 60. The
    // lowest note, 60, is a white key, so the result never drops below it.
    if (kscape::IsBlackKey(note) && y >= iy + 28)
        --note;
    return note;
}

// Moves the strip's sound to another note, with -1 for silence. The old note is released before
// the new one is pressed, and an unchanged note returns early, so dragging within one key does not
// strike it again.
void AboutStripTo(int note)
{
    CIvory* keyboard = g_mainWindow ? KeyboardOf(g_mainWindow) : nullptr;
    if (note == g_aboutNote)
        return;
    if (g_aboutNote >= 0 && keyboard)
        keyboard->ReleaseNote(g_aboutNote);
    g_aboutNote = note;
    if (note >= 0 && keyboard)
        keyboard->PressNote(note);
}

// The picture at its own size, its top-left corner where the hidden frame's is.
void PaintAboutPicture(HWND dialog)
{
    // BeginPaint and EndPaint run even when the picture cannot be loaded: without them the
    // dialog's area would stay invalid and WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(dialog, &ps);
    RECT frame;
    HBITMAP picture = ::LoadBitmapA(ResourceInstance(), "VLWCLR");
    if (picture && ::GetWindowRect(::GetDlgItem(dialog, IDC_ABOUT_PICTURE), &frame)) {
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 1);
        BITMAP info = {};
        ::GetObjectA(picture, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(dc);
        // The old bitmap is put back before the memory DC is deleted, because a bitmap still
        // selected into a DC cannot be deleted.
        HGDIOBJ old = ::SelectObject(memory, picture);
        ::BitBlt(dc, frame.left, frame.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    if (picture)
        ::DeleteObject(picture);
    ::EndPaint(dialog, &ps);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed: while the mouse is captured it may be left of or above the
    // dialog. 0xFFFB must read as -5, not 65531. For messages other than the mouse ones the two
    // values go unused.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    try {
        switch (message) {
        case WM_LBUTTONDOWN: {
            const int note = AboutStripNote(dialog, x, y);
            // The mouse is captured only when the press hits a key, so a captured mouse is the
            // sign of a drag on the strip for the cases below.
            if (note >= 0) {
                AboutStripTo(note);
                ::SetCapture(dialog);
            }
            return TRUE;
        }
        case WM_MOUSEMOVE:
            // Sliding off the strip yields -1 and silences the note, but the capture stays, so
            // sliding back on sounds a key again.
            if (::GetCapture() == dialog)
                AboutStripTo(AboutStripNote(dialog, x, y));
            return TRUE;
        case WM_LBUTTONUP:
            if (::GetCapture() == dialog) {
                AboutStripTo(-1);
                ::ReleaseCapture();
            }
            return TRUE;
        // The system cancels the drag, for instance when another dialog opens: the note must end
        // here, as the button-up may never arrive. FALSE lets the default handling follow.
        case WM_CANCELMODE:
            if (::GetCapture() == dialog) {
                AboutStripTo(-1);
                ::ReleaseCapture();
            }
            return FALSE;
        case WM_PAINT:
            PaintAboutPicture(dialog);
            return TRUE;
        case WM_INITDIALOG: {
            kscape::CenterWindow(dialog, false);
            char text[128];
            std::snprintf(text, sizeof text, "%s %s", GetResString(IDS_TITLE), kVersionText);
            ::SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, text);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                ::EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    } catch (...) {
        return FALSE;
    }
}

// With no stored placement, the keyboard opens below the main program's
// window when that shows, so that it covers neither the menu nor the control
// bar (fitting the window to the keyboard keeps it on the screen); else
// where the system puts a new window.
void PlaceBelowMainProgram(int& left, int& top)
{
    HWND main = ::FindWindowA(kMainProgramClass, nullptr);
    RECT r = {};
    if (!main || !::IsWindowVisible(main) || ::IsIconic(main) || !::GetWindowRect(main, &r))
        return;
    // A maximized window's edges can lie off the screen: a rectangle from -4, -4 down to bottom
    // 200 gives left 0, top 200. The early return above leaves the caller's default position
    // untouched.
    left = r.left > 0 ? r.left : 0;
    top = r.bottom > 0 ? r.bottom : 0;
}

// Returning false makes WM_CREATE answer -1: CreateWindowA then yields null and WinMain ends. The
// port is opened first, so no keyboard exists when that fails.
bool OnCreate(HWND window)
{
    if (!kscape::OpenLoopbackPort()) {
        ::DialogBoxParamA(ResourceInstance(), "NoDriver", window, &NoDriverDlgProc, 0);
        return false;
    }
    CIvory* keyboard = new CIvory(window, ResourceInstance(), nullptr);
    ::SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(keyboard));
    int keyWidth = 10, scroll = 0;
    // The keyboard's own zoom is fetched first, so that ReadZoomState starts from real values.
    keyboard->GetZoomState(keyWidth, scroll);
    kscape::ReadZoomState(ProgramSettings(), keyWidth, scroll);
    keyboard->SetZoomState(keyWidth, scroll);
    // A stored placement already gives the window its size, which fitting would overwrite.
    if (!g_placementStored)
        keyboard->FitFrame(false);
    g_alwaysOnTop = ProgramSettings().ReadInt("AlwaysOnTop", 0) != 0;
    SetTopmost(window, g_alwaysOnTop);
    g_speakerMonitor = ProgramSettings().ReadInt("SpeakerMonitor", 0) != 0;
    g_speakerDuration = static_cast<unsigned short>(ProgramSettings().ReadInt("SpeakerDuration", 0));
    keyboard->SetSpeaker(g_speakerMonitor, g_speakerDuration);
    return true;
}

// Saves the placement and zoom while the window and the keyboard still exist, then takes things
// down in order: the keyboard's window goes before the port closes.
void OnDestroy(HWND window)
{
    WritePlacementOf(window);
    if (CIvory* keyboard = KeyboardOf(window)) {
        int keyWidth = 10, scroll = 0;
        keyboard->GetZoomState(keyWidth, scroll);
        kscape::WriteZoomState(ProgramSettings(), keyWidth, scroll);
        ::SetWindowLongPtrA(window, 0, 0);
        if (keyboard->Window())
            ::DestroyWindow(keyboard->Window());
    }
    kscape::CloseLoopbackPort();
    ::WinHelpA(window, g_helpPath, HELP_QUIT, 0);
    ::PostQuitMessage(0);
}

void OnCommand(HWND window, int id)
{
    // The flag serves one command only and is cleared before help opens, so the next choice from
    // the menu runs normally.
    if (g_helpRequest) {
        g_helpRequest = false;
        ShowHelp(window, id);
        return;
    }
    CIvory* keyboard = KeyboardOf(window);
    switch (id) {
    case IDM_HELP_CONTENTS:
    case IDM_HELP_SEARCH:
        ShowHelp(window, id);
        break;
    case IDM_EXIT:
        ::DestroyWindow(window);
        break;
    case IDM_ALWAYS_ON_TOP:
        g_alwaysOnTop = !g_alwaysOnTop;
        SetTopmost(window, g_alwaysOnTop);
        ProgramSettings().WriteInt("AlwaysOnTop", g_alwaysOnTop ? 1 : 0);
        break;
    case IDM_SPEAKER:
        if (!keyboard)
            break;
        g_speakerMonitor = !g_speakerMonitor;
        keyboard->SetSpeaker(g_speakerMonitor, g_speakerDuration);
        ProgramSettings().WriteInt("SpeakerMonitor", g_speakerMonitor ? 1 : 0);
        ProgramSettings().WriteInt("SpeakerDuration", g_speakerDuration);
        break;
    case IDM_ACTIVATE_MAIN:
        // Looked up afresh, as the main program may have ended since the menu opened. If it has a
        // dialog open, that popup comes forward instead of the window behind it.
        if (HWND main = ::FindWindowA(kMainProgramClass, nullptr))
            ::BringWindowToTop(::GetLastActivePopup(main));
        break;
    case IDM_ABOUT:
        ::DialogBoxParamA(ResourceInstance(), "About32", window, &AboutDlgProc, 0);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK KeyboardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        switch (message) {
        case WM_CREATE:
            // Set here and not from CreateWindowA's result, so that code running during creation
            // already finds the window.
            g_mainWindow = window;
            return OnCreate(window) ? 0 : -1;
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        case WM_SIZE:
            if (CIvory* keyboard = KeyboardOf(window)) {
                RECT client = {0, 0, LOWORD(lParam), HIWORD(lParam)};
                keyboard->ResizeTo(client);
            }
            return 0;
        case WM_SETFOCUS:
            if (CIvory* keyboard = KeyboardOf(window))
                keyboard->SyncHeldKeys();
            return 0;
        case WM_ACTIVATEAPP:
            // Restores the topmost state that ShowHelp drops. On leaving the program, a maximized
            // topmost window would cover every ordinary window, so it is minimized instead.
            if (KeyboardOf(window) && g_alwaysOnTop) {
                if (wParam)
                    SetTopmost(window, true);
                else if (::IsZoomed(window))
                    ::ShowWindow(window, SW_MINIMIZE);
            }
            return 0;
        case WM_GETMINMAXINFO:
            // This message first arrives before WM_CREATE, when there is no keyboard to ask; the
            // system's own limits then stand.
            if (CIvory* keyboard = KeyboardOf(window)) {
                auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
                int width = 1, height = 1;
                keyboard->GetMinTrackSize(width, height);
                RECT rect = {0, 0, width, height};
                ::AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, TRUE);
                const int minWidth = rect.right - rect.left + 2 * ::GetSystemMetrics(SM_CXFRAME) + 1;
                const int minHeight = rect.bottom - rect.top + 2 * ::GetSystemMetrics(SM_CYFRAME)
                                      + ::GetSystemMetrics(SM_CYCAPTION) + 1;
                // The limits are only ever raised, so a larger minimum set by the system is kept.
                if (info->ptMinTrackSize.x < minWidth)
                    info->ptMinTrackSize.x = minWidth;
                if (info->ptMinTrackSize.y < minHeight)
                    info->ptMinTrackSize.y = minHeight;
            }
            return 0;
        case WM_COMMAND:
            OnCommand(window, LOWORD(wParam));
            return 0;
        case WM_ENTERIDLE:
            // F1 on a highlighted menu item: Enter chooses it, and the
            // command then shows its help instead of running.
            if (wParam == MSGF_MENU && (::GetKeyState(VK_F1) & 0x8000)) {
                // The flag is set before Enter is posted: the menu's own loop takes the key, and
                // the resulting WM_COMMAND finds the flag in OnCommand.
                g_helpRequest = true;
                ::PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
            }
            return 0;
        // Marks and greying are worked out from the current state each time a menu opens, so
        // commands change only the globals and never the menu.
        case WM_INITMENUPOPUP: {
            HMENU menu = reinterpret_cast<HMENU>(wParam);
            ::EnableMenuItem(menu, IDM_ACTIVATE_MAIN,
                             MF_BYCOMMAND | (::FindWindowA(kMainProgramClass, nullptr) ? MF_ENABLED : MF_GRAYED));
            ::CheckMenuItem(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND | (g_alwaysOnTop ? MF_CHECKED : MF_UNCHECKED));
            ::CheckMenuItem(menu, IDM_SPEAKER, MF_BYCOMMAND | (g_speakerMonitor ? MF_CHECKED : MF_UNCHECKED));
            return 0;
        }
        default:
            return ::DefWindowProcA(window, message, wParam, lParam);
        }
    } catch (...) {
        // Nothing may unwind into the system's window code.
        return 0;
    }
}

} // namespace

// WinMain replaces this object with one for the full path, so a reference obtained before that
// must not be kept.
const kscape::Settings& ProgramSettings()
{
    if (!g_settings)
        g_settings = std::make_unique<kscape::Settings>("kscape.ini");
    return *g_settings;
}

bool ProgramOnWindowsNT()
{
    return g_windowsNT;
}

bool SpeakerPlayNote(int note, int durationMs)
{
    return g_monitor.PlayNote(note, durationMs);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    if (HWND running = ::FindWindowA(kKeyboardClass, nullptr)) {
        ::BringWindowToTop(running);
        // If the running program has a dialog open, such as the About box, that dialog has to come
        // forward too, as its owner takes no input meanwhile.
        HWND popup = ::GetLastActivePopup(running);
        if (popup != running)
            ::BringWindowToTop(popup);
        return 0;
    }
    SetResourceInstance(instance);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (::GetVersionExA(&version))
        g_windowsNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
#pragma GCC diagnostic pop
    // A queue of 120 messages, or as many fewer (in steps of 10) as the
    // system grants; none at all ends the program.
    int queue = 120;
    while (queue > 0 && !::SetMessageQueue(queue))
        queue -= 10;
    if (queue <= 0)
        return 0;

    char settingsPath[128];
    MakeExePathName(instance, settingsPath, sizeof settingsPath, "kscape.ini");
    MakeExePathName(instance, g_helpPath, sizeof g_helpPath, "kscape.hlp");
    // Needed before CreateWindowA, since OnCreate reads the zoom and the options through
    // ProgramSettings.
    g_settings = std::make_unique<kscape::Settings>(settingsPath);

    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &KeyboardWndProc;
    // Room for the keyboard pointer at offset 0; without it SetWindowLongPtrA would fail and
    // KeyboardOf would always give null.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconA(instance, "VLWKeyboard");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A system colour used as a class brush is passed as its index plus one, so that index 0
    // differs from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = "VLWKeyboard";
    wc.lpszClassName = kKeyboardClass;
    if (!::RegisterClassA(&wc))
        return 0;

    // With CW_USEDEFAULT as the width the system picks both dimensions and ignores the height.
    int show = SW_SHOW, left = CW_USEDEFAULT, top = 0, width = CW_USEDEFAULT, height = 0;
    g_placementStored = kscape::ReadPlacement(ProgramSettings(), show, left, top, width, height);
    if (!g_placementStored)
        PlaceBelowMainProgram(left, top);
    // A start requested as minimized or maximized overrides the stored state; other requests leave
    // it as it was read.
    if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMAXIMIZED)
        show = showCommand;

    HWND window = ::CreateWindowA(kKeyboardClass, GetResString(IDS_TITLE), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  left, top, width, height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 0;
    HACCEL accelerators = ::LoadAcceleratorsA(instance, "VLWKeyboard");
    if (!accelerators)
        return 0;
    ::ShowWindow(window, show);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        // A key that matches an accelerator has already become a WM_COMMAND and must not be
        // dispatched as well. Other messages go on, including the windowless timer messages that
        // reach TimerProc.
        if (!::TranslateAcceleratorA(g_mainWindow, accelerators, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
