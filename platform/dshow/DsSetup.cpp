/*
 * Writes a filter's setup record into the filter mapper through COM and takes it out again. The
 * caller creates the mapper, passes it to the other two functions and releases it; COM must
 * already be initialised on the calling thread.
 */
#include "platform/dshow/DsSetup.h"

HRESULT DsCreateFilterMapper(IFilterMapper** mapper)
{
  if (!mapper)
    return E_POINTER;
  *mapper = nullptr;
  return CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                          reinterpret_cast<void**>(mapper));
}

HRESULT DsRegisterSetupFilter(IFilterMapper* mapper, const DsSetupFilter& setup)
{
  HRESULT hr = mapper->RegisterFilter(*setup.clsid, setup.name, setup.merit);
  // The filter goes in before its pins and a pin before its types, since the later calls name the
  // earlier entries by class id and pin name. Two pins with one and two types make 1 + 2 + 3 = 6
  // calls.
  for (UINT i = 0; SUCCEEDED(hr) && i < setup.pinCount; ++i) {
    const REGFILTERPINS& pin = setup.pins[i];
    hr = mapper->RegisterPin(*setup.clsid, pin.strName, pin.bRendered, pin.bOutput, pin.bZero, pin.bMany,
                             pin.clsConnectsToFilter ? *pin.clsConnectsToFilter : CLSID_NULL, pin.strConnectsToPin);
    for (UINT t = 0; SUCCEEDED(hr) && t < pin.nMediaTypes; ++t) {
      const REGPINTYPES& type = pin.lpMediaType[t];
      hr = mapper->RegisterPinType(*setup.clsid, pin.strName, type.clsMajorType ? *type.clsMajorType : GUID_NULL,
                                   type.clsMinorType ? *type.clsMinorType : GUID_NULL);
    }
  }
  return hr;
}

HRESULT DsUnregisterSetupFilter(IFilterMapper* mapper, REFCLSID clsid)
{
  const HRESULT hr = mapper->UnregisterFilter(clsid);
  // Not registered is what was asked for.
  if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
    return S_OK;
  return hr;
}
