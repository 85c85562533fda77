#include "src32/wnx/shell/memory/GlobalBlockFile.h"

#include <windows.h>

#include <cstring>

#include "util/files/MemFile.h"

int WriteThroughGlobalBlock(long initialSize, const std::function<int(CMemFile*)>& write,
                            const std::function<int(unsigned char*, long)>& use)
{
    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, initialSize);
    if (!handle)
        return 0;
    auto* block = static_cast<unsigned char*>(::GlobalLock(handle));
    if (!block)
    {
        ::GlobalFree(handle);
        return 0;
    }
    CMemFile file(256);
    file.Open(block, initialSize);
    const int written = write(&file);
    const long length = file.GetPosition();
    long size = 0;
    file.Close(&block, &size);
    // The file may have moved the block while it grew.
    handle = ::GlobalHandle(block);
    const int result = written && length > 0 ? use(block, length) : 0;
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    return result;
}

int ReadThroughGlobalBlock(const unsigned char* data, long length, const std::function<int(CMemFile*)>& read)
{
    if (!data || length <= 0)
        return 0;
    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length));
    if (!handle)
        return 0;
    auto* block = static_cast<unsigned char*>(::GlobalLock(handle));
    if (!block)
    {
        ::GlobalFree(handle);
        return 0;
    }
    std::memcpy(block, data, static_cast<size_t>(length));
    CMemFile file(256);
    file.Open(block, length);
    const int result = read(&file);
    long size = 0;
    file.Close(&block, &size);
    handle = ::GlobalHandle(block);
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    return result;
}
