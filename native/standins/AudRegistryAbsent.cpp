// The engine's registry calls as the native build has them. The native
// program has no registry: there is no vendor key to read (UpdateHardwarePath
// changes nothing and gives E_FAIL, as on a machine without the vendor's
// hardware) and no driver class can be registered. The native build compiles
// this file in place of audio/engine/registry/.
#include "audio/engine/registry/AudRegistry.h"

HRESULT UpdateHardwarePath()
{
  return E_FAIL;
}

HRESULT AudRegisterDriver(GUID, const char*, const char*)
{
  return E_FAIL;
}

HRESULT AudUnregisterDriver(GUID)
{
  return E_FAIL;
}
