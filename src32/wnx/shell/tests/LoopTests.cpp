// The message loop's routing: thread messages from other threads reach
// their object on the UI thread, unknown ones are dropped, the accelerator
// tables load, a disabled command's accelerator does nothing, and the keys
// of the non-text table are text while the active view takes plain keys.
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/TestViews.h"
#include "src32/wnx/shell/tests/ThreadDialog.h"

#include <thread>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/loop/ThreadMsg.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/startup/AboutBox.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

struct Receiver : CThreadMsg
{
    explicit Receiver(const char* name) : CThreadMsg(name) {}
    void OnMessage(WPARAM wParam, LPARAM lParam) override
    {
        received.push_back({wParam, lParam, ::GetCurrentThreadId()});
    }
    struct Got
    {
        WPARAM w;
        LPARAM l;
        DWORD thread;
    };
    std::vector<Got> received;
};

// Dispatches this thread's messages until done() or a safety bound of 10 s
// (the bound only keeps a broken build from hanging; it times nothing).
template <class Done> void pumpUntil(Done done)
{
    const DWORD start = ::GetTickCount();
    while (!done() && ::GetTickCount() - start < 10000)
    {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchOneMessage(&msg);
    }
}

std::string uniqueName(const char* what)
{
    return std::string("NxShellTests.") + what + "." + std::to_string(::GetCurrentProcessId());
}

TEST(ThreadMessages, APostFromAWorkerReachesItsObjectOnThisThread)
{
    Receiver receiver(uniqueName("worker").c_str());
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // this thread has a queue
    std::thread worker([&] {
        receiver.Post(7, 70);
        receiver.Post(8, 80);
    });
    worker.join();
    pumpUntil([&] { return receiver.received.size() >= 2; });
    ASSERT_EQ(2u, receiver.received.size());
    EXPECT_EQ(7u, receiver.received[0].w);
    EXPECT_EQ(70, receiver.received[0].l);
    EXPECT_EQ(8u, receiver.received[1].w);
    EXPECT_EQ(::GetCurrentThreadId(), receiver.received[0].thread);
}

TEST(ThreadMessages, TheFirstObjectOfANameKeepsItAndUnknownIdsAreDropped)
{
    const std::string name = uniqueName("twice");
    Receiver first(name.c_str());
    {
        Receiver second(name.c_str());
        EXPECT_EQ(first.MessageId(), second.MessageId());
        second.Post(1, 0);
        pumpUntil([&] { return !first.received.empty(); });
        EXPECT_EQ(1u, first.received.size());
        EXPECT_TRUE(second.received.empty());
    }
    // The second one's end takes nothing from the first.
    first.Post(2, 0);
    pumpUntil([&] { return first.received.size() >= 2; });
    EXPECT_EQ(2u, first.received.size());

    MSG unknown = {};
    unknown.message = ::RegisterWindowMessageA(uniqueName("nobody").c_str());
    EXPECT_EQ(0, DispatchThreadMsg(unknown));
    unknown.hwnd = ::GetDesktopWindow();
    unknown.message = first.MessageId();
    EXPECT_EQ(0, DispatchThreadMsg(unknown)); // a window's message is no thread message
}

class Accelerators_ : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_EQ(1, CreateGdiObjects());
        ASSERT_EQ(1, RegisterWindowClasses());
        ASSERT_NE(nullptr, CreateFrameWindow(SW_SHOWNORMAL, 0, 0, 600, 400));
        ASSERT_EQ(1, LoadAcceleratorTables(::GetModuleHandleA(nullptr)));
        s_commands.clear();
        FrameCommandObserver = [](UINT id) { s_commands.push_back(id); };
    }
    void TearDown() override
    {
        FrameCommandObserver = nullptr;
        MenuCommandEnabled = IsCommandEnabled;
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        DeleteGdiObjects();
        ShellSandbox::TearDown();
    }
    // A key message (a key-down unless told) of the window, through the
    // loop's routing.
    static void press(UINT key, HWND window = FrameWindow, UINT message = WM_KEYDOWN)
    {
        MSG msg = {};
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = 1;
        DispatchOneMessage(&msg);
    }
    static std::vector<UINT> s_commands;
};
std::vector<UINT> Accelerators_::s_commands;

TEST_F(Accelerators_, AKeyBecomesItsCommandUnlessTheCommandIsDisabled)
{
    // The key path alone: every command may run unless the test says not.
    MenuCommandEnabled = [](UINT) { return 1; };
    press(VK_F11);
    ASSERT_EQ(1u, s_commands.size());
    EXPECT_EQ(static_cast<UINT>(CMD_INSERT_MARKER), s_commands[0]);

    // The menu's state comes from the enabling answer when the key looks
    // at it, so the command is disabled there.
    MenuCommandEnabled = [](UINT id) { return id == CMD_INSERT_MARKER ? 0 : 1; };
    s_commands.clear();
    press(VK_F11);
    EXPECT_TRUE(s_commands.empty());
    EXPECT_TRUE(::GetMenuState(::GetMenu(FrameWindow), CMD_INSERT_MARKER, MF_BYCOMMAND) & MF_GRAYED);

    press(VK_F5);
    ASSERT_EQ(1u, s_commands.size());
    EXPECT_EQ(static_cast<UINT>(CMD_GOTO_TIME), s_commands[0]);
}

TEST_F(Accelerators_, TheViewKeyTableWorksOnlyWhileItIsOn)
{
    DosViewKeys = 0;
    press(VK_F6);
    EXPECT_TRUE(s_commands.empty());
    DosViewKeys = 1;
    press(VK_F6);
    DosViewKeys = 0;
    ASSERT_EQ(1u, s_commands.size());
    EXPECT_EQ(static_cast<UINT>(CMD_VIEW_KEY_NEXT), s_commands[0]);
}

// The frame's commands counted and not run: the transport keys would start
// the engine of the sandbox.
std::vector<UINT> g_loopSwallowedCommands;
WNDPROC g_loopFrameBeforeSwallow = nullptr;

LRESULT CALLBACK loopSwallowFrameCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
    {
        g_loopSwallowedCommands.push_back(LOWORD(wParam));
        return 0;
    }
    return ::CallWindowProcA(g_loopFrameBeforeSwallow, window, message, wParam, lParam);
}

TEST_F(Accelerators_, TheNonTextKeysAreTextWhileTheActiveViewTakesPlainKeys)
{
    MenuCommandEnabled = [](UINT) { return 1; };
    g_loopSwallowedCommands.clear();
    g_loopFrameBeforeSwallow = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        FrameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(loopSwallowFrameCommands)));
    CTestViewFactory factory;
    CAppView* opened = factory.CreateOrActivate();
    ASSERT_NE(nullptr, opened);
    opened->ShowViewWindow(1);
    auto* view = static_cast<CTestView*>(opened);
    ASSERT_EQ(view, GetActiveAppView());

    const struct
    {
        UINT message;
        UINT key;
        UINT command;
    } keys[] = {{WM_CHAR, 'r', CMD_RECORD}, {WM_CHAR, 'R', CMD_RECORD},       {WM_CHAR, 'w', CMD_REWIND},
                {WM_CHAR, 'W', CMD_REWIND}, {WM_KEYDOWN, VK_SPACE, CMD_PLAY}, {WM_CHAR, '/', CMD_SOLO},
                {WM_CHAR, '\\', CMD_UNSOLO}};
    for (int plain : {0, 1})
    {
        view->m_plainKeys = plain;
        for (const auto& k : keys)
        {
            g_loopSwallowedCommands.clear();
            press(k.key, view->GetHwnd(), k.message);
            if (plain)
                EXPECT_TRUE(g_loopSwallowedCommands.empty()) << "key " << k.key << " ran a command in a text view";
            else
                EXPECT_EQ(std::vector<UINT>{k.command}, g_loopSwallowedCommands) << "key " << k.key;
        }
        // The basic table stays on: F9 sets From to Now in either view.
        g_loopSwallowedCommands.clear();
        press(VK_F9, view->GetHwnd());
        EXPECT_EQ(std::vector<UINT>{CMD_FROM_NOW}, g_loopSwallowedCommands) << "plain keys " << plain;
    }

    // With no active view the non-text keys are commands again.
    // (The active view's window is gone; its handle may stay behind.)
    ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
    g_loopSwallowedCommands.clear();
    press('r', FrameWindow, WM_CHAR);
    EXPECT_EQ(std::vector<UINT>{CMD_RECORD}, g_loopSwallowedCommands);
    ActiveViewWindow = nullptr;
    ::SetWindowLongPtrA(FrameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_loopFrameBeforeSwallow));
}

// Inside a modal dialog the dialog's own loop runs: the message filter hook
// still turns Ctrl+K into the keyboard command and F1 into help at the
// current topic, and lets Ctrl+Shift+K and other keys through.
struct KeysInDialog
{
    static std::vector<UINT> s_keys;
    static int s_step;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND dialog = VisibleThreadDialog();
        if (!dialog)
            return;
        if (s_step < static_cast<int>(s_keys.size()))
        {
            BYTE keys[256] = {};
            ::GetKeyboardState(keys);
            const UINT key = s_keys[static_cast<size_t>(s_step)];
            keys[VK_CONTROL] = (key & 0x10000) ? 0x80 : 0;
            keys[VK_SHIFT] = (key & 0x20000) ? 0x80 : 0;
            ::SetKeyboardState(keys);
            ::PostMessageA(dialog, WM_KEYDOWN, key & 0xFFFF, 1);
            ++s_step;
            return;
        }
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        ::KillTimer(nullptr, id);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
};
std::vector<UINT> KeysInDialog::s_keys;
int KeysInDialog::s_step = 0;

std::vector<std::pair<UINT, WPARAM>> g_frameMessages;
WNDPROC g_originalFrameProc = nullptr;

LRESULT CALLBACK watchFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SHOWHELP)
        g_frameMessages.push_back({message, wParam});
    // The keyboard command is counted, not run: the keyboard program beside
    // the tests would start and take the keys meant for the dialog.
    if (message == WM_COMMAND && LOWORD(wParam) == CMD_KEYBOARD && FrameCommandObserver)
    {
        FrameCommandObserver(CMD_KEYBOARD);
        return 0;
    }
    return ::CallWindowProcA(g_originalFrameProc, window, message, wParam, lParam);
}

TEST_F(Accelerators_, TheKeyFilterKeepsCtrlKAndF1WorkingInsideModalDialogs)
{
    HelpContext = 4711;
    g_originalFrameProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(FrameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchFrame)));
    // F1 first: each command the frame runs becomes the help context.
    KeysInDialog::s_keys = {VK_F1, 'K' | 0x10000, 'K' | 0x30000, 'U' | 0x10000};
    KeysInDialog::s_step = 0;
    ::SetTimer(nullptr, 0, 50, KeysInDialog::OnTimer);
    ShowAboutBox(FrameWindow);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    HelpContext = 0;

    // Ctrl+K once (Ctrl+Shift+K is let through); Ctrl+U while its command
    // is enabled in the frame's menu.
    auto count = [](UINT command) {
        int n = 0;
        for (UINT id : s_commands)
            n += id == command;
        return n;
    };
    EXPECT_EQ(1, count(CMD_KEYBOARD));
    EXPECT_EQ(1, count(CMD_UPDATE_PATCH_CACHE));
    ASSERT_EQ(1u, g_frameMessages.size());
    EXPECT_EQ(4711u, g_frameMessages[0].second);

    // A disabled Update Patch Cache is not posted.
    ::EnableMenuItem(::GetMenu(FrameWindow), CMD_UPDATE_PATCH_CACHE, MF_BYCOMMAND | MF_GRAYED);
    KeysInDialog::s_keys = {'U' | 0x10000};
    KeysInDialog::s_step = 0;
    ::SetTimer(nullptr, 0, 50, KeysInDialog::OnTimer);
    ShowAboutBox(FrameWindow);
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(1, count(CMD_UPDATE_PATCH_CACHE));
}

} // namespace
