#include "src32/wnx/shell/nxinit/WindowClasses.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>

#include "src32/wnx/edit/audio/AudProgressSinks.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ControlClasses.h"

int RegisterWindowClasses()
{
    WNDCLASSA existing;
    if (!::GetClassInfoA(g_hInstance, kFrameClass, &existing))
    {
        WNDCLASSA frame = {};
        frame.lpfnWndProc = FrameWndProc;
        frame.hInstance = g_hInstance;
        frame.hIcon = ::LoadIconA(g_hInstance, "Olvane");
        frame.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        frame.lpszMenuName = "NORVBRIX";
        frame.lpszClassName = kFrameClass;
        if (!::RegisterClassA(&frame))
            return 0;
    }
    // The plug-in support creates its objects through COM.
    if (!InitPlugInSupport())
        return 0;
    if (!RegisterControlClasses())
        return 0;
    if (!RegisterPreviewClasses())
        return 0;
    // The control bar and the views register their classes with their own
    // parts. Until the audio view takes it over with its classes, the
    // engine's long operations report into the percent-done box from here.
    InstallSingleAudAdvise();
    return 1;
}
