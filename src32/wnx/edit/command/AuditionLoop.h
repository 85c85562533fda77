// The message loop of a command's audition: the passage loops until the
// user stops playback, while the thread's windows keep working. Between
// passes the thread sleeps until a message arrives or the poll period ends,
// so an audition does not keep a processor busy.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>

// How long the loop sleeps at most before it polls the transport again.
const DWORD AuditionPollMilliseconds = 10;

// Runs while playing() answers true: dispatches every waiting message, then
// calls idle(), then waits. A WM_QUIT ends the loop and is posted again for
// the thread's own loop. Answers false when it ended on WM_QUIT.
bool RunAuditionLoop(const std::function<bool()>& playing, const std::function<void()>& idle,
                     DWORD pollMilliseconds = AuditionPollMilliseconds);
