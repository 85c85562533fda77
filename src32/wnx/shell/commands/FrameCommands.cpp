#include "src32/wnx/shell/commands/FrameCommands.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/startup/AboutBox.h"
#include "src32/wnx/shell/startup/KeyboardProgram.h"
#include "src32/wnx/shell/startup/QuickStart.h"
#include "src32/wnx/shell/tips/TipOfTheDay.h"

int OnFrameCommand(HWND frame, UINT id, HWND, UINT)
{
    switch (id)
    {
    case CMD_FILE_EXIT:
        ::SendMessageA(frame, WM_CLOSE, 0, 0);
        return 1;
    case CMD_HELP_ABOUT:
        ShowAboutBox(frame);
        return 1;
    case CMD_KEYBOARD:
        StartKeyboardProgram();
        return 1;
    case CMD_TIP_OF_THE_DAY:
        ShowTipOfTheDay(1);
        return 1;
    case CMD_QUICK_START:
        OpenQuickStart(1);
        return 1;
    case CMD_WINDOW_CASCADE:
        ::SendMessageA(MdiClientWindow, WM_MDICASCADE, 0, 0);
        return 1;
    case CMD_WINDOW_TILE:
        ::SendMessageA(MdiClientWindow, WM_MDITILE, MDITILE_HORIZONTAL, 0);
        return 1;
    case CMD_WINDOW_ARRANGE:
        ::SendMessageA(MdiClientWindow, WM_MDIICONARRANGE, 0, 0);
        return 1;
    default:
        return 0;
    }
}

int IsCommandEnabled(UINT)
{
    return 1;
}
