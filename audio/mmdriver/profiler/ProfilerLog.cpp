/*
 * Holds one Win32 handle whose invalid value means closed, so Print and Close may be called before
 * Create or after it has failed.
 */
#include "audio/mmdriver/profiler/ProfilerLog.h"

#include <cstdarg>
#include <cstdio>

bool CProfilerLog::Create(const char* path)
{
  Close();
  m_hFile = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return m_hFile != INVALID_HANDLE_VALUE;
}

void CProfilerLog::Close()
{
  if (m_hFile != INVALID_HANDLE_VALUE)
    CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

void CProfilerLog::Print(const char* format, ...)
{
  if (m_hFile == INVALID_HANDLE_VALUE)
    return;
  char line[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < 0)
    return;
  // vsnprintf returns the length of the whole text: 2000 characters give 2000 though the buffer
  // holds 1023 and the terminator, so 1023 are written.
  if (length >= static_cast<int>(sizeof line))
    length = sizeof line - 1;
  DWORD written = 0;
  WriteFile(m_hFile, line, static_cast<DWORD>(length), &written, nullptr);
  FlushFileBuffers(m_hFile);
}
