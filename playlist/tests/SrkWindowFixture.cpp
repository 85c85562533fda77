/*
 * Makes the main window on the test's own thread, so posted messages wait until Pump or a test's
 * own loop handles them. CreateMain needs the g_srk.instance that SrkSandbox::SetUp fills in.
 */
#include "playlist/tests/SrkWindowFixture.h"

#include <commctrl.h>

#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/window/MainWindow.h"

HWND SrkWindowFixture::CreateMain()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (!RegisterMainWindowClass(g_srk.instance))
        return nullptr;
    m_main = CreateMainWindow(g_srk.instance);
    if (m_main)
    {
        ::ShowWindow(m_main, SW_SHOWNORMAL);
        ::UpdateWindow(m_main);
        Pump();
    }
    return m_main;
}

void SrkWindowFixture::DestroyMain()
{
    // A test may already have closed the window itself.
    if (m_main && ::IsWindow(m_main))
        ::DestroyWindow(m_main);
    m_main = nullptr;
    // The quit message the destruction posted must not end a later loop.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            ::DispatchMessageA(&msg);
}

void SrkWindowFixture::Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void SrkWindowFixture::TearDown()
{
    // The window goes first, while the registry is still remapped and boxes are still recorded, so
    // its closing stays inside the sandbox.
    DestroyMain();
    SrkSandbox::TearDown();
}
