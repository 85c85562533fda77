// DeferredSendQueue: song events that cannot go through the core's play
// buffers (MCI command texts, system-exclusive data, references to
// system-exclusive banks) wait here with their due time and port until the
// main thread's idle poll sends them.
//
// Writers (the play thread while it cooks, the main thread while it renders)
// serialise on the queue's lock; the one reader (the main thread) moves the
// read index without it. The write index moves only after its entry is
// written.
//
// The ring holds at most Capacity - 1 entries and never overwrites one: an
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
    // reference as that bank of the play song, on the bank's own port.
    static void SendEvent(const CEvent& event, int port);

private:
    static BOOL add(long time, const CEvent* event, int port);
    static void sendWhile(long now, BOOL all);
};
