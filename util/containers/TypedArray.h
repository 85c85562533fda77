// Typed array over CPtrArray: casts only, so growth, ordering and results are
// those of CPtrArray. T is a pointer, integer or enum type.
#pragma once

#include "util/containers/PtrArray.h"
#include "util/containers/TypedCast.h"

template <class T>
class CArray : public CPtrArray
{
    typedef ContainerCast<T> Cast;

public:
    // A reference to a stored element (see ContainerSlot).
    typedef typename ContainerSlot<T>::Ref SlotRef;

    explicit CArray(int growStep = 16, int initialCount = 0) : CPtrArray(growStep, initialCount) {}

    T GetAt(int index) const { return Cast::FromPtr(CPtrArray::GetAt(index)); }
    SlotRef ElementAt(int index) { return ContainerSlot<T>::From(CPtrArray::ElementAt(index)); }
    T operator[](int index) const { return GetAt(index); }
    SlotRef operator[](int index) { return ElementAt(index); }

    BOOL InsertAt(int index, T element) { return CPtrArray::InsertAt(index, Cast::ToPtr(element)); }
    BOOL Find(T element, int* pIndex) const { return CPtrArray::Find(Cast::ToPtr(element), pIndex); }
    BOOL Remove(T element) { return CPtrArray::Remove(Cast::ToPtr(element)); }
};
