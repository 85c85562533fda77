/*
 * Splits text at line feeds and passes the pieces to writeBytes, which holds the failure flag.
 */
#include "seqeng/model/instruments/TextFileWriter.h"

#include <cstdio>

#include "util/files/File.h"

BOOL CTextFileWriter::Write(const char* text)
{
    const char* run = text ? text : "";
    for (const char* p = run;; ++p)
    {
        if (*p != '\n' && *p != '\0')
            continue;
        // For "a\nb" this sends "a", then the line end, then "b"; empty pieces are skipped.
        if (p > run && !writeBytes(run, static_cast<long>(p - run)))
            return 0;
        if (*p == '\0')
            break;
        if (!writeBytes("\r\n", 2))
            return 0;
        run = p + 1;
    }
    return !m_bFailed;
}

BOOL CTextFileWriter::WriteInt(int value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    return Write(text);
}

BOOL CTextFileWriter::WriteChar(char c)
{
    const char text[2] = {c, '\0'};
    return Write(text);
}

BOOL CTextFileWriter::writeBytes(const char* bytes, long count)
{
    if (m_bFailed)
        return 0;
    // A short write counts as a failure too.
    if (m_file.Write(bytes, count) != count)
        m_bFailed = 1;
    return !m_bFailed;
}
