// Writes a text file the way text mode writes it: each line feed goes out as
// a carriage return and a line feed. The first failed write is kept, and
// nothing is written after it.
#pragma once

#include "util/UtilApi.h"

class CFile;

class CTextFileWriter
{
public:
    explicit CTextFileWriter(CFile& file) : m_file(file), m_bFailed(0) {}

    // Any length; 0 once a write has failed.
    BOOL Write(const char* text);
    BOOL WriteInt(int value);
    BOOL WriteChar(char c);
    BOOL HasFailed() const { return m_bFailed; }

private:
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;

    BOOL writeBytes(const char* bytes, long count);

    CFile& m_file;
    BOOL m_bFailed;
};
