// Reads a text file line by line the way text mode reads it: a carriage
// return before a line feed is dropped. Lines are read whole, however long,
// so a long name is never cut into a second, bogus line.
#pragma once

#include "util/UtilApi.h"

class CFile;

class CTextLineReader
{
public:
    explicit CTextLineReader(CFile& file);
    ~CTextLineReader();

    // 1 with the next line (without its line feed) in GetLine; 0 at the end
    // of the file, on a read error or when memory for the line runs out
    // (HasFailed tells the last two apart from the end).
    BOOL ReadLine();
    // The line read last, valid until the next ReadLine; the caller may cut
    // it shorter in place. Never null.
    char* GetLine() { return m_pLine ? m_pLine : m_szEmpty; }
    BOOL HasFailed() const { return m_bFailed; }
    // Back to the first line.
    BOOL Rewind();

private:
    CTextLineReader(const CTextLineReader&) = delete;
    CTextLineReader& operator=(const CTextLineReader&) = delete;

    BOOL fill();
    BOOL append(char c);

    CFile& m_file;
    char m_chunk[4096];
    char m_szEmpty[1];
    int m_nChunkPos;
    int m_nChunkFill;
    BOOL m_bEnd;
    BOOL m_bFailed;
    char* m_pLine;
    int m_nLineLength;
    int m_nLineCapacity;
};
