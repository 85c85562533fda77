// Reading a panel record through a count of the bytes it still holds, so
// that no length or count taken from the file can make the reader go past
// its record or allocate more than is there.
#pragma once

#include <cstdint>

class CFile;

class PanelInput
{
public:
    PanelInput(CFile& file, long left) : m_file(file), m_left(left < 0 ? 0 : left) {}

    // Reads exactly count bytes; false (and nothing counted) when they are
    // more than the record holds or the file gives fewer.
    bool Read(void* buffer, long count);
    bool Read32(int32_t* value);
    long Left() const { return m_left; }
    // Narrows the bytes left (a nested record's own length); false when
    // the record claims more than its container holds.
    bool Narrow(long count);
    void Consumed(long count) { m_left -= count < m_left ? count : m_left; }
    CFile& File() { return m_file; }

private:
    CFile& m_file;
    long m_left;
};

inline int32_t GetLe32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

inline void PutLe32(uint8_t* p, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
