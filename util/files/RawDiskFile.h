// CRawDiskFile: a disk file without buffering; every call goes to the
// operating system.
#pragma once

#include "util/files/DiskFile.h"

class VLWUTIL_API CRawDiskFile : public CDiskFile
{
public:
    CRawDiskFile();
    // Forgets the handle without closing it: owners call Close first.
    ~CRawDiskFile() override;

    BOOL Open(const char* path, CFile::OpenMode mode) override;
    // 0 when not open, else the platform's result of closing.
    BOOL Close() override;

    long GetPosition() const override;
    long Seek(long offset, CFile::SeekFrom from) override;
    // count 0 gives 0 without a call; a negative count or a closed file -1.
    // A short read at the end of the file is not an error.
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override;

private:
    CRawDiskFile(const CRawDiskFile&) = delete;
    CRawDiskFile& operator=(const CRawDiskFile&) = delete;

    void* m_hFile; // INVALID_HANDLE_VALUE while closed
};
