/*
 * Finds keys by bisection over pairs held in one grow buffer. indexFor gives the position where a
 * key belongs, indexOf accepts it only on an exact match, and the calls that take a key build on
 * one or the other.
 */
#include "util/containers/PtrToPtrDict.h"

#include <cstdint>
#include "util/containers/OrderedSearch.h"

CPtrToPtrDict::CPtrToPtrDict(int growStep, int initialCount)
    : m_buf(sizeof(Pair), growStep, initialCount)
{
}

CPtrToPtrDict::~CPtrToPtrDict()
{
}

int CPtrToPtrDict::indexFor(void* key) const
{
    return OrderedLowerBound(GetCount(), reinterpret_cast<intptr_t>(key),
        [this](int i) { return reinterpret_cast<intptr_t>(ourPtrTo(i)->key); });
}

int CPtrToPtrDict::indexOf(void* key) const
{
    const int index = indexFor(key);
    // ourPtrTo is unchecked, so the range test comes first. With keys 10 and 20, seeking 15 gives
    // index 1, where 20 differs, hence -1; seeking 30 gives 2, where no pair exists.
    return index < GetCount() && ourPtrTo(index)->key == key ? index : -1;
}

BOOL CPtrToPtrDict::Lookup(void* key, void** pValue) const
{
    const int index = indexOf(key);
    if (index < 0)
        return 0;
    if (pValue)
        *pValue = ourPtrTo(index)->value;
    return 1;
}

BOOL CPtrToPtrDict::Add(void* key, void* value)
{
    const int index = indexFor(key);
    if (index < GetCount() && ourPtrTo(index)->key == key)
        return 0;
    if (!m_buf.InsertAt(index, 1))
        return 0;
    // Fetched after the insertion, which may have reallocated the block.
    Pair* pair = ourPtrTo(index);
    pair->key = key;
    pair->value = value;
    return 1;
}

BOOL CPtrToPtrDict::Set(void* key, void* value)
{
    const int index = indexOf(key);
    if (index < 0)
        return 0;
    ourPtrTo(index)->value = value;
    return 1;
}

BOOL CPtrToPtrDict::Remove(void* key)
{
    const int index = indexOf(key);
    return index >= 0 && m_buf.RemoveAt(index, 1);
}

void CPtrToPtrDict::GetAt(int index, void** pKey, void** pValue) const
{
    // Unlike a failed Lookup, a bad index overwrites the outputs with null.
    const Pair* pair = isIndex(index) ? ourPtrTo(index) : nullptr;
    if (pKey)
        *pKey = pair ? pair->key : nullptr;
    if (pValue)
        *pValue = pair ? pair->value : nullptr;
}
