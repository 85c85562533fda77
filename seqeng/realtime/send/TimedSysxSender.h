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
// Each entry carries the fill of the play buffer it was cooked into. The
// core plays its buffers in the order they were filled, so everything of a
// fill before the one the core plays now is due, whatever the position
// says: a loop's wrap is seen even when a pass is shorter than one look, or
// one tick long, where the position never moves at all. Within the fill
// being played an entry is due once the position has reached its tick.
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
    // The play buffer the core plays now (0 or 1), -1 for none.
    typedef int (*BufferQuery)();

    // Keeps a copy of the event, freed once sent or cleared; FALSE when the
    // queue is full or memory is short.
    static BOOL Add(long time, const CEvent* event, int port);
    // Cooking begins to fill play buffer which (0 or 1): entries added from
    // now on belong to that fill.
    static void BeginFill(int which);

    // Makes the sender thread, waiting for a start (the engine opens);
    // FALSE when it cannot be made.
    static BOOL Open();
    // Sets the sender thread going (made here if not yet), asking
    // position for the core's tick and playing for the buffer it plays;
    // FALSE when it cannot be made.
    static BOOL Start(PositionQuery position, BufferQuery playing);
    // The thread stops sending and waits for the next start; what is still
    // waiting stays.
    static void Stop();
    // Ends the thread and waits for it (the engine closes).
    static void Shutdown();

    // One look at the core: sends, in order, every entry due while it plays
    // buffer which (0 or 1) at position.
    static void SendDue(long position, int which);
    // Sends every waiting entry at once (the transport stops).
    static void SendAll();
    // Drops every waiting entry unsent.
    static void Clear();
    static int GetCount();

private:
    static DWORD WINAPI run(void*);
    static void look();
};
