// The audio I/O lock. It is made on first use, so static constructors of
// other files of the library may already take it, and deleted at unload.
#include "audio/engine/entry/AudLock.h"

namespace {

class CIOLockSection
{
public:
  CIOLockSection() { InitializeCriticalSection(&m_section); }
  ~CIOLockSection() { DeleteCriticalSection(&m_section); }
  CRITICAL_SECTION* Get() { return &m_section; }

private:
  CRITICAL_SECTION m_section;
};

CRITICAL_SECTION* IOLock()
{
  static CIOLockSection section;
  return section.Get();
}

} // namespace

void AudLockIO()
{
  EnterCriticalSection(IOLock());
}

void AudUnlockIO()
{
  LeaveCriticalSection(IOLock());
}
