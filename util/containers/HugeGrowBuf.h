// Growable block of equal-sized elements: the storage under the pointer
// array, set and dictionary. The capacity always equals the length rounded up
// to the grow step, so the block follows the length in both directions and
// is freed when the length drops to 0.
#pragma once

#include "util/UtilApi.h"

class VLWUTIL_API CHugeGrowBuf
{
public:
    // The initial count only reserves capacity (rounded up to the grow step);
    // the first length change recomputes the capacity from the length alone.
    CHugeGrowBuf(int elementSize, int growStep, int initialCount);
    ~CHugeGrowBuf();

    CHugeGrowBuf(const CHugeGrowBuf&) = delete;
    CHugeGrowBuf& operator=(const CHugeGrowBuf&) = delete;

    // Opens a gap of count elements at index (0 <= index <= length); the gap's
    // bytes are not set. 0 and nothing changed on a bad range or short memory.
    BOOL InsertAt(int index, int count);
    // Closes count elements from index (index < length, index + count <= length).
    BOOL RemoveAt(int index, int count);
    // Empties the buffer and frees its block.
    void RemoveAll();

    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    unsigned long GetSize() const { return SizeOf(m_nLength); }
    unsigned long SizeOf(int n) const { return static_cast<unsigned long>(n) * static_cast<unsigned long>(m_nElementSize); }
    // Address of an element; unchecked, also valid for index = length as the
    // end address.
    unsigned char* PtrTo(int index) const { return m_pBlock + index * m_nElementSize; }

protected:
    // Sets the length, reallocating to the rounded capacity whenever that
    // changes. 0 and nothing changed when the allocation fails.
    BOOL resize(int length);

private:
    unsigned char* m_pBlock;
    int m_nElementSize;
    int m_nLength;
    int m_nCapacity;
    int m_nGrowStep;
};
