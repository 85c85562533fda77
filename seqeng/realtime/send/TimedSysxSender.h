// TimedSysxSender: system-exclusive data and bank references of the playing
// song, sent at their ticks by a thread of their own.
//
// Cooking meets these events up to two buffers ahead of the core; they wait
// here and the sender thread, which looks at the core's position about
// every millisecond, sends each one once the position has reached its tick,
// so they play within the core's own timing tolerance and the main
// program's thread never waits for them. A bank goes out message after
// message without the pause of a bank sent on its own.
//
// Loop play: cooking marks where the next pass of a loop begins; when the
// position moves back while such a pass is waiting, the sender sends what
// is left of the pass before and counts the new one.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CEvent;

class SEQENG_API TimedSysxSender
{
public:
    // Room for every entry of two full play buffers, so that cooking never
    // has to wait for this queue.
    enum { Capacity = 8192 };
    typedef long (*PositionQuery)();

    // Keeps a copy of the event, freed once sent or cleared; FALSE when the
    // queue is full or memory is short.
    static BOOL Add(long time, const CEvent* event, int port);
    // Entries added from now on belong to the next pass of the loop.
    static void OnLoopRestart();

    // Makes the sender thread, waiting for a start (the engine opens);
    // FALSE when it cannot be made.
    static BOOL Open();
    // Sets the sender thread going (made here if not yet), asking
    // position for the core's tick; FALSE when it cannot be made.
    static BOOL Start(PositionQuery position);
    // The thread stops sending and waits for the next start; what is still
    // waiting stays.
    static void Stop();
    // Ends the thread and waits for it (the engine closes).
    static void Shutdown();

    // One look at the position: sends every entry due at it, in order.
    static void SendDue(long position);
    // Sends every waiting entry at once (the transport stops).
    static void SendAll();
    // Drops every waiting entry unsent.
    static void Clear();
    static int GetCount();

private:
    static DWORD WINAPI run(void*);
    static void resetPasses();
};
