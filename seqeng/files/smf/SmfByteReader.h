// CSmfByteReader: reads a MIDI or RMID file through one buffer, with every
// read, skip and seek checked against the end of the file. Lengths read from
// the file are compared with BytesLeft before anything is allocated, so a
// damaged or hostile file ends in a short read, never past its data.
#pragma once

#include <cstdint>

class CFile;

class CSmfByteReader
{
public:
    // Starts at the file's current position; the end is the file's size.
    explicit CSmfByteReader(CFile& file);

    long GetPosition() const { return m_lBufStart + m_nBufPos; }
    long GetEnd() const { return m_lEnd; }
    long BytesLeft() const { return m_lEnd - GetPosition(); }
    // false (position unchanged) for a place outside the file.
    bool Seek(long position);
    bool Skip(unsigned long count);

    bool ReadByte(uint8_t* value)
    {
        if (m_nBufPos == m_nBufFill && !fill())
            return false;
        *value = m_abBuffer[m_nBufPos++];
        return true;
    }
    // false after a short read (the bytes that were there are consumed).
    bool Read(void* buffer, unsigned long count);
    bool ReadBE16(unsigned* value);
    bool ReadBE32(uint32_t* value);
    bool ReadLE32(uint32_t* value);
    // A variable-length quantity of at most four bytes; false for a fifth.
    // Most are one byte (the times between events), read inline.
    bool ReadVarLen(uint32_t* value)
    {
        if (m_nBufPos < m_nBufFill && m_abBuffer[m_nBufPos] < 0x80)
        {
            *value = m_abBuffer[m_nBufPos++];
            return true;
        }
        return readLongVarLen(value);
    }
    // A four-character id.
    bool ReadId(char id[4]) { return Read(id, 4); }

    // Moves the file to the reader's position (for the caller that goes on
    // with the file itself).
    void SyncFile();

    CSmfByteReader(const CSmfByteReader&) = delete;
    CSmfByteReader& operator=(const CSmfByteReader&) = delete;

private:
    enum { BufferSize = 32768 };

    // Reads the next block at the position; false at the end or on failure.
    bool fill();
    // ReadVarLen byte by byte.
    bool readLongVarLen(uint32_t* value);

    CFile& m_file;
    long m_lEnd;
    long m_lBufStart; // file position of the buffer's first byte
    int m_nBufPos;
    int m_nBufFill;
    uint8_t m_abBuffer[BufferSize];
};
