/*
 * Turns numbers, strings and records into bytes, lowest byte first, and puts them into a file. All
 * of it passes through Write, which does nothing once the shared result has failed, so callers can
 * write a run of fields and check once. Records of unknown length get a placeholder that is
 * overwritten later, which needs a file that can seek. Code that writes through GetFile bypasses
 * Write, so FailOnShortWrite has to be called after it.
 */
#include "seqeng/files/work/WorkWriter.h"

#include <cstring>

#include "seqeng/files/work/WorkFileFormat.h"
#include "util/files/File.h"

CWorkWriter::CWorkWriter(CFile& file, CSeq::FileResult& result) : m_file(file), m_watch(file), m_result(result)
{
}

bool CWorkWriter::FailOnShortWrite()
{
    if (!m_watch.CameShort())
        return false;
    Fail(CSeq::WriteError);
    return true;
}

void CWorkWriter::Fail(CSeq::FileResult failure)
{
    if (m_result == CSeq::Ok)
        m_result = failure;
}

void CWorkWriter::Write(const void* bytes, long count)
{
    if (!IsOk() || count <= 0)
        return;
    if (m_file.Write(bytes, count) != count)
        Fail(CSeq::WriteError);
}

void CWorkWriter::U8(unsigned value)
{
    const uint8_t b = static_cast<uint8_t>(value);
    Write(&b, 1);
}

void CWorkWriter::U16(unsigned value)
{
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Write(b, 2);
}

void CWorkWriter::U32(uint32_t value)
{
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Write(b, 4);
}

void CWorkWriter::Zeros(int count)
{
    static const uint8_t zeros[32] = {};
    // Goes out in blocks of at most 32: 70 zeros are written as 32, 32 and 6.
    while (count > 0)
    {
        const int n = count < static_cast<int>(sizeof zeros) ? count : static_cast<int>(sizeof zeros);
        Write(zeros, n);
        count -= n;
    }
}

void CWorkWriter::ShortString(const char* text)
{
    // A null text is written as an empty one, just a length byte of 0.
    size_t length = text ? std::strlen(text) : 0;
    if (length > WorkFile::ShortStringMax)
        length = WorkFile::ShortStringMax;
    U8(static_cast<unsigned>(length));
    Write(text, static_cast<long>(length));
}

void CWorkWriter::Record(int id, long length)
{
    U8(static_cast<unsigned>(id));
    I32(static_cast<int32_t>(length));
}

long CWorkWriter::GetPosition()
{
    if (!IsOk())
        return -1;
    const long position = m_file.GetPosition();
    if (position < 0)
        Fail(CSeq::WriteError);
    return position;
}

long CWorkWriter::BeginRecord(int id)
{
    U8(static_cast<unsigned>(id));
    // Taken after the id byte, so it points at the length field itself.
    const long position = GetPosition();
    I32(0);
    return IsOk() ? position : -1;
}

void CWorkWriter::PatchRecordLength(long lengthPosition)
{
    const long end = GetPosition();
    if (!IsOk())
        return;
    // The 4 bytes of the length field do not count: with the field at 101 and the end at 111 the
    // length is 6.
    const int32_t length = static_cast<int32_t>(end - lengthPosition - 4);
    uint8_t bytes[4];
    std::memcpy(bytes, &length, 4);
    Overwrite(lengthPosition, bytes, 4);
}

void CWorkWriter::Overwrite(long position, const void* bytes, long count)
{
    // The end is noted before seeking back, so that later writes continue behind the record.
    const long end = GetPosition();
    if (!IsOk())
        return;
    if (m_file.Seek(position, CFile::FromStart) != position)
    {
        Fail(CSeq::WriteError);
        return;
    }
    Write(bytes, count);
    if (IsOk() && m_file.Seek(end, CFile::FromStart) != end)
        Fail(CSeq::WriteError);
}
