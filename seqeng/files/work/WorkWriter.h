// CWorkWriter: writes a work file's records. Once a write comes short (or
// anything else failed) the result is no longer Ok and every further write
// does nothing, so the file holds what was written up to the first failure.
#pragma once

#include <cstdint>

#include "seqeng/model/song/Seq.h"
#include "util/files/File.h"

// Hands every call on to a file and notes a write that comes short, so that
// code which reports any failure alike (the audio archive, the effect state)
// still lets a full disk be told from a lack of memory.
class CWriteWatch : public CFile
{
public:
    explicit CWriteWatch(CFile& file) : m_file(file), m_bCameShort(false) {}
    long GetPosition() const override { return m_file.GetPosition(); }
    long Seek(long offset, SeekFrom from) override { return m_file.Seek(offset, from); }
    long Read(void* buffer, long count) override { return m_file.Read(buffer, count); }
    long Write(const void* buffer, long count) override
    {
        const long written = m_file.Write(buffer, count);
        if (written != count)
            m_bCameShort = true;
        return written;
    }
    bool CameShort() const { return m_bCameShort; }

private:
    CFile& m_file;
    bool m_bCameShort;
};

class CWorkWriter
{
public:
    CWorkWriter(CFile& file, CSeq::FileResult& result);

    // The file for code that writes into it directly.
    CFile& GetFile() { return m_watch; }
    // Whether a write of that code came short; then the result becomes
    // WriteError (and true is returned).
    bool FailOnShortWrite();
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
    CWriteWatch m_watch;
    CSeq::FileResult& m_result;
};
