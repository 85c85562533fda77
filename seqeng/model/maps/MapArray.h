// The entries of a map in an array sized exactly to their count, on the map
// class's private heap (CMapHeap). The entries are moved as bytes: a marker
// moves its name pointer along with it, and tempos and meters are plain
// values.
#pragma once

#include <cstring>

#include "seqeng/model/maps/MapHeap.h"

// Resizes the array to count entries; false (nothing changed) when it
// cannot grow. New entries hold stale bytes.
template <class T> bool MapArrayResize(CMapHeap& heap, T*& items, int& count, int newCount)
{
    void* block = heap.Resize(items, sizeof(T) * static_cast<size_t>(newCount));
    if (!block && newCount > 0)
        return false;
    items = static_cast<T*>(block);
    count = newCount;
    return true;
}

// Grows the array by one and moves the entries from at up by one, so that
// the slot at (holding stale bytes) takes the new entry; false (nothing
// changed) when the array cannot grow.
template <class T> bool MapArrayOpenSlot(CMapHeap& heap, T*& items, int& count, int at)
{
    if (!MapArrayResize(heap, items, count, count + 1))
        return false;
    std::memmove(static_cast<void*>(items + at + 1), items + at, sizeof(T) * static_cast<size_t>(count - 1 - at));
    return true;
}

// Moves the entries after at down over it and shrinks the array by one.
// Shrinking keeps the block when the heap cannot move it; the count drops
// all the same.
template <class T> void MapArrayCloseSlot(CMapHeap& heap, T*& items, int& count, int at)
{
    std::memmove(static_cast<void*>(items + at), items + at + 1, sizeof(T) * static_cast<size_t>(count - 1 - at));
    if (!MapArrayResize(heap, items, count, count - 1))
        --count;
}
