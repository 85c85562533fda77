#include "seqeng/files/work/WorkReader.h"

#include <cstring>

#include "util/files/File.h"
#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

CWorkReader::CWorkReader(CFile& file, CSeq::FileResult& result)
    : m_file(file), m_result(result), m_lPosition(0), m_lFileEnd(0), m_lLimit(0)
{
}

bool CWorkReader::Begin()
{
    m_lPosition = m_file.GetPosition();
    const long end = m_lPosition >= 0 ? m_file.Seek(0, CFile::FromEnd) : -1;
    if (end < 0 || m_file.Seek(m_lPosition, CFile::FromStart) != m_lPosition)
    {
        Fail(CSeq::ReadError);
        return false;
    }
    m_lFileEnd = end;
    m_lLimit = end;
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
    const long end = m_lLimit;
    m_lLimit = m_lFileEnd;
    if (m_lPosition == end)
        return;
    if (m_file.Seek(end, CFile::FromStart) != end)
    {
        Fail(CSeq::ReadError);
        Resync();
        return;
    }
    m_lPosition = end;
}

bool CWorkReader::Read(void* buffer, long count)
{
    if (count <= 0)
        return true;
    if (count > FileBytesLeft())
    {
        std::memset(buffer, 0, static_cast<size_t>(count));
        Fail(CSeq::ReadError);
        return false;
    }
    const long got = m_file.Read(buffer, count);
    if (got > 0)
        m_lPosition += got;
    if (got == count)
        return true;
    std::memset(static_cast<char*>(buffer) + (got > 0 ? got : 0), 0, static_cast<size_t>(count - (got > 0 ? got : 0)));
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
    if (m_file.Seek(m_lPosition + count, CFile::FromStart) != m_lPosition + count)
    {
        Fail(CSeq::ReadError);
        Resync();
        return false;
    }
    m_lPosition += count;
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
        Fail(CSeq::ReadError);
    else
        m_lPosition = position;
}
