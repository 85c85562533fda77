// CMapLock: the lock of one tempo or meter map. The play thread converts
// times through the play song's maps while the main program edits them;
// every reader and every editor of a map's array holds its lock, so an edit
// never moves or frees the array under a conversion and a conversion never
// sees a half-recalculated map. The lock is recursive: a locked operation may
// call other operations of the same map.
//
// Lock order: a map's lock is the innermost lock of the engine. No operation
// calls out of the map (song notifications, the audio transport) while it
// holds it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CMapLock
{
public:
    CMapLock() { InitializeCriticalSection(&m_cs); }
    ~CMapLock() { DeleteCriticalSection(&m_cs); }
    void Enter() const { EnterCriticalSection(&m_cs); }
    void Leave() const { LeaveCriticalSection(&m_cs); }

private:
    CMapLock(const CMapLock&) = delete;
    CMapLock& operator=(const CMapLock&) = delete;
    mutable CRITICAL_SECTION m_cs;
};

// Holds a map's lock for one scope.
class CMapLockHold
{
public:
    explicit CMapLockHold(const CMapLock& lock) : m_lock(lock) { m_lock.Enter(); }
    ~CMapLockHold() { m_lock.Leave(); }

private:
    CMapLockHold(const CMapLockHold&) = delete;
    CMapLockHold& operator=(const CMapLockHold&) = delete;
    const CMapLock& m_lock;
};
