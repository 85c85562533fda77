/*
 * Serves little-endian reads from a block of the file kept in memory. Three things must agree
 * throughout: the reader's position, the range the block covers, and the file's own position,
 * which stands at the block's end. Begin sets them up, the readers of numbers and text advance
 * through Read, and BeginRecord and EndRecord move the limit around each record. Code that reads
 * the file directly must sit between GetFile and Resync. Failures go into the caller's result, so
 * a run of reads can be checked once at its end.
 */
#include "seqeng/files/work/WorkReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "util/files/File.h"
#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

namespace
{
const long kBlockSize = 32 * 1024;
}

// The block is allocated without throwing. When that fails its size is 0, which sends each
// non-empty read down the direct path of readFromFile.
CWorkReader::CWorkReader(CFile& file, CSeq::FileResult& result)
    : m_file(file), m_result(result), m_lPosition(0), m_lFileEnd(0), m_lLimit(0),
      m_pBlock(new (std::nothrow) uint8_t[kBlockSize]), m_lBlockSize(m_pBlock ? kBlockSize : 0), m_lBlockStart(0),
      m_lBlockCount(0)
{
}

CWorkReader::~CWorkReader()
{
    putFileBack();
}

bool CWorkReader::Begin()
{
    m_lPosition = m_file.GetPosition();
    // Seeking to the end measures the file; the second seek restores the starting position, so
    // Begin consumes nothing.
    const long end = m_lPosition >= 0 ? m_file.Seek(0, CFile::FromEnd) : -1;
    if (end < 0 || m_file.Seek(m_lPosition, CFile::FromStart) != m_lPosition)
    {
        Fail(CSeq::ReadError);
        return false;
    }
    m_lFileEnd = end;
    m_lLimit = end;
    dropBlock(m_lPosition);
    return true;
}

CFile& CWorkReader::GetFile()
{
    if (!putFileBack())
        Fail(CSeq::ReadError);
    return m_file;
}

void CWorkReader::dropBlock(long position)
{
    m_lBlockStart = position;
    m_lBlockCount = 0;
}

bool CWorkReader::putFileBack()
{
    // With no block, or with the block used up, the file already stands at the reader's position
    // and needs no seek. Otherwise it is ahead: with a block of 32768 bytes from 1000 and the
    // reader at 1010, the file stands at 33768 and must go back to 1010.
    if (m_lBlockCount == 0 || m_lPosition == m_lBlockStart + m_lBlockCount)
    {
        dropBlock(m_lPosition);
        return true;
    }
    const bool back = m_file.Seek(m_lPosition, CFile::FromStart) == m_lPosition;
    dropBlock(m_lPosition);
    return back;
}

bool CWorkReader::moveTo(long position)
{
    // The block's end counts as inside: the file stands there, so the next read simply fetches the
    // following block.
    if (position >= m_lBlockStart && position <= m_lBlockStart + m_lBlockCount)
    {
        m_lPosition = position;
        return true;
    }
    if (m_file.Seek(position, CFile::FromStart) != position)
        return false;
    m_lPosition = position;
    dropBlock(position);
    return true;
}

void CWorkReader::Fail(CSeq::FileResult failure)
{
    if (m_result == CSeq::Ok)
        m_result = failure;
}

bool CWorkReader::BeginRecord()
{
    m_lLimit = m_lFileEnd;
    const int32_t length = I32();
    if (!IsOk())
        return false;
    // Comparing with the bytes left, rather than adding the length to the position first, keeps a
    // huge length from overflowing.
    if (length < 0 || length > m_lFileEnd - m_lPosition)
    {
        Fail(CSeq::ReadError);
        return false;
    }
    m_lLimit = m_lPosition + length;
    return true;
}

void CWorkReader::EndRecord()
{
    // The limit returns to the file's end before the move, so this holds even when the seek fails.
    const long end = m_lLimit;
    m_lLimit = m_lFileEnd;
    if (m_lPosition == end)
        return;
    if (!moveTo(end))
    {
        Fail(CSeq::ReadError);
        Resync();
    }
}

bool CWorkReader::readFromFile(void* buffer, long count)
{
    if (count <= 0)
        return true;
    if (count > FileBytesLeft())
    {
        std::memset(buffer, 0, static_cast<size_t>(count));
        Fail(CSeq::ReadError);
        return false;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    long done = 0;
    while (done < count)
    {
        // A read may straddle blocks: with 2 bytes left and 4 wanted, this round copies 2, the
        // next fetches a block and the one after copies the other 2.
        const long inBlock = m_lBlockStart + m_lBlockCount - m_lPosition;
        if (inBlock > 0)
        {
            const long take = std::min(inBlock, count - done);
            std::memcpy(out + done, m_pBlock.get() + (m_lPosition - m_lBlockStart), static_cast<size_t>(take));
            m_lPosition += take;
            done += take;
            continue;
        }
        // The block is used up and the file stands at the reader's position.
        long got;
        if (count - done >= m_lBlockSize)
        {
            // Too large for a block: straight into the caller's buffer.
            got = m_file.Read(out + done, count - done);
            if (got > 0)
            {
                m_lPosition += got;
                done += got;
            }
            dropBlock(m_lPosition);
        }
        else
        {
            // Only fills the block; the copying happens on the loop's next round.
            got = m_file.Read(m_pBlock.get(), std::min(m_lBlockSize, FileBytesLeft()));
            m_lBlockStart = m_lPosition;
            m_lBlockCount = got > 0 ? got : 0;
        }
        if (got <= 0)
            break;
    }
    if (done == count)
        return true;
    // Bytes that did arrive stay in the buffer and the position stays past them; only the
    // remainder is zeroed.
    std::memset(out + done, 0, static_cast<size_t>(count - done));
    Fail(CSeq::ReadError);
    return false;
}

bool CWorkReader::Skip(long count)
{
    if (count <= 0)
        return true;
    if (count > FileBytesLeft())
    {
        Fail(CSeq::ReadError);
        return false;
    }
    if (!moveTo(m_lPosition + count))
    {
        Fail(CSeq::ReadError);
        Resync();
        return false;
    }
    return true;
}

uint8_t CWorkReader::U8()
{
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

uint16_t CWorkReader::U16()
{
    uint8_t b[2];
    Read(b, 2);
    // Low byte first whatever the machine: 0x34, 0x12 gives 0x1234. A failed read has zeroed the
    // bytes, so the value is then 0.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t CWorkReader::U32()
{
    uint8_t b[4];
    Read(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

bool CWorkReader::ShortString(CString& text)
{
    const uint8_t length = U8();
    // Room for the longest text, 255 bytes, and its terminator.
    char buffer[256];
    if (!IsOk() || !Read(buffer, length))
        return false;
    buffer[length] = '\0';
    text = buffer;
    return true;
}

bool CWorkReader::Text(uint32_t length, CString& text)
{
    text = "";
    if (!IsOk())
        return false;
    if (length == 0)
        return true;
    // Checked before allocating, so a damaged length cannot ask for more memory than the file has
    // bytes.
    if (!CanHold(length, 1))
    {
        Fail(CSeq::ReadError);
        return false;
    }
    char* buffer = static_cast<char*>(UtilAlloc(length + 1));
    if (!buffer)
    {
        Fail(CSeq::OutOfMemory);
        return false;
    }
    const bool ok = Read(buffer, static_cast<long>(length));
    buffer[length] = '\0';
    if (ok)
    {
        text = buffer;
        // A text that comes out empty although the buffer is not means that the string found no
        // memory.
        if (buffer[0] && text.IsEmpty())
            Fail(CSeq::OutOfMemory);
    }
    UtilFree(buffer);
    return ok && IsOk();
}

void CWorkReader::Resync()
{
    const long position = m_file.GetPosition();
    if (position < 0)
    {
        Fail(CSeq::ReadError);
        return;
    }
    m_lPosition = position;
    dropBlock(position);
}
