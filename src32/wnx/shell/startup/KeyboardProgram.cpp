/*
 * Brings the on-screen keyboard to the front when a window of its class exists, and otherwise
 * starts the program that fits the Windows family, with a message when that fails.
 */
#include "src32/wnx/shell/startup/KeyboardProgram.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

const char kKeyboardClass[] = "VelmoraWorksKeyboard";

namespace {

bool windowsNT()
{
    // Every system that runs this build reports the NT family but the
    // Windows 95 line, which has no VerSetConditionMask.
    OSVERSIONINFOA version = {};
    // GetVersionExA needs the size set beforehand. If the call fails, the platform stays 0 and
    // counts as not NT.
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExA(&version);
#pragma GCC diagnostic pop
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

} // namespace

int StartKeyboardProgram()
{
    // The last active pop-up is raised, so an open dialog of the keyboard comes forward rather
    // than the window behind it.
    if (HWND keyboard = ::FindWindowA(kKeyboardClass, nullptr))
    {
        ::BringWindowToTop(::GetLastActivePopup(keyboard));
        return 1;
    }
    const bool nt = windowsNT();
    const std::string program = ProgramFile(nt ? "KSCAPE32.EXE" : "KSCAPE.EXE");
    // WinExec reports success with a value above 31.
    if (::WinExec(program.c_str(), SW_SHOWNORMAL) > 31)
        return 1;
    ErrorBoxId(nt ? IDS_KSCAPE_NT : IDS_KSCAPE_95);
    return 0;
}
