// Registration of driver classes and the per-user list of driver classes.
#include <objbase.h>

#include <cstdio>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/registry/AudRegistry.h"
#include "util/settings/RegKeyBase.h"

namespace {

// Size of a class in registry form with its terminator, with room to spare.
const int GuidTextSize = 64;

// Registration writes and reads its keys whatever the program's safe mode
// says: a driver's own registration must never be silently dropped.
const int Force = 1;

// The value name is the plain decimal index, so index 3 is stored as "3". Sixteen bytes hold the
// longest int, "-2147483648", with its terminator.
void IndexName(int index, char (&name)[16])
{
  std::snprintf(name, sizeof name, "%d", index);
}

} // namespace

// Windows writes the class as wide text and WideToAnsi narrows it, so an output too small comes
// back as E_INVALIDARG from there. The form has 38 characters, so out needs 39 bytes with the
// terminator.
HRESULT AudGuidToRegistryForm(REFGUID clsid, char* out, int outSize)
{
  wchar_t wide[GuidTextSize];
  if (!StringFromGUID2(clsid, wide, GuidTextSize))
    return E_FAIL;
  return WideToAnsi(wide, out, outSize);
}

// The COM class is written first and the entry under the drivers key last. A failure on the way
// returns at once and leaves the keys written so far.
HRESULT AudRegisterDriver(GUID clsid, const char* description, const char* path)
{
  if (!description || !path)
    return AudSetHR(E_INVALIDARG);
  char classText[GuidTextSize];
  if (FAILED(AudGuidToRegistryForm(clsid, classText, GuidTextSize)))
    return AudSetHR(E_FAIL);

  CRegKeyBase classes("CLSID", CRegKeyBase::OpenExisting, HKEY_CLASSES_ROOT, Force);
  if (!classes.IsOpen())
    return AudSetHR(E_FAIL);
  CRegKeyBase classKey(classText, CRegKeyBase::OpenOrCreate, classes, Force);
  if (!classKey.IsOpen())
    return AudSetHR(E_FAIL);
  // A null name addresses the key's default value. COM reads the server's path from the default
  // value of InprocServer32, so the path below goes there too.
  classKey.SetString(nullptr, description);
  CRegKeyBase server("InprocServer32", CRegKeyBase::OpenOrCreate, classKey, Force);
  if (!server.IsOpen())
    return AudSetHR(E_FAIL);
  server.SetString(nullptr, path);

  CRegKeyBase drivers(AUD_DRIVERS_KEY, CRegKeyBase::OpenOrCreate, HKEY_LOCAL_MACHINE, Force);
  if (!drivers.IsOpen())
    return AudSetHR(E_FAIL);
  CRegKeyBase driverKey(classText, CRegKeyBase::OpenOrCreate, drivers, Force);
  if (!driverKey.IsOpen())
    return AudSetHR(E_FAIL);
  driverKey.SetString(nullptr, description);
  return S_OK;
}

HRESULT AudUnregisterDriver(GUID clsid)
{
  char classText[GuidTextSize];
  if (FAILED(AudGuidToRegistryForm(clsid, classText, GuidTextSize)))
    return AudSetHR(E_FAIL);

  CRegKeyBase classes("CLSID", CRegKeyBase::OpenExisting, HKEY_CLASSES_ROOT, Force);
  if (!classes.IsOpen())
    return AudSetHR(E_FAIL);
  classes.DeleteSubKey(classText);

  CRegKeyBase drivers(AUD_DRIVERS_KEY, CRegKeyBase::OpenOrCreate, HKEY_LOCAL_MACHINE, Force);
  if (!drivers.IsOpen())
    return AudSetHR(E_FAIL);
  drivers.DeleteSubKey(classText);
  return S_OK;
}

// Reverses AudSetDriverCLSID: the index gives the value name, and its text is widened because
// CLSIDFromString takes wide text. A missing key or value gives E_FAIL, while text that does not
// parse gives the error of the step that refused it.
HRESULT AudGetDriverCLSID(int index, GUID* clsid)
{
  if (!clsid)
    return AudSetHR(E_POINTER);
  CRegKeyBase drivers(AUD_DRIVERS_KEY, CRegKeyBase::OpenExisting, HKEY_CURRENT_USER, Force);
  if (!drivers.IsOpen())
    return AudSetHR(E_FAIL);

  char name[16];
  IndexName(index, name);
  // A missing value, or one that is not a string, reads as the empty default.
  char text[GuidTextSize + 1];
  if (drivers.GetString(name, "", text, sizeof text) == 0)
    return AudSetHR(E_FAIL);

  wchar_t wide[GuidTextSize + 1];
  HRESULT hr = AnsiToWide(text, wide, GuidTextSize + 1);
  if (SUCCEEDED(hr))
    hr = CLSIDFromString(wide, clsid);
  if (FAILED(hr))
    return AudSetHR(hr);
  return S_OK;
}

// Creates the per-user key if needed, whereas AudGetDriverCLSID only opens it. The text must stay
// in the braced registry form, since the reader parses it back with CLSIDFromString.
HRESULT AudSetDriverCLSID(int index, GUID clsid)
{
  char classText[GuidTextSize];
  if (FAILED(AudGuidToRegistryForm(clsid, classText, GuidTextSize)))
    return AudSetHR(E_FAIL);
  CRegKeyBase drivers(AUD_DRIVERS_KEY, CRegKeyBase::OpenOrCreate, HKEY_CURRENT_USER, Force);
  if (!drivers.IsOpen())
    return AudSetHR(E_FAIL);
  char name[16];
  IndexName(index, name);
  drivers.SetString(name, classText);
  return S_OK;
}
