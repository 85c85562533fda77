// The streams that play-buffer cooking walks while a song plays, kept in
// order of their start times. The streams belong to their tracks; the list
// only points at them. Every operation takes the list's lock, and cooking
// holds it for a whole merge, so the host's thread changes the list only
// between two buffers.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/realtime/transport/CookWindow.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStream;
class ICookOutput;

class SEQENG_API CPlayingList
{
public:
    CPlayingList();
    ~CPlayingList();
    CPlayingList(const CPlayingList&) = delete;
    CPlayingList& operator=(const CPlayingList&) = delete;

    // Positions the stream at its first event at or after time; appends it
    // (sorted 0) or inserts it before the first stream starting at or after
    // time.
    void Add(CStream* stream, long time, int sorted);
    void Remove(CStream* stream);
    void RemoveAll();
    // By start time; only a strictly earlier start moves a stream forward.
    void Sort();
    // The first live index becomes the first stream that spans time (0 when
    // none does); the smallest time offset is taken again from the tracks.
    void Seek(long time);
    void LowerMinTimePlus(long offset);

    int GetCount() const { return m_streams.GetCount(); }
    CStream* GetAt(int index) const { return m_streams.GetAt(index); }
    const CStreamPtrArray& GetStreams() const { return m_streams; }
    int GetFirstLive() const { return m_nFirstLive; }
    void AdvanceFirstLive() { ++m_nFirstLive; }
    long GetMinTimePlus() const { return m_lMinTimePlus; }
    // 1 when every listed stream has played its last event. Given the
    // cooking output, a stream of a MIDI port without a device counts as
    // played: cooking passes it over, so its place never moves and it
    // would otherwise keep playback going for ever.
    int IsExhausted(ICookOutput* output = nullptr);

    // Recording sets it when a take gets its first event; the next cooking
    // sorts and seeks again.
    void SetResort() { m_bResort = 1; }
    int TakeResort();

    // Where cooking gathers and orders a buffer's entries; it has room for
    // every listed stream, so cooking under the lock allocates nothing once
    // it has cooked a buffer.
    CCookWindow& GetWindow() { return m_window; }

    void Lock() { EnterCriticalSection(&m_lock); }
    void Unlock() { LeaveCriticalSection(&m_lock); }

private:
    CStreamPtrArray m_streams;
    int m_nFirstLive;
    long m_lMinTimePlus;
    volatile LONG m_bResort;
    CCookWindow m_window;
    CRITICAL_SECTION m_lock;
};

// Holds the list's lock for a scope.
class CPlayingListHold
{
public:
    explicit CPlayingListHold(CPlayingList& list) : m_list(list) { m_list.Lock(); }
    ~CPlayingListHold() { m_list.Unlock(); }
    CPlayingListHold(const CPlayingListHold&) = delete;
    CPlayingListHold& operator=(const CPlayingListHold&) = delete;

private:
    CPlayingList& m_list;
};
