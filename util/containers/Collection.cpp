/*
 * Sends the containers' own memory through the library's heap and starts the shared spare slot as
 * null.
 */
#include "util/containers/Collection.h"

#include "util/memory/UtilHeap.h"

void* CCollection::m_pSpareSlot = nullptr;

// Derived destructors call this one, so it needs a body although it is pure virtual.
CCollection::~CCollection()
{
}

void* CCollection::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CCollection::operator delete(void* block) noexcept
{
    UtilFree(block);
}
