// The test program's operator new and operator delete allocate through the
// utility library's heap (malloc and free, as the runtime's own do), so
// that a test can have one allocation fail with UtilFailAllocationAfter:
// operator new then throws std::bad_alloc, as it does when memory runs out.
// The array and nothrow forms and the sized delete call these.
#include <cstddef>
#include <new>

#include "util/memory/UtilHeap.h"

void* operator new(std::size_t bytes)
{
    void* block = UtilAlloc(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

// The compiler sees UtilFree given what operator new returned where it
// inlines a delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    UtilFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    UtilFree(block);
}
#pragma GCC diagnostic pop
