// MCI command texts of song events. A song file is outside input, so only
// the forms the program itself uses to play a wave file alongside a song
// go to the system's MCI string interface:
//   open waveaudio!<file> alias <name>
//   play <name> [notify]
//   stop <name> [notify]
//   close <name>
// Anything else is refused and logged (the debugger output), and counted.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class SEQENG_API MciCommands
{
public:
    typedef DWORD (*Sender)(const char* command);

    // Whether text is one of the forms above (words separated by blanks,
    // command words in any letter case).
    static BOOL IsAllowed(const char* text);
    // Sends an allowed text (no return text, no window to notify); TRUE
    // when it was sent and MCI accepted it. A refused text is logged and
    // counted and sends nothing.
    static BOOL Send(const char* text);
    // Texts refused since the process started.
    static long GetRefusedCount();
    // Where allowed texts go; null restores the system's MCI interface.
    static void SetSender(Sender sender);
};
