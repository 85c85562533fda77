// The program's own message box, built in memory so that it can offer a
// Help button, a set with Yes to All and No to All, and a default fourth
// button; and the program's message boxes over it.
#pragma once

#include <windows.h>

// Button set 14: Yes, Yes to All, No, No to All.
const UINT MB_YESNOYESTOALL = 14;
enum
{
    IdBoxHelp = 300,
    IdYesToAll = 301,
    IdNoToAll = 302,
    IdBoxIcon = 2704
};
// options: bit 0 adds a Help button, bit 8 makes the fourth button the
// default. A help context of -1 is the current one.
enum
{
    BoxHelpButton = 0x1,
    BoxFourthDefault = 0x100
};

// The id of the pressed button (Escape gives 2); 0 when the box could not
// be built.
int CustomMessageBox(HWND owner, const char* text, const char* caption, UINT type, UINT options, int helpContext);

// Caption "Norvanta Zelta Brix", the information icon when type has none,
// always a Help button. text may be a string id (below 0x10000).
int AppMessageBox(HWND owner, const char* text, UINT type, int helpContext);
int AppMessageBoxPlain(HWND owner, const char* text, UINT type, int helpContext);
int AskYesNo(HWND owner, const char* text, UINT type, int helpContext);
int AskYesNoCancel(HWND owner, const char* text, UINT type, int helpContext);
int AskOkCancel(HWND owner, const char* text, UINT type, int helpContext);

// The program's caption of its message boxes.
extern const char AppMessageCaption[];
