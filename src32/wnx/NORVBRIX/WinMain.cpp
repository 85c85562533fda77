// NORVBRIX.EXE: the main program.
#include "src32/wnx/shell/nxinit/ProgramMain.h"

// Runs the whole program inside one catch-all, so that a C++ exception escaping RunProgram ends in
// a message box and exit code 0.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    try
    {
        return RunProgram(instance, commandLine, showCommand);
    }
    catch (...)
    {
        ::MessageBoxA(nullptr, "Norvanta Zelta Brix stopped after an unexpected failure.", "Norvanta Zelta Brix",
                      MB_OK | MB_ICONSTOP);
        return 0;
    }
}
