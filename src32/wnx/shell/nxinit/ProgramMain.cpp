/*
 * Brings the program up in a fixed order, runs the message loop and returns the exit code. The
 * globals are stored first, then a maintenance switch may end the run before the engine, the GDI
 * objects, the window classes and the frame are made. Until shutDown is hooked to the frame, a
 * step that fails releases what it must by hand; once the hook is set, destroying the frame does
 * that work.
 */
#include "src32/wnx/shell/nxinit/ProgramMain.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/dde/DdeServer.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/Application.h"
#include "src32/wnx/shell/nxinit/DialogToolkit.h"
#include "src32/wnx/shell/nxinit/Engine.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/MaintenanceSwitches.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"

namespace {

// The frame's WM_DESTROY: the start-up undone in reverse.
void shutDown()
{
    DeleteGdiObjects();
    TermApplication();
    CloseEngine();
    UninitializePlugInCom();
}

} // namespace

int CheckAcmVersion()
{
    char found[MAX_PATH] = "";
    if (!::SearchPathA(nullptr, "MSACM32.DLL", nullptr, MAX_PATH, found, nullptr))
        return 0;
    HMODULE acm = ::LoadLibraryA(found);
    if (!acm)
        return 0;
    typedef DWORD(WINAPI * AcmGetVersion)();
    AcmGetVersion getVersion = reinterpret_cast<AcmGetVersion>(
        reinterpret_cast<void*>(::GetProcAddress(acm, "acmGetVersion")));
    // The high word holds the version and the low word the build, so 0x02010000 is the lowest
    // value that passes: 2.0 fails whatever its build.
    const bool ok = getVersion && getVersion() > 0x0200FFFFu;
    ::FreeLibrary(acm);
    return ok ? 1 : 0;
}

int RunProgram(HINSTANCE instance, const char* commandLine, int showCommand)
{
    g_hInstance = instance;
    // A null command line becomes an empty string, so the steps below get a valid pointer.
    g_pszCommandLine = commandLine ? commandLine : "";
    g_nCmdShow = showCommand;

    if (RunMaintenanceSwitches(g_pszCommandLine) == MaintenanceDone)
        return 1;

    SetIniPath(nullptr, kIniFileName);
    if (!CheckAcmVersion())
    {
        ErrorBoxId(IDS_ACM_MISSING);
        return 0;
    }
    if (!OpenEngine())
        return 0;
    if (!CreateGdiObjects())
    {
        ErrorBoxId(IDS_GDI_FAILED);
        CloseEngine();
        return 0;
    }
    SelectWallpaper();
    if (!RegisterWindowClasses())
    {
        CloseEngine();
        DeleteGdiObjects();
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return 0;
    }
    SYSTEM_INFO system = {};
    ::GetSystemInfo(&system);
    // The warning carries the program's name: a box without a caption
    // does not say whose it is.
    if (system.dwNumberOfProcessors > 1)
        ShellMessageBox(nullptr, LoadProgramString(IDS_MULTIPROCESSOR).c_str(), kFrameCaption, MB_OK | MB_ICONWARNING);

    FrameShutDown = shutDown;
    if (!InitApplication(g_pszCommandLine, showCommand))
    {
        // The hook is cleared before the frame goes, so shutDown does not run and the calls below
        // are the only release of the engine and the GDI objects.
        FrameShutDown = nullptr;
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        CloseEngine();
        DeleteGdiObjects();
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return 0;
    }
    // From here the hook stays set: destroying the frame is the whole clean-up, and releasing by
    // hand as well would do it twice.
    if (!DdeStart())
    {
        ::DestroyWindow(FrameWindow);
        ErrorBoxId(IDS_DDE_FAILED);
        return 0;
    }
    // A missing timer is reported but does not stop the start.
    if (!::SetTimer(FrameWindow, 1, 300, nullptr))
        ErrorBoxId(IDS_TIMER_FAILED);

    RunMessageLoop();
    DdeStop();
    return 0;
}
