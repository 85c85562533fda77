// CWorkReader: reads a work file through its records. A record's reader may
// read on past the record's stated end (a length that understates the fields
// written); the record then ends at its stated end all the same. Every read
// is checked against the end of the file, so a damaged length or count can
// neither run past the data nor make a huge block: a read that would cross
// the file's end reads nothing, gives zeros and makes the result ReadError.
//
// The result is the load's; the first failure stays, later ones do not
// replace it.
//
// Records are small and many, so the reader takes the file in blocks and
// serves its reads from the block; the file's own position runs ahead of
// the reader's. GetFile puts it back for code that reads the file directly,
// and so does the end of the reader, for whatever reads the file next.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "seqeng/model/song/Seq.h"

class CFile;
class CString;

class CWorkReader
{
public:
    CWorkReader(CFile& file, CSeq::FileResult& result);
    ~CWorkReader();

    // Notes the position and where the file ends; false (ReadError) when the
    // file cannot tell. Call once before reading.
    bool Begin();

    // The file at the reader's position (call Resync after reading it).
    CFile& GetFile();
    bool IsOk() const { return m_result == CSeq::Ok; }
    CSeq::FileResult GetResult() const { return m_result; }
    void Fail(CSeq::FileResult failure);

    // Record framing ---------------------------------------------------------

    // Reads a record's length and notes its end. A length that is negative or
    // runs past the end of the file gives ReadError.
    bool BeginRecord();
    // Moves to the record's stated end when its reader stopped elsewhere,
    // before it or past it (a seek that fails gives ReadError).
    void EndRecord();
    // The bytes left up to the record's stated end (outside a record, up to
    // the end of the file): what a reader takes as "the rest of the record".
    long BytesLeft() const { return m_lLimit > m_lPosition ? m_lLimit - m_lPosition : 0; }
    // The bytes left in the file, which reads may use.
    long FileBytesLeft() const { return m_lFileEnd > m_lPosition ? m_lFileEnd - m_lPosition : 0; }
    // Whether count items of at least size bytes each can still be there
    // (in the file: a record's fields may run past its stated end).
    bool CanHold(uint32_t count, long size) const { return count <= static_cast<uint32_t>(FileBytesLeft() / size); }
    long GetPosition() const { return m_lPosition; }
    long GetRecordEnd() const { return m_lLimit; }

    // Reading ------------------------------------------------------------------

    // count bytes, or zeros and ReadError when the file ends first. Reads
    // from the block are inline: a song's events are read a few bytes at a
    // time.
    bool Read(void* buffer, long count)
    {
        if (count > 0 && count <= m_lBlockStart + m_lBlockCount - m_lPosition)
        {
            std::memcpy(buffer, m_pBlock.get() + (m_lPosition - m_lBlockStart), static_cast<size_t>(count));
            m_lPosition += count;
            return true;
        }
        return readFromFile(buffer, count);
    }
    bool Skip(long count);
    uint8_t U8();
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A length byte and that many bytes of text (at most 255).
    bool ShortString(CString& text);
    // A text of length bytes (the length already read); length beyond the
    // record gives ReadError and an empty text, memory short OutOfMemory.
    bool Text(uint32_t length, CString& text);

    // Takes the file's position after code that read the file directly (the
    // audio archive, the effect state, a bank's data).
    void Resync();

private:
    CWorkReader(const CWorkReader&) = delete;
    CWorkReader& operator=(const CWorkReader&) = delete;

    // Read beyond the block: the file's next block, or the file directly.
    bool readFromFile(void* buffer, long count);
    // Moves the reader to position, within the block when it is there.
    bool moveTo(long position);
    // Forgets the block: the file and the reader are both at position.
    void dropBlock(long position);
    // The file back at the reader's position, the block forgotten.
    bool putFileBack();

    CFile& m_file;
    CSeq::FileResult& m_result;
    long m_lPosition;
    long m_lFileEnd;
    long m_lLimit;
    // The block read ahead: the bytes from m_lBlockStart; the file stands at
    // its end. Without a block (no memory for it) every read goes to the file.
    std::unique_ptr<uint8_t[]> m_pBlock;
    long m_lBlockSize;
    long m_lBlockStart;
    long m_lBlockCount;
};
