#include "plugins/host/PlugInFormat.h"

#include <cstring>

namespace {

const REGPINTYPES kAudioType = {&MEDIATYPE_Audio, &GUID_NULL};

const REGFILTERPINS kPins[2] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kAudioType},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kAudioType},
};

DsSetupFilter g_setup;

}  // namespace

bool PlugInWaveFormat(const AM_MEDIA_TYPE* type, WAVEFORMATEX* format)
{
  if (!type->pbFormat || type->cbFormat < 16)
    return false;
  std::memset(format, 0, sizeof *format);
  std::memcpy(format, type->pbFormat, type->cbFormat < sizeof *format ? type->cbFormat : sizeof *format);
  if (type->cbFormat < sizeof *format)
    format->cbSize = 0;
  return true;
}

DsSetupFilter PlugInMapperRecord(const CLSID* clsid, const wchar_t* name, DWORD merit)
{
  DsSetupFilter record = {clsid, name, merit, 2, kPins};
  return record;
}

const DsSetupFilter* PlugInSetupRecord(const CLSID* clsid, const wchar_t* name)
{
  g_setup = PlugInMapperRecord(clsid, name, kPlugInSetupMerit);
  return &g_setup;
}
