#include "src32/wnx/shell/frame/FrameWindow.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/PendingSubsystems.h"
#include "src32/wnx/shell/nxinit/ProgramGlobals.h"

const char kFrameClass[] = "NorvantaMDIFrame";
const char kFrameCaption[] = "Norvanta Zelta Brix";

HWND FrameWindow = nullptr;
HWND MdiClientWindow = nullptr;
void (*FrameCommandObserver)(UINT id) = nullptr;
void (*FrameShutDown)() = nullptr;

namespace {

const UINT kMdiClientId = 0xCAC;
const int kWindowMenuPosition = 9;

void createMdiClient(HWND frame)
{
    CLIENTCREATESTRUCT client = {};
    client.hWindowMenu = ::GetSubMenu(::GetMenu(frame), kWindowMenuPosition);
    client.idFirstChild = CMD_FIRST_MDI_CHILD;
    MdiClientWindow = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0,
                                        frame, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMdiClientId)),
                                        g_hInstance, &client);
}

LRESULT frameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        FrameWindow = window;
        createMdiClient(window);
        if (!MdiClientWindow)
            return -1;
        InstallKeyFilterHook();
        return 0;
    case WM_COMMAND:
        if (FrameCommandObserver)
            FrameCommandObserver(LOWORD(wParam));
        if (OnFrameCommand(window, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)))
            return 0;
        break;
    case WM_ENTERIDLE:
        OnFrameEnterIdle(wParam);
        return 0;
    case WM_SHOWHELP:
        ShowHelpTopic(static_cast<unsigned long>(wParam));
        return 0;
    case WM_CLOSE:
        ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        ::KillTimer(window, 1);
        RemoveKeyFilterHook();
        if (FrameShutDown)
            FrameShutDown();
        FrameWindow = nullptr;
        MdiClientWindow = nullptr;
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefFrameProcA(window, MdiClientWindow, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return frameMessage(window, message, wParam, lParam);
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the frame's message handler failed\n");
        return 0;
    }
}

HWND CreateFrameWindow(int showCommand, int x, int y, int width, int height)
{
    return ::CreateWindowExA(0, kFrameClass, kFrameCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width,
                             height, nullptr, nullptr, g_hInstance,
                             reinterpret_cast<LPVOID>(static_cast<INT_PTR>(showCommand)));
}
