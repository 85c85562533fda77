// Helpers of the plug-in wrapper filters: the wave format of a media type
// as a plug-in reads it, and the setup record of a wrapper filter.
#pragma once

#include "platform/dshow/DsMediaType.h"
#include "platform/dshow/DsSetup.h"

// Copies the format block of type (at least 16 bytes) into a whole
// WAVEFORMATEX (cbSize 0 when the block is shorter); false without one.
bool PlugInWaveFormat(const AM_MEDIA_TYPE* type, WAVEFORMATEX* format);

// The mapper record of every wrapper filter: "Input" and "Output" pins of
// audio of any subtype and of PCM audio, with the given merit.
DsSetupFilter PlugInMapperRecord(const CLSID* clsid, const wchar_t* name, DWORD merit);

// The setup record IAMovieSetup reads: one record shared by all wrapper
// filters of the process, refilled by each call.
const DsSetupFilter* PlugInSetupRecord(const CLSID* clsid, const wchar_t* name);

// The merits of the two records.
const DWORD kPlugInRegisterMerit = 0x00600000;
const DWORD kPlugInSetupMerit = 0x00200000;
