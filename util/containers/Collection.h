// Abstract root of the untyped containers (pointer array, set, dictionary and
// list). It holds no data; its one virtual operation is the destructor, so any
// container can be deleted through a CCollection pointer.
#pragma once

#include <cstddef>
#include "util/UtilApi.h"

class VLWUTIL_API CCollection
{
public:
    CCollection() {}
    // Copying a collection copies nothing: containers are not copied by value.
    CCollection(const CCollection&) {}
    CCollection& operator=(const CCollection&) { return *this; }
    virtual ~CCollection() = 0;

    // Containers live on the library's heap, so one module may create a
    // container that another deletes. Null (no exception) when memory is short.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

protected:
    // The slot that reference accessors hand out for an index outside the
    // container, so that a bad index never reaches real storage. Shared by
    // every container of the process; whatever is written there stays there.
    static void* m_pSpareSlot;
};
