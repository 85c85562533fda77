// SRK.EXE: the playlist program's entry. Everything else is in the window
// library, so that the tests run the same window in their own process.
#include <windows.h>

#include "playlist/app/window/MainWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    try
    {
        return SrkMain(instance, commandLine, showCommand);
    }
    catch (...)
    {
        return 0;
    }
}
