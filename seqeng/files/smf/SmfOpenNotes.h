// CSmfOpenNotes: the notes a MIDI file has switched on and not yet off, per
// channel and key, oldest first, each by its index in the stream the note
// went to. A note-off closes the oldest open note of its channel and key.
// Indexes are full ints, so streams of any length pair correctly.
#pragma once

#include <vector>

class CSmfOpenNotes
{
public:
    CSmfOpenNotes();

    int GetCount() const { return m_nCount; }
    // Registers a note as the newest open one of its channel and key.
    // May throw std::bad_alloc.
    void Open(int chan, int key, int index);
    // The oldest open note of the channel and key, taken off the table;
    // false when none is open.
    bool TakeOldest(int chan, int key, int* index);
    // Forgets every open note.
    void Clear();
    // The event at index left the stream: the open notes after it (of chan,
    // or of every channel for -1) move down one place.
    void RemovedAt(int index, int chan);

private:
    enum { Slots = 16 * 128, None = -1 };
    struct Node
    {
        int index; // the note's stream index
        int next;  // the next newer note of the slot, or None
        int chan;  // None while the node is free
    };
    struct Slot
    {
        int oldest;
        int newest;
    };

    Slot m_slots[Slots];
    std::vector<Node> m_nodes;
    int m_nFree; // first unused node, chained through next
    int m_nCount;
};
