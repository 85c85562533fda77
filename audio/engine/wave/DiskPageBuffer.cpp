/*
 * Creates one shared page buffer on first request and keeps it until it is freed.
 */
#include "audio/engine/wave/DiskPageBuffer.h"

#include <new>

#include "audio/engine/entry/AudLock.h"

namespace {

const int DiskPageBlocks = 4;

CVirtualPages* g_pDiskPages = nullptr;

} // namespace

CVirtualPages* AudGetDiskPages()
{
    CAudIOLock lock;
    if (!g_pDiskPages) {
        g_pDiskPages = new (std::nothrow) CVirtualPages(DiskPageBlocks);
        // An object without its memory is dropped, so the next call tries again.
        if (g_pDiskPages && !g_pDiskPages->GetBufPtr()) {
            delete g_pDiskPages;
            g_pDiskPages = nullptr;
        }
    }
    return g_pDiskPages;
}

int AudCreateDiskPages()
{
    return AudGetDiskPages() != nullptr;
}

void AudFreeDiskPages()
{
    CAudIOLock lock;
    delete g_pDiskPages;
    // Cleared so that a later AudGetDiskPages builds a new buffer.
    g_pDiskPages = nullptr;
}
