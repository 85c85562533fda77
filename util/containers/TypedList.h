// Typed linked list over CPtrList: casts only, so its nodes come from the
// shared pool and walking by index uses the list's cursor. T is a pointer,
// integer or enum type.
#pragma once

#include "util/containers/PtrList.h"
#include "util/containers/TypedCast.h"

template <class T>
class CList : public CPtrList
{
    typedef ContainerCast<T> Cast;

public:
    // A reference to a stored element (see ContainerSlot).
    typedef typename ContainerSlot<T>::Ref SlotRef;

    CList() {}

    T GetAt(int index) const { return Cast::FromPtr(CPtrList::GetAt(index)); }
    SlotRef ElementAt(int index) { return ContainerSlot<T>::From(CPtrList::ElementAt(index)); }
    T operator[](int index) const { return GetAt(index); }
    SlotRef operator[](int index) { return ElementAt(index); }

    BOOL InsertAt(int index, T element) { return CPtrList::InsertAt(index, Cast::ToPtr(element)); }
    BOOL Find(T element, int* pIndex) { return CPtrList::Find(Cast::ToPtr(element), pIndex); }
    BOOL Remove(T element) { return CPtrList::Remove(Cast::ToPtr(element)); }
};
