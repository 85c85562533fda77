/*
 * Serves small reads from a block of the file held in memory: the block's first byte lies at
 * m_lBufStart, and the reader's position is that plus m_nBufPos. Read and the inline readers call
 * fill once the block is used up, and the number readers build on them. Seek and Skip change only
 * these fields, so the file's own position can differ from the reader's until fill or SyncFile
 * sets it.
 */
#include "seqeng/files/smf/SmfByteReader.h"

#include <cstring>

#include "util/files/File.h"
#include "seqeng/files/FileBytesLeft.h"

CSmfByteReader::CSmfByteReader(CFile& file)
    : m_file(file), m_lEnd(0), m_lBufStart(0), m_nBufPos(0), m_nBufFill(0)
{
    const long position = file.GetPosition();
    m_lBufStart = position < 0 ? 0 : position;
    m_lEnd = position < 0 ? 0 : position + FileBytesLeft(file);
}

bool CSmfByteReader::fill()
{
    // Taken before the resets below, since it is computed from the same fields.
    const long position = GetPosition();
    m_lBufStart = position;
    m_nBufPos = 0;
    m_nBufFill = 0;
    const long left = m_lEnd - position;
    if (left <= 0 || m_file.Seek(position, CFile::FromStart) != position)
        return false;
    const long want = left < static_cast<long>(BufferSize) ? left : static_cast<long>(BufferSize);
    const long got = m_file.Read(m_abBuffer, want);
    if (got <= 0)
        return false;
    m_nBufFill = static_cast<int>(got);
    return true;
}

bool CSmfByteReader::Seek(long position)
{
    if (position < 0 || position > m_lEnd)
        return false;
    // The place just after the block still counts as inside: with 50 bytes held from 100, 150
    // keeps the block and the next read fills, while 151 drops it.
    if (position >= m_lBufStart && position <= m_lBufStart + m_nBufFill)
    {
        m_nBufPos = static_cast<int>(position - m_lBufStart);
        return true;
    }
    m_lBufStart = position;
    m_nBufPos = 0;
    m_nBufFill = 0;
    return true;
}

bool CSmfByteReader::Skip(unsigned long count)
{
    // Compared unsigned before the cast to long, so a length like 0xFFFFFFFF is refused instead of
    // becoming a step backwards.
    if (count > static_cast<unsigned long>(BytesLeft()))
        return false;
    return Seek(GetPosition() + static_cast<long>(count));
}

bool CSmfByteReader::Read(void* buffer, unsigned long count)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (count > 0)
    {
        if (m_nBufPos == m_nBufFill && !fill())
            return false;
        unsigned long n = static_cast<unsigned long>(m_nBufFill - m_nBufPos);
        if (n > count)
            n = count;
        std::memcpy(out, m_abBuffer + m_nBufPos, n);
        m_nBufPos += static_cast<int>(n);
        out += n;
        count -= n;
    }
    return true;
}

bool CSmfByteReader::ReadBE16(unsigned* value)
{
    uint8_t b[2];
    if (!Read(b, 2))
        return false;
    *value = (static_cast<unsigned>(b[0]) << 8) | b[1];
    return true;
}

bool CSmfByteReader::ReadBE32(uint32_t* value)
{
    uint8_t b[4];
    if (!Read(b, 4))
        return false;
    *value = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
             (static_cast<uint32_t>(b[2]) << 8) | b[3];
    return true;
}

bool CSmfByteReader::ReadLE32(uint32_t* value)
{
    uint8_t b[4];
    if (!Read(b, 4))
        return false;
    *value = (static_cast<uint32_t>(b[3]) << 24) | (static_cast<uint32_t>(b[2]) << 16) |
             (static_cast<uint32_t>(b[1]) << 8) | b[0];
    return true;
}

bool CSmfByteReader::readLongVarLen(uint32_t* value)
{
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i)
    {
        uint8_t b;
        if (!ReadByte(&b))
            return false;
        // Seven bits a byte, highest first: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
        result = (result << 7) | (b & 0x7F);
        if (!(b & 0x80))
        {
            *value = result;
            return true;
        }
    }
    // A quantity of more than four bytes is no Standard MIDI File number.
    return false;
}

void CSmfByteReader::SyncFile()
{
    m_file.Seek(GetPosition(), CFile::FromStart);
}
