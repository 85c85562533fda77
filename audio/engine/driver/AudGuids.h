// Identifiers of the driver interfaces and classes, exported by the engine
// for itself, its driver libraries and their callers.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

extern "C" {
VLWAUD_API extern const GUID IID_IConfig;
VLWAUD_API extern const GUID IID_IWaveDev;
VLWAUD_API extern const GUID IID_IFileSys;
VLWAUD_API extern const GUID IID_IFile;
VLWAUD_API extern const GUID IID_IMidiController;
VLWAUD_API extern const GUID IID_IVUMeter;
// Published for drivers; the engine never asks for these three.
VLWAUD_API extern const GUID IID_IRecordMixer;
VLWAUD_API extern const GUID IID_IPlaybackMixer;
VLWAUD_API extern const GUID IID_IPlaybackRate;
VLWAUD_API extern const GUID IID_IScrub;
VLWAUD_API extern const GUID IID_ISmpte;
VLWAUD_API extern const GUID IID_IMixdown;
// RIFF wave files as the file kind of a file system.
VLWAUD_API extern const GUID CLSID_FileRiffWave;
// The Windows multimedia wave device.
VLWAUD_API extern const GUID CLSID_WaveWindowsMM;
}

// The effect factory's identifier is not exported: the engine and the driver
// each see it through this header.
static const GUID IID_IFxFactory_Aud = {
  0x5C8DC9C4, 0x4D21, 0x11D0, {0x95, 0x3F, 0x00, 0xAA, 0x00, 0xA7, 0x64, 0x49}};
