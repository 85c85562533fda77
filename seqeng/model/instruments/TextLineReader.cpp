/*
 * Builds lines character by character from a fixed chunk that fill reloads, in a buffer that
 * append enlarges. The buffer is reused from line to line and freed with the reader. End and
 * failure are remembered separately: the end stops further reads, and a failure blocks ReadLine
 * until Rewind succeeds.
 */
#include "seqeng/model/instruments/TextLineReader.h"

#include "util/files/File.h"
#include "util/memory/UtilHeap.h"

CTextLineReader::CTextLineReader(CFile& file)
    : m_file(file),
      m_szEmpty(),
      m_nChunkPos(0),
      m_nChunkFill(0),
      m_bEnd(0),
      m_bFailed(0),
      m_pLine(nullptr),
      m_nLineLength(0),
      m_nLineCapacity(0)
{
}

CTextLineReader::~CTextLineReader()
{
    UtilFree(m_pLine);
}

BOOL CTextLineReader::ReadLine()
{
    if (m_bFailed)
        return 0;
    m_nLineLength = 0;
    // Forces the buffer to exist, so the terminator can be written even when the file has no more
    // characters.
    if (!append('\0'))
        return 0;
    m_nLineLength = 0;
    bool any = false;
    for (;;)
    {
        if (m_nChunkPos == m_nChunkFill && !fill())
            break;
        const char c = m_chunk[m_nChunkPos++];
        any = true;
        if (c == '\n')
        {
            // The line buffer is checked, not the chunk, so the pair is recognised even when a
            // chunk boundary splits it.
            if (m_nLineLength > 0 && m_pLine[m_nLineLength - 1] == '\r')
                --m_nLineLength;
            break;
        }
        if (!append(c))
            return 0;
    }
    if (m_bFailed)
        return 0;
    m_pLine[m_nLineLength] = '\0';
    // A last line without a line feed still counts; only a call that got no character reports the
    // end.
    return any ? 1 : 0;
}

BOOL CTextLineReader::Rewind()
{
    if (m_file.Seek(0, CFile::FromStart) != 0)
    {
        m_bFailed = 1;
        return 0;
    }
    // The chunk holds data from the old file position and must be dropped after the seek.
    m_nChunkPos = 0;
    m_nChunkFill = 0;
    m_bEnd = 0;
    m_bFailed = 0;
    return 1;
}

BOOL CTextLineReader::fill()
{
    if (m_bEnd)
        return 0;
    const long got = m_file.Read(m_chunk, sizeof m_chunk);
    if (got <= 0)
    {
        m_bEnd = 1;
        if (got < 0)
            m_bFailed = 1;
        return 0;
    }
    m_nChunkPos = 0;
    m_nChunkFill = static_cast<int>(got);
    return 1;
}

BOOL CTextLineReader::append(char c)
{
    // One byte is always kept free for the terminator.
    if (m_nLineLength + 1 >= m_nLineCapacity)
    {
        // 256 bytes hold 255 characters; the 256th doubles the buffer to 512.
        const int capacity = m_nLineCapacity ? m_nLineCapacity * 2 : 256;
        if (capacity <= m_nLineCapacity)
        {
            m_bFailed = 1;
            return 0;
        }
        char* grown = static_cast<char*>(UtilReAlloc(m_pLine, static_cast<size_t>(capacity)));
        if (!grown)
        {
            m_bFailed = 1;
            return 0;
        }
        m_pLine = grown;
        m_nLineCapacity = capacity;
    }
    m_pLine[m_nLineLength++] = c;
    return 1;
}
