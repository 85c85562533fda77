/*
 * Fans incoming MIDI data out to the registered observers in set order, on the caller's thread.
 * Add, Remove and both fan-outs take the same lock, so the set cannot change during a pass.
 */
#include "seqeng/realtime/monitor/MidiInputMonitor.h"

#include "util/containers/PtrSet.h"

#include <mutex>

namespace
{
// Made on first use, so observers can be added before the engine opens, and
// kept for the life of the process.
struct ObserverSet
{
    std::mutex lock;
    CPtrSet observers{16, 0};
};

ObserverSet& TheSet()
{
    static ObserverSet set;
    return set;
}
}

BOOL CMidiInputMonitor::Add(CObserver* observer)
{
    ObserverSet& set = TheSet();
    std::lock_guard<std::mutex> hold(set.lock);
    return observer && set.observers.Add(observer);
}

BOOL CMidiInputMonitor::Remove(CObserver* observer)
{
    ObserverSet& set = TheSet();
    std::lock_guard<std::mutex> hold(set.lock);
    return set.observers.Remove(observer);
}

int CMidiInputMonitor::GetCount()
{
    return TheSet().observers.GetCount();
}

void CMidiInputMonitor::OnData(DWORD message)
{
    ObserverSet& set = TheSet();
    // Held for the whole pass, which is what makes Remove wait; std::mutex is not recursive, so an
    // observer calling Add or Remove from here would lock up.
    std::lock_guard<std::mutex> hold(set.lock);
    for (int i = 0; i < set.observers.GetCount(); ++i)
        static_cast<CObserver*>(set.observers.GetAt(i))->OnData(message);
}

void CMidiInputMonitor::OnSysxData(const BYTE* data, WORD length)
{
    ObserverSet& set = TheSet();
    std::lock_guard<std::mutex> hold(set.lock);
    for (int i = 0; i < set.observers.GetCount(); ++i)
        static_cast<CObserver*>(set.observers.GetAt(i))->OnSysxData(data, length);
}
