// Growable block of fixed-size elements, polymorphic so that element types
// with their own bookkeeping can override the length change. The capacity is
// a multiple of the grow step; the block only grows unless the shrink flag is
// set, in which case it follows the length both ways. Every element the
// buffer adds reads as zero.
#pragma once

#include <cstddef>
#include "util/UtilApi.h"

class VLWUTIL_API CGrowBuf
{
public:
    // Allocates nothing. A grow step below 1 is taken as 1.
    CGrowBuf(int elementSize, int growStep, int shrink);
    virtual ~CGrowBuf();

    // Copies src's elements from..to-1 over this buffer's elements from
    // dstIndex on, lengthening this buffer when the copy runs past its end.
    // src may be this buffer and the ranges may overlap. 0 and nothing changed
    // for a range outside src, a negative dstIndex or a src of another
    // element size.
    virtual BOOL Copy(int dstIndex, const CGrowBuf* src, int from, int to);
    // Sets the length, zero-filling added elements. 0 and nothing changed
    // for a negative length or when memory runs out.
    virtual BOOL SetLength(int length);
    // Makes room for count zeroed elements at index (0 <= index <= length);
    // 0 and nothing changed for any other index or a negative count.
    virtual BOOL Insert(int index, int count);

    // Makes this buffer an element-for-element copy of src, taking over its
    // element size and shrink flag (the grow step stays this buffer's own).
    BOOL Copy(const CGrowBuf& src);
    // Removes count elements at index (index + count <= length).
    BOOL Delete(int index, int count);
    BOOL Flush() { return SetLength(0); }

    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    int GetCapacity() const { return m_nCapacity; }
    int GetElementSize() const { return m_nElementSize; }
    // Address of the first element (null while nothing is allocated).
    void* GetData() const { return m_pBlock; }
    // Address of an element, meant for 0 <= index < length; index = length
    // gives the end address, anything else null.
    void* GetElement(int index) const
    {
        return static_cast<unsigned>(index) <= static_cast<unsigned>(m_nLength) ? PtrTo(index) : nullptr;
    }

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    CGrowBuf(const CGrowBuf&) = delete;
    CGrowBuf& operator=(const CGrowBuf&) = delete;

protected:
    unsigned char* PtrTo(int index) const { return m_pBlock + index * m_nElementSize; }
    int SizeOf(int n) const { return n * m_nElementSize; }

private:
    // Reallocates the block to capacity elements (0 frees it).
    BOOL reallocate(int capacity);

    unsigned char* m_pBlock;
    int m_nLength;
    int m_nCapacity;
    int m_nElementSize;
    int m_nGrowStep;
    int m_bShrink;
};
