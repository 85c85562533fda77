// The engine's last error and its own error codes.
//
// Every operation of the audio engine (and of its driver) that fails leaves
// its HRESULT in theAudHR; AudGetLastError reads and clears it. The codes of
// facility 0xCA0 are the engine's own; a failing multimedia call becomes
// AUD_E_MMSYSTEM(mmresult).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// No usable wave device: not the kind required, could not be opened, or the
// system has none.
#define AUD_E_NODEVICE    ((HRESULT)0x8CA00006L)
// The wave format cannot be used (conversion impossible or a mismatch).
#define AUD_E_BADFORMAT   ((HRESULT)0x8CA00020L)
// A wave file could not be opened for a file reference.
#define AUD_E_FILEREF     ((HRESULT)0x8CA00101L)
// A file or folder could not be created or opened.
#define AUD_E_CREATE      ((HRESULT)0x8CA00103L)
// A read failed, or a wave file is malformed.
#define AUD_E_READ        ((HRESULT)0x8CA00105L)
// A write failed (or a file could not be given its size on the disk).
#define AUD_E_WRITE       ((HRESULT)0x8CA00106L)
// A seek failed or an archive position is invalid.
#define AUD_E_SEEK        ((HRESULT)0x8CA00107L)
// An archive chunk has an unknown tag or lacks its file-reference table.
#define AUD_E_CHUNK       ((HRESULT)0x8CA00109L)
// A multimedia system call failed with the given MMRESULT.
#define AUD_E_MMSYSTEM(mmr) ((HRESULT)(0x8CA00000UL + (unsigned long)(mmr)))

// The facilities AudGetLastError tells apart.
#define AUD_FACILITY      0xCA0
#define AUD_FACILITY_EXT  0xCA1

// The last failure of the engine or its driver; 0 when none. A plain global:
// it holds the last error of whichever thread failed last.
extern "C" VLWAUD_API long theAudHR;

// Stores hr as the last error and returns it.
inline HRESULT AudSetHR(HRESULT hr)
{
  theAudHR = hr;
  return hr;
}

// Stores hr as the last error and returns 0, for operations whose result is
// 1 for success and 0 for failure.
inline int AudFailWith(HRESULT hr)
{
  theAudHR = hr;
  return 0;
}

inline void AudClearHR()
{
  theAudHR = 0;
}
