#include "seqeng/files/smf/SmfNoteOffs.h"

void CSmfNoteOffHeap::Push(const NoteOff& noteOff)
{
    m_slots.push_back(noteOff);
    size_t i = m_slots.size() - 1;
    // Up past every parent whose end is not earlier.
    while (i > 1 && m_slots[i / 2].endTime >= noteOff.endTime)
    {
        m_slots[i] = m_slots[i / 2];
        i /= 2;
    }
    m_slots[i] = noteOff;
}

void CSmfNoteOffHeap::RemoveEarliest()
{
    if (IsEmpty())
        return;
    const NoteOff last = m_slots.back();
    m_slots.pop_back();
    const size_t count = m_slots.size() - 1;
    if (count == 0)
        return;
    size_t i = 1;
    // Down towards the earlier child (the left one on a tie) while it ends
    // before the moved entry.
    for (;;)
    {
        size_t child = 2 * i;
        if (child > count)
            break;
        if (child + 1 <= count && m_slots[child + 1].endTime < m_slots[child].endTime)
            ++child;
        if (!(m_slots[child].endTime < last.endTime))
            break;
        m_slots[i] = m_slots[child];
        i = child;
    }
    m_slots[i] = last;
}
