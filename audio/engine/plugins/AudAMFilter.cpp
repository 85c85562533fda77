/*
 * Hands the work to a CAudAMFilterImp that the object owns from construction until its first Apply
 * ends; without one, Apply fails with E_UNEXPECTED.
 */
#include "audio/engine/plugins/AudAMFilter.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/plugins/AudAMFilterImp.h"

CAudAMFilter::CAudAMFilter(IBaseFilter* plugIn) : m_pImp(new (std::nothrow) CAudAMFilterImp(plugIn)) {}

CAudAMFilter::~CAudAMFilter()
{
  delete m_pImp;
}

int CAudAMFilter::Apply(CDict<int, CAudTrack*>* pSrc, CDict<int, CAudTrack*>* pDst, long lFrom, long lTo,
                        EAMFilterMixMode mode)
{
  if (!m_pImp)
    return AudFailWith(E_UNEXPECTED);
  const int ok = m_pImp->Apply(pSrc, pDst, lFrom, lTo, mode);
  // One run per object.
  delete m_pImp;
  // Cleared so that the destructor does not delete it again.
  m_pImp = nullptr;
  return ok;
}
