// The notes of the current take that sound and wait for their note-off:
// for each of the 16 channels and 128 keys, the position of the note in the
// take, or -1. A note-off (or the end of the take) writes the note's real
// duration over the placeholder it was recorded with.
#pragma once

#include "seqeng/SeqApi.h"

class CStream;

class SEQENG_API CPendingNotes
{
public:
    enum
    {
        Channels = 16,
        Keys = 128,
        None = -1,
        LongestDuration = 65535 // the largest duration a note can store
    };

    CPendingNotes() { Clear(); }

    // Every entry back to -1.
    void Clear();
    int Get(int channel, int key) const { return m_positions[channel & 15][key & 127]; }
    void Set(int channel, int key, int position) { m_positions[channel & 15][key & 127] = position; }

    // Ends the note of (channel, key) at time: when the entry names a note
    // of that key and channel in take, its duration becomes time - its
    // start, held within 0..65535. The entry is -1 afterwards in any case.
    void Close(CStream* take, int channel, int key, long time);
    // Close for every entry.
    void CloseAll(CStream* take, long time);

    // After up to removed events were taken out of take before some of the
    // pending notes, each entry is moved back to the note it named: the
    // note of its key and channel at or up to removed positions before it.
    void Relocate(const CStream& take, int removed);

private:
    static bool IsNoteOf(const CStream& take, int position, int channel, int key);

    int m_positions[Channels][Keys];
};
