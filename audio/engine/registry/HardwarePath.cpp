// Puts the program folder of the vendor's audio hardware at the front of the
// search path of the audio edition of the main program.
#include <cstdio>
#include <cstring>

#include "audio/engine/registry/AudRegistry.h"
#include "util/settings/RegKeyBase.h"

namespace {

// Bytes read of either value.
const int ValueSize = 520;

// The keys are read and written whatever the program's safe mode says.
const int HardwarePathForce = 1;

} // namespace

HRESULT UpdateHardwarePathIn(HKEY machineRoot)
{
  char home[ValueSize + 1];
  {
    CRegKeyBase vendor(AUD_V8_KEY, CRegKeyBase::OpenExisting, machineRoot, HardwarePathForce);
    if (!vendor.IsOpen() || vendor.GetString("Home", "", home, sizeof home) == 0)
      return E_FAIL;
  }

  CRegKeyBase app(AUD_APP_PATH_KEY, CRegKeyBase::OpenOrCreate, machineRoot, HardwarePathForce);
  if (!app.IsOpen())
    return E_FAIL;
  char path[ValueSize + 1];
  app.GetString("Path", "", path, sizeof path);

  if (_strnicmp(path, home, std::strlen(home)) != 0) {
    char joined[2 * ValueSize + 2];
    std::snprintf(joined, sizeof joined, "%s;%s", home, path);
    app.SetString("Path", joined);
  }
  return S_OK;
}

HRESULT UpdateHardwarePath()
{
  return UpdateHardwarePathIn(HKEY_LOCAL_MACHINE);
}
