// Files dropped on the frame from the shell: one song at a time.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

// Opens a dropped song; OpenFileCommand unless replaced.
extern bool (*DroppedFileOpener)(const char* path);

// One file: stops playback, opens the file and plays it when playback had
// been running. More than one: says that only one is taken, opens none.
// The drop is finished in every case.
void OnFrameDropFiles(HDROP drop);
