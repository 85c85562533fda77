// The setup record of a filter (class id, name, merit and pins with their
// media types) and its entry in the filter mapper, as IAMovieSetup and
// module registration write it.
#pragma once

#include "platform/dshow/DsTypes.h"

struct DsSetupFilter
{
  const CLSID* clsid;
  const wchar_t* name;
  DWORD merit;
  UINT pinCount;
  const REGFILTERPINS* pins;
};

// Enters setup in the filter mapper: RegisterFilter, then for each pin
// RegisterPin followed by RegisterPinType for each of its media types. The
// first failing call ends it with its HRESULT.
HRESULT DsRegisterSetupFilter(IFilterMapper* mapper, const DsSetupFilter& setup);
// Removes the mapper entry of clsid; an entry that is not there counts as
// removed.
HRESULT DsUnregisterSetupFilter(IFilterMapper* mapper, REFCLSID clsid);
// The in-process filter mapper, or the creation's failure.
HRESULT DsCreateFilterMapper(IFilterMapper** mapper);
