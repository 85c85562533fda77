// DeferredSendQueue: song events that cannot go through the core's play
// buffers and must be sent from the main thread (MCI command texts) wait
// here with their due time and port until the main thread's idle poll sends
// them. Events rendered at once while stopped pass through it too.
// System-exclusive data of a playing song has a timed queue of its own
// (TimedSysxSender), sent at its time by a thread of its own.
//
// Writers are the play thread while it cooks and the main thread while it
// renders (CDeferredRing tells how they share the ring). The ring holds at most Capacity - 1 entries and never overwrites one: an
// Add to a full ring stores nothing, returns FALSE and counts and logs the
// loss, so the caller can stop and try again after the next idle poll.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CEvent;

class SEQENG_API DeferredSendQueue
{
public:
    enum { Capacity = 128 };

    // Both keep a copy of the event, freed once sent or cleared: the event
    // may change or go (an edit, a rejected loop take freeing its stream)
    // while its entry waits. FALSE when the ring is full or memory is short.
    static BOOL Add(long time, const CEvent* event, int port);
    static BOOL AddCopy(long time, const CEvent& event, int port);
    // Sends the entries in order while the first one is due (time <= now).
    static void SendDue(long now);
    static void SendAll();
    // Drops every waiting entry unsent.
    static void Clear();

    static int GetCount();
    // Entries refused because the ring was full, since the process started.
    static long GetLostCount();

    // Sends one event as the queue does when it is due: an MCI command to
    // the system's MCI interface (only the allowed forms); system-exclusive
    // data to port's device while the transport has a play song; a bank
    // reference as that bank of the play song, on the bank's own port, its
    // messages one after the other without the pause of a bank sent alone.
    static void SendEvent(const CEvent& event, int port);

private:
    static BOOL add(long time, const CEvent* event, int port, BOOL owned);
};
