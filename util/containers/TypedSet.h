// Typed sorted set over CPtrSet: casts only, so elements stay in ascending
// order of their signed pointer-size value. T is a pointer, integer or enum
// type.
#pragma once

#include "util/containers/PtrSet.h"
#include "util/containers/TypedCast.h"

template <class T>
class CSet : public CPtrSet
{
    typedef ContainerCast<T> Cast;

public:
    // A reference to a stored element (see ContainerSlot).
    typedef typename ContainerSlot<T>::Ref SlotRef;

    explicit CSet(int growStep = 16, int initialCount = 0) : CPtrSet(growStep, initialCount) {}

    T GetAt(int index) const { return Cast::FromPtr(CPtrSet::GetAt(index)); }
    // Writing through the reference must keep the order.
    SlotRef ElementAt(int index) { return ContainerSlot<T>::From(CPtrSet::ElementAt(index)); }
    T operator[](int index) const { return GetAt(index); }
    SlotRef operator[](int index) { return ElementAt(index); }

    BOOL Add(T element) { return CPtrSet::Add(Cast::ToPtr(element)); }
    BOOL Include(T element) { return CPtrSet::Include(Cast::ToPtr(element)); }
    BOOL Contains(T element) const { return CPtrSet::Contains(Cast::ToPtr(element)); }
    int IndexOf(T element) const { return CPtrSet::IndexOf(Cast::ToPtr(element)); }
    BOOL Remove(T element) { return CPtrSet::Remove(Cast::ToPtr(element)); }
};
