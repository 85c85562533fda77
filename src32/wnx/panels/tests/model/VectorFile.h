// A file in memory for the record tests and the fuzz targets: reads and
// writes a byte vector, and can be told to stop writing after a number of
// bytes, as a full disk would.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "util/files/File.h"

class CVectorFile : public CFile
{
public:
    CVectorFile() = default;
    explicit CVectorFile(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    long GetPosition() const override { return position; }
    long Seek(long offset, SeekFrom from) override
    {
        long target = offset;
        if (from == FromCurrent)
            target = position + offset;
        else if (from == FromEnd)
            target = static_cast<long>(data.size()) + offset;
        if (target < 0)
            return -1;
        position = target;
        return position;
    }
    long Read(void* buffer, long count) override
    {
        if (count <= 0 || position >= static_cast<long>(data.size()))
            return 0;
        const long n = count < static_cast<long>(data.size()) - position ? count : static_cast<long>(data.size()) - position;
        std::memcpy(buffer, data.data() + position, static_cast<size_t>(n));
        position += n;
        return n;
    }
    long Write(const void* buffer, long count) override
    {
        if (count <= 0)
            return 0;
        long n = count;
        if (writeLimit >= 0)
        {
            const long room = writeLimit - written;
            n = room <= 0 ? 0 : (count < room ? count : room);
        }
        if (n == 0)
            return 0;
        if (position + n > static_cast<long>(data.size()))
            data.resize(static_cast<size_t>(position + n));
        std::memcpy(data.data() + position, buffer, static_cast<size_t>(n));
        position += n;
        written += n;
        return n;
    }

    std::vector<uint8_t> data;
    long position = 0;
    // The most bytes Write takes in all (-1: no limit).
    long writeLimit = -1;
    long written = 0;
};
