#include "src32/wnx/shell/memory/GlobalBlockFile.h"

#include <windows.h>

#include <cstring>

#include "util/files/MemFile.h"

namespace {

// Allocates and locks a global block of `size` bytes, lets `fill` prepare it
// (may be null) and runs `work` on a CMemFile over it with the file's
// position after the run; the block, which the file may have moved while it
// grew, is freed afterwards.
int WithMemFileOnGlobalBlock(long size, UINT flags, const std::function<void(unsigned char*)>& fill,
                             const std::function<int(CMemFile*, unsigned char**)>& work)
{
    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE | flags, static_cast<SIZE_T>(size));
    if (!handle)
        return 0;
    auto* block = static_cast<unsigned char*>(::GlobalLock(handle));
    if (!block)
    {
        ::GlobalFree(handle);
        return 0;
    }
    if (fill)
        fill(block);
    CMemFile file(256);
    file.Open(block, size);
    const int result = work(&file, &block);
    handle = ::GlobalHandle(block);
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    return result;
}

} // namespace

int WriteThroughGlobalBlock(long initialSize, const std::function<int(CMemFile*)>& write,
                            const std::function<int(unsigned char*, long)>& use)
{
    return WithMemFileOnGlobalBlock(initialSize, GMEM_ZEROINIT, nullptr, [&](CMemFile* file, unsigned char** block) {
        const int written = write(file);
        const long length = file->GetPosition();
        long size = 0;
        file->Close(block, &size);
        return written && length > 0 ? use(*block, length) : 0;
    });
}

int ReadThroughGlobalBlock(const unsigned char* data, long length, const std::function<int(CMemFile*)>& read)
{
    if (!data || length <= 0)
        return 0;
    return WithMemFileOnGlobalBlock(
        length, 0, [&](unsigned char* block) { std::memcpy(block, data, static_cast<size_t>(length)); },
        [&](CMemFile* file, unsigned char** block) {
            const int result = read(file);
            long size = 0;
            file->Close(block, &size);
            return result;
        });
}
