// The order in which cooking visits the playing streams: each stream that a
// buffer walks, keyed by the tick of its next event, the earliest first and,
// at one tick, in list order. A binary heap, so cooking costs a few steps
// for each event it writes instead of a visit to every stream at every tick
// that has an event. The playing list keeps one, so cooking allocates
// nothing once the heap has grown to the list's size.
#pragma once

#include <cstddef>
#include <vector>

class CPlayMerge
{
public:
    struct Cursor
    {
        long tick;            // the next event's tick with the track's offset
        int index;            // the stream's place in the playing list
        unsigned long device; // the core handle of its port's device (0: audio)
    };

    void Clear() { m_heap.clear(); }
    // Room for count cursors; false when memory is short. Push never
    // allocates within that room.
    bool Reserve(int count);
    bool IsEmpty() const { return m_heap.empty(); }
    // The cursor with the earliest tick, the lowest index among equal ticks.
    const Cursor& Top() const { return m_heap.front(); }
    void Push(const Cursor& cursor);
    void Pop();
    // The top cursor's stream moves on to a later tick.
    void MoveTopTo(long tick);

private:
    static bool Before(const Cursor& a, const Cursor& b)
    {
        return a.tick < b.tick || (a.tick == b.tick && a.index < b.index);
    }
    void SiftDown(size_t at);

    std::vector<Cursor> m_heap;
};
