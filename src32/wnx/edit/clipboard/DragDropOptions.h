// How a drop treats what lies at the drop place, kept in the registry
// under "DragDrop" and edited in the "Drag and Drop Options" dialog.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct DragDropOptionValues
{
    DWORD dropBehavior = 0; // 0 blend, 1 replace, 2 slide
    DWORD splitAudio = 1;
    DWORD measureAlign = 1;
    DWORD askEveryTime = 1;
    DWORD createClipsInTrackView = 0;
    DWORD linkedClipsWhenPossible = 0;
    bool notLoaded = true;
};
extern DragDropOptionValues DragDropOptions;

// 0 loads the six options from the registry, 1 stores them.
void TransferDragDropOptions(int save);

// Mode 0 before a move drop, 1 before a copy drop, 2 from the menu; 1 on OK.
int DragDropOptionsDialog(HWND owner, int mode, bool transposing);
