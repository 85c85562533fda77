#include "plugins/host/PlugInFormat.h"

#include <cstring>

namespace {

// {E436EB8A-524F-11CE-9F53-0020AF0BA770}: PCM audio as the programs ask
// the mapper for plug-ins.
const GUID kPcmSubtype = {0xE436EB8A, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

// Audio of any subtype, and PCM audio named as such: a mapper that matches
// types exactly (the system's under Wine) never answers the programs' query
// for PCM audio in and out with the first alone; the wrappers take 16-bit
// PCM only, so the second is what they are.
const REGPINTYPES kAudioTypes[2] = {{&MEDIATYPE_Audio, &GUID_NULL}, {&MEDIATYPE_Audio, &kPcmSubtype}};

const REGFILTERPINS kPins[2] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 2, kAudioTypes},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 2, kAudioTypes},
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
