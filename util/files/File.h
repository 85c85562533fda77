// CFile: the byte-stream interface through which song files and in-memory
// images are read and written, so the same code serves a disk file, a
// buffered disk file and a block of global memory.
#pragma once

#include "util/UtilApi.h"

class VLWUTIL_API CFile
{
public:
    // The platform's FILE_BEGIN, FILE_CURRENT and FILE_END. Based on int,
    // so that another value reaches Seek, which refuses it.
    enum SeekFrom : int
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2
    };

    // Based on int, so that a caller's value outside the two modes is a
    // value the open functions can see and refuse.
    enum OpenMode : int
    {
        // An existing file, for reading; others may read it too.
        OpenRead = 0,
        // Created (an existing file is replaced) for reading and writing,
        // not shared.
        OpenCreate = 1
    };

    virtual ~CFile() = 0;

    // The position from the start, or -1.
    virtual long GetPosition() const = 0;
    // Moves and gives the new position from the start, or -1.
    virtual long Seek(long offset, SeekFrom from) = 0;
    // The number of bytes moved, or -1 for an error of the system. Callers
    // treat any result other than count as failure.
    virtual long Read(void* buffer, long count) = 0;
    virtual long Write(const void* buffer, long count) = 0;
};
