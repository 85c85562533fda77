/*
 * Turns each element operation into a gap or a closure in one grow buffer of pointer-sized slots,
 * which does the range checks and sets the capacity.
 */
#include "util/containers/PtrArray.h"

CPtrArray::CPtrArray(int growStep, int initialCount)
    : m_buf(sizeof(void*), growStep, initialCount)
{
}

CPtrArray::~CPtrArray()
{
}

BOOL CPtrArray::InsertAt(int index, void* p)
{
    if (index == -1)
        index = GetCount();
    if (!m_buf.InsertAt(index, 1))
        return 0;
    // The new gap's bytes are unset until this write. The slot address is taken after the
    // insertion because that may have reallocated the block.
    slot(index) = p;
    return 1;
}

BOOL CPtrArray::RemoveAt(int index, int count)
{
    return m_buf.RemoveAt(index, count);
}

BOOL CPtrArray::Find(void* p, int* pIndex) const
{
    const int count = GetCount();
    int i = pIndex ? *pIndex : 0;
    if (i >= 0) {
        for (; i < count; ++i) {
            if (slot(i) == p) {
                if (pIndex)
                    *pIndex = i;
                return 1;
            }
        }
    }
    if (pIndex)
        *pIndex = count;
    return 0;
}

BOOL CPtrArray::Remove(void* p)
{
    int index = 0;
    return Find(p, &index) && RemoveAt(index);
}

void CPtrArray::RemoveAll()
{
    m_buf.RemoveAll();
}
