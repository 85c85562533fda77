// Global blocks, virtual pages, private heaps and the page size.
#include "CompatInternal.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <unistd.h>

namespace {

// A global block: this header, then the caller's bytes. The handle is the
// header's address, the locked pointer the address of the bytes.
struct alignas(16) GlobalHeader
{
    SIZE_T size;
    UINT flags;
    UINT locks;
};
static_assert(sizeof(GlobalHeader) == 16, "the caller's bytes stay 16-byte aligned");

// The live global blocks, so that a handle or pointer that is not one is
// refused instead of read. The addresses are kept complemented: they do not
// count as references, so leak checking still reports a block nobody frees.
std::mutex g_globalLock;
std::set<uintptr_t>& LiveGlobals()
{
    static std::set<uintptr_t>* live = new std::set<uintptr_t>;
    return *live;
}

uintptr_t Hidden(const void* header)
{
    return ~reinterpret_cast<uintptr_t>(header);
}

GlobalHeader* LiveHeader(const void* handle)
{
    std::lock_guard<std::mutex> hold(g_globalLock);
    if (!handle || !LiveGlobals().count(Hidden(handle))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<GlobalHeader*>(const_cast<void*>(handle));
}

// A private heap's block: its size, then the caller's bytes.
struct alignas(16) HeapHeader
{
    SIZE_T size;
};
static_assert(sizeof(HeapHeader) == 16, "the caller's bytes stay 16-byte aligned");

class CHeapObject : public compat::CKernelObject
{
};

HeapHeader* HeaderOf(LPCVOID block)
{
    return reinterpret_cast<HeapHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(HeapHeader));
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    void* block = (flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(GlobalHeader) + bytes)
                                          : std::malloc(sizeof(GlobalHeader) + bytes);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    GlobalHeader* header = static_cast<GlobalHeader*>(block);
    header->size = bytes;
    header->flags = flags;
    header->locks = 0;
    std::lock_guard<std::mutex> hold(g_globalLock);
    LiveGlobals().insert(Hidden(header));
    return header;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags)
{
    GlobalHeader* header = LiveHeader(block);
    if (!header)
        return nullptr;
    // A locked block moves only when the caller allows it.
    if (header->locks && !(flags & GMEM_MOVEABLE) && bytes > header->size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const SIZE_T old = header->size;
    std::lock_guard<std::mutex> hold(g_globalLock);
    GlobalHeader* moved = static_cast<GlobalHeader*>(std::realloc(header, sizeof(GlobalHeader) + bytes));
    if (!moved) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    LiveGlobals().erase(Hidden(header));
    LiveGlobals().insert(Hidden(moved));
    moved->size = bytes;
    if ((flags & GMEM_ZEROINIT) && bytes > old)
        std::memset(reinterpret_cast<char*>(moved + 1) + old, 0, bytes - old);
    return moved;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (!block)
        return nullptr;
    GlobalHeader* header = LiveHeader(block);
    if (!header)
        return block;
    std::lock_guard<std::mutex> hold(g_globalLock);
    LiveGlobals().erase(Hidden(header));
    std::free(header);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL block)
{
    GlobalHeader* header = LiveHeader(block);
    if (!header)
        return nullptr;
    ++header->locks;
    return header + 1;
}

BOOL GlobalUnlock(HGLOBAL block)
{
    GlobalHeader* header = LiveHeader(block);
    if (!header)
        return FALSE;
    if (header->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --header->locks;
    SetLastError(NO_ERROR);
    return header->locks > 0;
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    if (!address)
        return nullptr;
    const char* bytes = static_cast<const char*>(address);
    return LiveHeader(bytes - sizeof(GlobalHeader));
}

SIZE_T GlobalSize(HGLOBAL block)
{
    GlobalHeader* header = LiveHeader(block);
    return header ? header->size : 0;
}

LPVOID VirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD)
{
    // Only fresh reservations with their pages committed are made here.
    if (address || !(type & MEM_COMMIT) || bytes == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* block = nullptr;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (posix_memalign(&block, page, bytes) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Committed pages read as zero.
    std::memset(block, 0, bytes);
    return block;
}

BOOL VirtualFree(LPVOID address, SIZE_T bytes, DWORD type)
{
    if (!address || type != MEM_RELEASE || bytes != 0)
        return compat::Fail(ERROR_INVALID_PARAMETER);
    std::free(address);
    return TRUE;
}

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T)
{
    return new CHeapObject;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    if (!compat::ObjectOf<CHeapObject>(heap))
        return nullptr;
    HeapHeader* header = static_cast<HeapHeader*>((flags & HEAP_ZERO_MEMORY)
                                                      ? std::calloc(1, sizeof(HeapHeader) + bytes)
                                                      : std::malloc(sizeof(HeapHeader) + bytes));
    if (!header)
        return nullptr;
    header->size = bytes;
    return header + 1;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes)
{
    if (!compat::ObjectOf<CHeapObject>(heap) || !block)
        return nullptr;
    const SIZE_T old = HeaderOf(block)->size;
    // A block asked for at its own size stays where it is, as the platform's
    // heap keeps it (callers count on its address).
    if (bytes == old)
        return block;
    HeapHeader* header = static_cast<HeapHeader*>(std::realloc(HeaderOf(block), sizeof(HeapHeader) + bytes));
    if (!header)
        return nullptr;
    header->size = bytes;
    if ((flags & HEAP_ZERO_MEMORY) && bytes > old)
        std::memset(reinterpret_cast<char*>(header + 1) + old, 0, bytes - old);
    return header + 1;
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID block)
{
    if (!compat::ObjectOf<CHeapObject>(heap))
        return FALSE;
    if (block)
        std::free(HeaderOf(block));
    return TRUE;
}

SIZE_T HeapSize(HANDLE heap, DWORD, LPCVOID block)
{
    if (!compat::ObjectOf<CHeapObject>(heap) || !block)
        return static_cast<SIZE_T>(-1);
    return HeaderOf(block)->size;
}

void GetSystemInfo(LPSYSTEM_INFO info)
{
    std::memset(info, 0, sizeof *info);
    info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    info->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
    info->dwActiveProcessorMask = processors >= 32 ? ~0ul : (1ul << info->dwNumberOfProcessors) - 1;
    info->dwProcessorType = 586;
    info->dwAllocationGranularity = 65536;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFEFFFF);
    info->wProcessorLevel = 6;
}
