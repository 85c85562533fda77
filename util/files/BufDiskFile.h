// CBufDiskFile: a disk file read or written through one buffer, which turns
// the many small reads and writes of the song-file code into platform calls
// of the buffer size. Requests larger than the buffer bypass it.
#pragma once

#include "util/files/DiskFile.h"

class VLWUTIL_API CBufDiskFile : public CDiskFile
{
public:
    // Closed, idle, no buffer; the buffer is allocated by Open.
    CBufDiskFile(long bufferSize = 8192);
    // Frees the buffer and forgets the handle without writing pending bytes
    // or closing the file: owners call Close first.
    ~CBufDiskFile() override;

    // Allocates the buffer, 1024 bytes smaller at a time while that fails.
    BOOL Open(const char* path, CFile::OpenMode mode) override;
    // Writes pending bytes, closes the file and frees the buffer; 1 only
    // when both the write and the close succeeded.
    BOOL Close() override;

    // Pending bytes count as written; unread buffered bytes as not read.
    long GetPosition() const override;
    long Seek(long offset, CFile::SeekFrom from) override;
    long Read(void* buffer, long count) override;
    // 0 when pending bytes could not be written out before these.
    long Write(const void* buffer, long count) override;

private:
    enum State
    {
        Reading = 0,
        Writing = 1,
        Idle = 2
    };

    CBufDiskFile(const CBufDiskFile&) = delete;
    CBufDiskFile& operator=(const CBufDiskFile&) = delete;

    // Writes the pending bytes; 0 (nothing reset) when not all were written.
    BOOL flushWriteBuffer();
    // Gives unread bytes back by moving the file pointer to the logical
    // position.
    BOOL emptyReadBuffer();
    // Leaves the current state with an empty buffer.
    BOOL settleBuffer();

    void* m_hFile;          // INVALID_HANDLE_VALUE while closed
    int m_nState;           // State
    unsigned char* m_pBuffer; // null while closed
    long m_lBufferSize;     // bytes; the size last allocated
    int m_nBufferPos;       // consumed (reading) or pending (writing) bytes
    int m_nBufferFill;      // bytes read into the buffer
};
