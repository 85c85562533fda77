// CMidiInputMonitor: every MIDI message that arrives at an input port,
// played or not, recorded or not, is offered to a set of observers (step
// recording, the system-exclusive bank receiver, the host's panels). Fed on
// the engine's input thread. Observers can be added before the engine
// opens; the monitor does not own them.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class SEQENG_API CMidiInputMonitor
{
public:
    // What an observer implements. It runs under the monitor's lock: it
    // must return quickly and must not add or remove observers.
    class SEQENG_API CObserver
    {
    public:
        CObserver() = default;
        CObserver(const CObserver&) {}
        CObserver& operator=(const CObserver&) { return *this; }
        virtual ~CObserver() = default;
        // One short message: status in the low byte, then data 1 and 2.
        virtual void OnData(DWORD message) = 0;
        // One buffer as the core delivered it: a whole message or a piece
        // of a long one.
        virtual void OnSysxData(const BYTE* data, WORD length) = 0;
    };
    // An observer that turns the messages into song events
    // (MidiInputEventObserver.h).
    class CEventObserver;

    // FALSE when the observer is already there or the set cannot grow.
    static BOOL Add(CObserver* observer);
    // FALSE when it was not there. Waits for a running fan-out to end;
    // afterwards the observer is never called again.
    static BOOL Remove(CObserver* observer);
    static int GetCount();

    static void OnData(DWORD message);
    static void OnSysxData(const BYTE* data, WORD length);
};
