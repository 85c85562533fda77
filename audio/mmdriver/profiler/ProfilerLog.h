// The profiler's log file: every line is formatted by the C library's
// printf rules, written at once and flushed, so that the log tells how far
// a run got even when a driver takes the machine down.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CProfilerLog
{
public:
  CProfilerLog() = default;
  ~CProfilerLog() { Close(); }

  // Creates the file anew; false when it cannot be created.
  bool Create(const char* path);
  void Close();
  void Print(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  CProfilerLog(const CProfilerLog&) = delete;
  CProfilerLog& operator=(const CProfilerLog&) = delete;

private:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
};
