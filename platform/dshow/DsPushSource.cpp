/*
 * Starts without a pin and, when destroyed, deletes the one it was given, if any.
 */
#include "platform/dshow/DsPushSource.h"

CDsPushSource::CDsPushSource(const wchar_t* name, IUnknown* outer, CRITICAL_SECTION* stateLock, REFCLSID clsid)
    : CDsFilter(name, outer, stateLock, clsid), m_pPin(nullptr)
{
}

CDsPushSource::~CDsPushSource()
{
  delete m_pPin;
}
