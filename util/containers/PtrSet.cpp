/*
 * Keeps a pointer array sorted through one lower-bound search, indexFor: the index it gives is
 * either where the value stands or where it has to be inserted.
 */
#include "util/containers/PtrSet.h"

#include <cstdint>
#include "util/containers/OrderedSearch.h"

CPtrSet::CPtrSet(int growStep, int initialCount)
    : m_array(growStep, initialCount)
{
}

CPtrSet::~CPtrSet()
{
}

int CPtrSet::indexFor(void* p) const
{
    return OrderedLowerBound(GetCount(), reinterpret_cast<intptr_t>(p),
        [this](int i) { return reinterpret_cast<intptr_t>(m_array.GetAt(i)); });
}

BOOL CPtrSet::addElt(void* p, int failIfPresent)
{
    const int index = indexFor(p);
    // The range test is needed because GetAt gives null past the end, where a null p would wrongly
    // seem present.
    if (index < GetCount() && m_array.GetAt(index) == p)
        return failIfPresent ? 0 : 1;
    return m_array.InsertAt(index, p);
}

BOOL CPtrSet::Contains(void* p) const
{
    return IndexOf(p) >= 0;
}

int CPtrSet::IndexOf(void* p) const
{
    const int index = indexFor(p);
    return index < GetCount() && m_array.GetAt(index) == p ? index : -1;
}

BOOL CPtrSet::Remove(void* p)
{
    const int index = IndexOf(p);
    return index >= 0 && m_array.RemoveAt(index);
}
