// Holds a critical section for the lifetime of the object.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSectionLock
{
public:
  explicit CSectionLock(CRITICAL_SECTION* section) : m_section(section)
  {
    EnterCriticalSection(m_section);
  }
  ~CSectionLock() { LeaveCriticalSection(m_section); }
  CSectionLock(const CSectionLock&) = delete;
  CSectionLock& operator=(const CSectionLock&) = delete;

private:
  CRITICAL_SECTION* m_section;
};
