// CSmfNoteOffHeap: the note-offs still to be written in one track chunk, as
// a min-heap on their end times, so the earliest is at hand at once. It holds
// any number of sounding notes (a fixed store would have to drop note-offs
// and leave notes hanging in the file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CSmfNoteOffHeap
{
public:
    struct NoteOff
    {
        uint32_t endTime;
        uint8_t key;
        uint8_t status; // the 0x9n byte written for the note-on
    };

    CSmfNoteOffHeap() : m_slots(1) {}

    bool IsEmpty() const { return m_slots.size() <= 1; }
    int GetCount() const { return static_cast<int>(m_slots.size()) - 1; }
    const NoteOff& Earliest() const { return m_slots[1]; }
    // May throw std::bad_alloc.
    void Push(const NoteOff& noteOff);
    void RemoveEarliest();

private:
    // Slot 0 is unused: the children of slot i are 2i and 2i + 1.
    std::vector<NoteOff> m_slots;
};
