// The exported C interface of the audio engine: opening and closing the
// engine with its driver, the last error, temporary names, the meter scale,
// the progress sink, the hardware and configuration calls.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

struct IFileSys;
struct IFxFactory;
class CAudCoreAdvise;
class CAudProgressAdvise;

// Results of AudOpen and AudGetLastError.
enum AudStatus
{
  AudStatusOk = 0,
  AudStatusNoDevice = 3,         // no usable wave device
  AudStatusAborted = 4,
  AudStatusFailed = 7,           // general failure
  AudStatusNoDriver = 9,         // driver missing or not implemented
  AudStatusNoInterface = 10,
  AudStatusOpenFailed = 11,      // other failure while opening
  AudStatusOutOfMemory = 12,
  AudStatusInvalidArg = 13,
  AudStatusFileRefFailed = 14,   // a wave file could not be opened
  AudStatusBadFormat = 16,       // unusable wave format
  AudStatusEngineError = 17,     // other error of the engine
  AudStatusExtError = 18         // error of the engine's second facility
};

extern "C" {

// Opens the engine and loads the driver library at driverPath. With
// requireMultimediaDevice non-zero a wave device of another class is dropped
// (result AudStatusNoDevice, the engine stays open without a device). A call
// while open returns 0 without counting; every other call counts an open,
// also when it fails, so the caller's AudClose releases what was acquired.
VLWAUD_API AudStatus AudOpen(const char* driverPath, int requireMultimediaDevice, int maxTracks);
// Closes the engine when the last open is closed.
VLWAUD_API void AudClose();
VLWAUD_API int AudGetMaxTracks();
// Non-zero while the engine holds a wave device.
VLWAUD_API int AudIsHardwareInstalled();
VLWAUD_API int AudGetCoreAdvise(CAudCoreAdvise** out);
// The driver's effect factory (no extra reference); 0 and *out unchanged
// when the driver has none.
VLWAUD_API int AudGetFxFactory(IFxFactory** out);
VLWAUD_API void AudUserConfigure(HWND parent);
// 1 when a live wave-file reference holds audio that no saved song refers
// to (it is not archived); else 0.
VLWAUD_API int AudIsChanged();
// Reads and clears theAudHR; either pointer may be null.
VLWAUD_API AudStatus AudGetLastError(UINT* code, long* hr);
// The status AudGetLastError gives for hr (without touching theAudHR).
VLWAUD_API AudStatus AudStatusFromHR(long hr);
// A new file name, not yet taken, in the wave-file folder of fs: folder,
// the first two characters of prefix ("~" when null), a base-36 number, "."
// and extension ("WA~" when null). E_FAIL after five names in a row exist.
VLWAUD_API HRESULT AudGetTempName(IFileSys* fs, char* buffer, int size, const char* prefix,
                                  const char* extension);
// The meter step 0..31 of a peak sample magnitude (2 dB steps from -60 dB).
VLWAUD_API int AudSampleToVU(UINT peak);
// The sink long operations report to (null removes it).
VLWAUD_API void AudSetProgressAdvise(CAudProgressAdvise* sink);
VLWAUD_API CAudProgressAdvise* AudGetProgressAdvise();

} // extern "C"
