// Typed sorted dictionary over CPtrToPtrDict: casts only, so pairs stay in
// ascending order of the key's signed pointer-size value and index order is
// key order. K and V are pointer, integer or enum types.
#pragma once

#include "util/containers/PtrToPtrDict.h"
#include "util/containers/TypedCast.h"

template <class K, class V>
class CDict : public CPtrToPtrDict
{
    typedef ContainerCast<K> KeyCast;
    typedef ContainerCast<V> ValueCast;

public:
    // A reference to a stored element (see ContainerSlot).
    typedef typename ContainerSlot<V>::Ref SlotRef;

    explicit CDict(int growStep = 16, int initialCount = 0) : CPtrToPtrDict(growStep, initialCount) {}

    BOOL Add(K key, V value) { return CPtrToPtrDict::Add(KeyCast::ToPtr(key), ValueCast::ToPtr(value)); }
    BOOL Set(K key, V value) { return CPtrToPtrDict::Set(KeyCast::ToPtr(key), ValueCast::ToPtr(value)); }
    // pValue may be null to test presence only; untouched when absent.
    BOOL Lookup(K key, V* pValue) const
    {
        void* value;
        if (!CPtrToPtrDict::Lookup(KeyCast::ToPtr(key), &value))
            return 0;
        if (pValue)
            *pValue = ValueCast::FromPtr(value);
        return 1;
    }
    BOOL Remove(K key) { return CPtrToPtrDict::Remove(KeyCast::ToPtr(key)); }

    // By index in key order.
    V GetAt(int index) const { return ValueCast::FromPtr(CPtrToPtrDict::GetAt(index)); }
    SlotRef ElementAt(int index) { return ContainerSlot<V>::From(CPtrToPtrDict::ElementAt(index)); }
    V operator[](int index) const { return GetAt(index); }
    SlotRef operator[](int index) { return ElementAt(index); }
    // Either out-pointer may be null.
    void GetAt(int index, K* pKey, V* pValue) const
    {
        void* key;
        void* value;
        CPtrToPtrDict::GetAt(index, &key, &value);
        if (pKey)
            *pKey = KeyCast::FromPtr(key);
        if (pValue)
            *pValue = ValueCast::FromPtr(value);
    }
};
