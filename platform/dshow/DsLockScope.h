// CDsLockScope: holds a critical section for one scope.
#pragma once

#include "platform/dshow/DsTypes.h"

class CDsLockScope
{
public:
  explicit CDsLockScope(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
  ~CDsLockScope() { LeaveCriticalSection(m_lock); }
  CDsLockScope(const CDsLockScope&) = delete;
  CDsLockScope& operator=(const CDsLockScope&) = delete;

private:
  CRITICAL_SECTION* m_lock;
};
