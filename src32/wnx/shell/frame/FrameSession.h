// The frame's answers to closing and to Windows ending: what may stop the
// program, and the note that brings it and its song back at the next logon.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// The full path of the current song's file, "" while it has none. Until
// the song's file name is kept by the file commands, there is none.
extern std::string (*CurrentSongPath)();

// Whether the frame may close now: not playing, not in full-frame or wait
// mode, the song saved or given up, and every view agreeing.
bool FrameMayClose();
// The answer to WM_QUERYENDSESSION.
bool FrameMayEndSession();
// WM_ENDSESSION: when Windows really ends, stops the engine and leaves the
// RunOnce value.
void OnFrameEndSession(bool ending);
// The RunOnce command line: the program, a blank and the song when named,
// each quoted when its path holds a blank.
std::string RestartCommandLine();
