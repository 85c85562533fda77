// CVirtualPages: block-aligned memory for disk transfers that bypass the
// system cache. A block is the memory page size times the "DiskBlockFactor"
// setting; the buffer holds a whole number of blocks and starts on a page.
#pragma once

#include "audio/engine/AudApi.h"

class VLWAUD_API CVirtualPages
{
public:
    // Commits blocks x CalcPageSize() bytes; GetBufPtr() is null when that
    // fails.
    explicit CVirtualPages(int blocks);
    ~CVirtualPages();

    // The block size in bytes: the system page size times the block factor
    // of the settings (a factor at or below 0 counts as 1).
    static long CalcPageSize();

    char* GetBufPtr() const { return m_pBuf; }
    long GetBufSize() const { return m_lBufSize; }
    long GetPageSize() const { return m_lPageSize; }

    CVirtualPages(const CVirtualPages&) = delete;
    CVirtualPages& operator=(const CVirtualPages&) = delete;

private:
    char* m_pBuf;
    long m_lBufSize;
    long m_lPageSize;
};
