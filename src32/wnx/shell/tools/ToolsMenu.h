// The Tools menu's outside programs: read once from the installation's
// registry key "SOFTWARE\Norvanta Music Software\Tools Menu" (one subkey
// per program) when the frame is made, appended to the menu as commands
// 551 onward, and asked by the frame for their state, status-bar text and
// help.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

class CExtTool;
class CSelection;

// The Tools pop-up of the frame's menu bar (one place further right while
// the active MDI child is maximised) gets the registered programs.
void LoadToolsMenu(HWND frame);
// Reads the registered programs into menu (the Tools pop-up): the items
// get consecutive ids from 551 in the order of the subkeys.
void LoadToolsMenuInto(HMENU menu);
// Forgets the loaded programs.
void UnloadTools();

bool IsToolCommand(UINT id);
bool IsToolEnabled(UINT id, CSelection* selection, bool playing);
// "" for no program.
std::string GetToolStatusText(UINT id);
// F1 on the item: the program's help file, at its topic or its contents.
void ShowToolHelp(UINT id);
// Runs the program of id on selection (after finding the temporary folder).
bool RunTool(CSelection* selection, UINT id);
// The program of id, or null.
CExtTool* FindTool(UINT id);
