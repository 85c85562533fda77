// A CFile over a byte vector for the tests: exactly as long as what was
// written or given, so readers meet the end where the test puts it. Writes
// may be limited to make a full disk: nothing goes beyond writeLimit bytes,
// while bytes already there may be written over.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "util/files/File.h"

class ByteFile : public CFile
{
public:
    ByteFile() = default;
    explicit ByteFile(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    long GetPosition() const override { return position; }
    long Seek(long offset, SeekFrom from) override
    {
        long base = from == FromStart ? 0 : from == FromCurrent ? position : static_cast<long>(data.size());
        long target = base + offset;
        if (target < 0)
            return -1;
        position = target;
        return position;
    }
    long Read(void* buffer, long count) override
    {
        if (count < 0)
            return -1;
        long left = std::max(0L, static_cast<long>(data.size()) - position);
        long n = std::min(count, left);
        if (n > 0)
            std::memcpy(buffer, data.data() + position, n);
        position += n;
        return n;
    }
    long Write(const void* buffer, long count) override
    {
        if (count < 0)
            return -1;
        long n = std::min(count, writeLimit - position);
        if (n < 0)
            n = 0;
        if (static_cast<size_t>(position + n) > data.size())
            data.resize(position + n);
        if (n > 0)
            std::memcpy(data.data() + position, buffer, n);
        position += n;
        return n;
    }

    // Appends little-endian values for building images in tests.
    void PutInt(int32_t v) { Write(&v, 4); }
    void PutBytes(const void* p, long n) { Write(p, n); }

    std::vector<uint8_t> data;
    long position = 0;
    long writeLimit = 0x7FFFFFFF;
};
