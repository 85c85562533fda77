#include "audio/engine/wave/VirtualPages.h"

#include "audio/engine/wave/WaveFileSettings.h"

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

long CVirtualPages::CalcPageSize()
{
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    int factor = WaveSettingDiskBlockFactor();
    if (factor <= 0)
        factor = 1;
    // A factor so large that a block no longer fits a long is as unusable as
    // one of 0: fall back to a single page.
    const long long size = static_cast<long long>(info.dwPageSize) * factor;
    return size > 0x10000000LL ? static_cast<long>(info.dwPageSize) : static_cast<long>(size);
}

CVirtualPages::CVirtualPages(int blocks)
    : m_pBuf(nullptr), m_lBufSize(0), m_lPageSize(CalcPageSize())
{
    if (blocks <= 0 || blocks > 0x10000000L / m_lPageSize)
        return;
    const long size = blocks * m_lPageSize;
    m_pBuf = static_cast<char*>(::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (m_pBuf)
        m_lBufSize = size;
}

CVirtualPages::~CVirtualPages()
{
    if (m_pBuf)
        ::VirtualFree(m_pBuf, 0, MEM_RELEASE);
}
