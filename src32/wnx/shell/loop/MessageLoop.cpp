/*
 * Fetches the thread's messages and offers each one to a chain of handlers, stopping at the first
 * that claims it, while keeping the transport and the views up to date. Menus and modal dialogs
 * run loops of their own that bypass this chain, so OnFrameEnterIdle carries playback on there and
 * the filter hook picks out a few keys. The accelerator tables and the set of modeless dialogs are
 * shared state that the chain reads for each message that gets that far.
 */
#include "src32/wnx/shell/loop/MessageLoop.h"

#include <set>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/loop/ThreadMsg.h"
#include "src32/wnx/shell/loop/TypingFocus.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

AcceleratorTables Accelerators;
int DosViewKeys = 0;
unsigned long HelpContext = 0;
int MenuHelpPending = 0;

namespace {

std::set<HWND>& modelessDialogs()
{
    // Built on first use, so it does not depend on the order in which statics are set up. Being a
    // set, it keeps one entry for a dialog added twice, and removing an absent one does nothing.
    static std::set<HWND> dialogs;
    return dialogs;
}

HHOOK g_keyFilterHook = nullptr;

bool keyDown(int key)
{
    // The high bit means the key is down; the low bit is only the toggle state.
    return (::GetKeyState(key) & 0x8000) != 0;
}

bool commandEnabled(UINT id)
{
    HMENU menu = FrameWindow ? ::GetMenu(FrameWindow) : nullptr;
    if (!menu)
        return false;
    const UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND);
    // 0xFFFFFFFF means the menu has no such item, which counts as disabled.
    return state != 0xFFFFFFFF && !(state & (MF_DISABLED | MF_GRAYED));
}

LRESULT CALLBACK keyFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Commands are posted, not sent, so they run after the hook has returned; the 1 keeps the
    // dialog from seeing the key. Everything else goes down the hook chain.
    if (code == MSGF_DIALOGBOX && msg && msg->message == WM_KEYDOWN && FrameWindow)
    {
        const bool ctrl = keyDown(VK_CONTROL);
        const bool shift = keyDown(VK_SHIFT);
        if (msg->wParam == VK_F1 && !ctrl && !shift && HelpContext)
        {
            ::PostMessageA(FrameWindow, WM_SHOWHELP, HelpContext, 0);
            return 1;
        }
        if (msg->wParam == 'K' && ctrl && !shift)
        {
            ::PostMessageA(FrameWindow, WM_COMMAND, CMD_KEYBOARD, 0);
            return 1;
        }
        // With the setting at 0 or the menu item disabled, Ctrl+U is left to the dialog.
        if (msg->wParam == 'U' && ctrl && !shift && GetIniInt(nullptr, "CachePatches", 1) &&
            commandEnabled(CMD_UPDATE_PATCH_CACHE))
        {
            ::PostMessageA(FrameWindow, WM_COMMAND, CMD_UPDATE_PATCH_CACHE, 0);
            return 1;
        }
    }
    return ::CallNextHookEx(g_keyFilterHook, code, wParam, lParam);
}

// The messages an accelerator table translates.
bool isKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR;
}

bool messageWaiting()
{
    MSG peek;
    return ::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD) != 0;
}

// While the transport plays, Now is shown between messages whenever the
// queue is empty, and at least this often while messages keep coming: the
// repaints after a start (tens of milliseconds each on a slow machine) or a
// window dragged over the frame would otherwise hold the shown Now back
// while the song plays on.
constexpr DWORD kMessageLoopLongestNowStandMs = 30;

DWORD g_messageLoopNowShownAt = 0;

void messageLoopShowPlayingNow()
{
    TransportIdle();
    UpdateAllViewsRefresh();
    // Taken after the work, so a slow repaint still leaves messages the full interval before the
    // next one.
    g_messageLoopNowShownAt = ::GetTickCount();
}

} // namespace

int ActiveViewWantsPlainKeys()
{
    CAppView* view = GetActiveAppView();
    return view && view->WantsPlainKeys() ? 1 : 0;
}

int LoadAcceleratorTables(HINSTANCE instance)
{
    // A table that fails to load stays null and its step in DispatchOneMessage is skipped; the
    // others still work.
    Accelerators.basic = ::LoadAcceleratorsA(instance, "BasicAccelerators");
    Accelerators.nonText = ::LoadAcceleratorsA(instance, "NonTextAccelerators");
    Accelerators.dosView = ::LoadAcceleratorsA(instance, "DosViewAccelerators");
    return Accelerators.basic && Accelerators.nonText && Accelerators.dosView;
}

void AddModelessDialog(HWND dialog)
{
    modelessDialogs().insert(dialog);
}

void RemoveModelessDialog(HWND dialog)
{
    modelessDialogs().erase(dialog);
}

int IsModelessDialogMessage(MSG* msg)
{
    // The dialog's own handler may run inside IsDialogMessageA and remove the dialog from the set;
    // returning at once on a claimed message avoids stepping an iterator that is gone.
    for (HWND dialog : modelessDialogs())
        if (::IsDialogMessageA(dialog, msg))
            return 1;
    return 0;
}

void DispatchOneMessage(MSG* msg)
{
    if (DispatchThreadMsg(*msg))
        return;
    if (FrameWindow)
    {
        // The order decides who wins a key: this table comes before the MDI keys and the basic
        // table, and all the tables come before the modeless dialogs. A claimed key must not go on
        // to TranslateMessage, or it would also arrive as a character.
        if (DosViewKeys && Accelerators.dosView && ::TranslateAcceleratorA(FrameWindow, Accelerators.dosView, msg))
            return;
        if (MdiClientWindow && ::TranslateMDISysAccel(MdiClientWindow, msg))
            return;
        if (Accelerators.basic && ::TranslateAcceleratorA(FrameWindow, Accelerators.basic, msg))
            return;
        // Plain keys typed into a view that takes them (a text), into an
        // edit box, or as the first letter of a cell's edit are text, not
        // transport or edit commands. Only a key asks the view and the focus.
        if (Accelerators.nonText && isKeyMessage(msg->message) && !ActiveViewWantsPlainKeys() &&
            !FocusTakesTyping(*msg) && ::TranslateAcceleratorA(FrameWindow, Accelerators.nonText, msg))
            return;
    }
    if (IsModelessDialogMessage(msg))
        return;
    ::TranslateMessage(msg);
    ::DispatchMessageA(msg);
}

int TransportPlaying()
{
    return g_bPlaying;
}

int RunMessageLoop()
{
    MSG msg;
    for (;;)
    {
        try
        {
            if (TransportPlaying())
            {
                if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                {
                    if (msg.message == WM_QUIT)
                        break;
                    DispatchOneMessage(&msg);
                    // Unsigned subtraction survives the tick counter's wrap: shown at 0xFFFFFFF0
                    // and now 0x10 gives 32 ms, which is due.
                    if (TransportPlaying() && ::GetTickCount() - g_messageLoopNowShownAt >= kMessageLoopLongestNowStandMs)
                        messageLoopShowPlayingNow();
                }
                else
                {
                    UpdateAllViewsRefresh();
                    // Asked again so that TransportIdle is not called if playing ended during the
                    // refresh.
                    if (TransportPlaying())
                        TransportIdle();
                    g_messageLoopNowShownAt = ::GetTickCount();
                }
            }
            else
            {
                const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
                if (got == 0 || got == -1)
                {
                    // On an error msg holds no WM_QUIT to take an exit code from, so the loop ends
                    // with 0.
                    if (got == -1)
                        msg.wParam = 0;
                    break;
                }
                DispatchOneMessage(&msg);
                // Waits for the queue to empty, so a burst of messages costs one refresh.
                if (!messageWaiting())
                    UpdateAllViewsRefresh();
            }
        }
        catch (...)
        {
            // One message's failure must not end the program.
            ::OutputDebugStringA("NORVBRIX: a message handler failed\n");
        }
    }
    return static_cast<int>(msg.wParam);
}

void OnFrameEnterIdle(WPARAM reason)
{
    if (reason == MSGF_MENU)
    {
        if (TransportPlaying())
            TransportIdle();
        // Stays here until a message waits, since the menu's loop reports idle only once each time
        // its queue empties. F1 also ends it, so that help can be handled below.
        while (TransportPlaying() && !messageWaiting() && !keyDown(VK_F1))
        {
            TransportIdle();
            UpdateAllViewsRefresh();
        }
        if (keyDown(VK_F1) && FrameWindow)
        {
            // Set before the Return is posted, so the flag is already up when the menu acts on the
            // key.
            MenuHelpPending = 1;
            ::PostMessageA(FrameWindow, WM_KEYDOWN, VK_RETURN, 0);
        }
    }
    else if (reason == MSGF_DIALOGBOX)
    {
        if (TransportPlaying())
            TransportIdle();
        // No F1 test here: inside dialogs the filter hook handles that key.
        while (TransportPlaying() && !messageWaiting())
        {
            TransportIdle();
            UpdateAllViewsRefresh();
        }
    }
}

void InstallKeyFilterHook()
{
    // A second install does nothing, so the handle needed for removal is not overwritten. The hook
    // covers this thread only.
    if (!g_keyFilterHook)
        g_keyFilterHook = ::SetWindowsHookExA(WH_MSGFILTER, keyFilterHook, nullptr, ::GetCurrentThreadId());
}

void RemoveKeyFilterHook()
{
    if (g_keyFilterHook)
        ::UnhookWindowsHookEx(g_keyFilterHook);
    // Cleared so that a repeated removal does nothing and a later install works again.
    g_keyFilterHook = nullptr;
}
