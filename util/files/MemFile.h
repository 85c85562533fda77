// CMemFile: a CFile over a growable block of movable global memory
// (clipboard data, data kept in registry values, song images inside other
// files). The caller allocates the block with GlobalAlloc, locks it and
// attaches it by its locked address; Close hands the (possibly moved) block
// back.
#pragma once

#include "util/files/File.h"

class VLWUTIL_API CMemFile : public CFile
{
public:
    CMemFile(long growStep = 256);
    // Leaves the block alone: the caller owns it.
    ~CMemFile() override;

    // Attaches a locked global memory block of size bytes; position 0.
    BOOL Open(unsigned char* block, long size);
    // Hands back the current locked address and the block size and
    // detaches the block; position 0. The data written ends at the highest
    // position reached, which GetPosition gives before Close. A block that
    // grew is first fitted to the block size, so that the size handed back
    // is the size of the block.
    BOOL Close(unsigned char** pBlock, long* pSize);

    long GetPosition() const override;
    // From the end the position becomes the block size - offset. The result
    // is clamped to 0...block size.
    long Seek(long offset, CFile::SeekFrom from) override;
    // The smaller of count and the bytes left; -1 while detached or for a
    // negative count.
    long Read(void* buffer, long count) override;
    // Grows the block by the larger of the grow step and count when the
    // bytes do not fit; 0 with nothing written when it cannot grow. The
    // memory beneath grows by half its size at least, so that a large image
    // written in small pieces is copied a few times, not once a step.
    long Write(const void* buffer, long count) override;

    unsigned char* GetMemoryPtr() const { return m_pBlock; }
    long GetMemorySize() const { return m_lSize; }

private:
    CMemFile(const CMemFile&) = delete;
    CMemFile& operator=(const CMemFile&) = delete;

    // Makes the block newSize bytes, new bytes zeroed, reallocating the
    // memory beneath when it has less room.
    BOOL grow(long newSize);
    // Reallocates the memory beneath to capacity bytes (movable, zeroed,
    // locked again); 0 with the block kept when that fails.
    BOOL reallocate(long capacity);

    long m_lGrowStep;
    unsigned char* m_pBlock; // locked address, or null while detached
    long m_lSize;            // the block size the file shows
    long m_lPosition;
    long m_lCapacity;        // bytes of memory beneath: the block size or more
};
