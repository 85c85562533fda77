// CWorkWriter: writes a work file's records. Once a write comes short (or
// anything else failed) the result is no longer Ok and every further write
// does nothing, so the file holds what was written up to the first failure.
#pragma once

#include <cstdint>

#include "seqeng/model/song/Seq.h"

class CFile;

class CWorkWriter
{
public:
    CWorkWriter(CFile& file, CSeq::FileResult& result);

    CFile& GetFile() const { return m_file; }
    bool IsOk() const { return m_result == CSeq::Ok; }
    CSeq::FileResult& Result() { return m_result; }
    // The first failure stays.
    void Fail(CSeq::FileResult failure);

    void Write(const void* bytes, long count);
    void U8(unsigned value);
    void I8(int value) { U8(static_cast<unsigned>(value) & 0xFF); }
    void U16(unsigned value);
    void I16(int value) { U16(static_cast<unsigned>(value) & 0xFFFF); }
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Zeros(int count);
    // A length byte and the text's first 255 bytes at most.
    void ShortString(const char* text);

    // A record whose payload length is known: the id and the length.
    void Record(int id, long length);
    // A record whose length follows from what is written after it: the id
    // and a placeholder; the position of the length field, or -1.
    long BeginRecord(int id);
    // Fills the placeholder at lengthPosition with the bytes written since.
    void PatchRecordLength(long lengthPosition);
    // Writes count bytes over what was written at position and returns to
    // the end.
    void Overwrite(long position, const void* bytes, long count);
    // The file's position; -1 (WriteError) when it cannot tell.
    long GetPosition();

private:
    CWorkWriter(const CWorkWriter&) = delete;
    CWorkWriter& operator=(const CWorkWriter&) = delete;

    CFile& m_file;
    CSeq::FileResult& m_result;
};
