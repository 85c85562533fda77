// Translation of the engine's last error into its status.
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"

AudStatus AudStatusFromHR(long hr)
{
  if (hr >= 0)
    return AudStatusOk;
  unsigned facility = (static_cast<unsigned long>(hr) >> 16) & 0x1FFF;
  unsigned code = static_cast<unsigned long>(hr) & 0xFFFF;
  switch (facility) {
  case AUD_FACILITY:
    if (code == 0x20)
      return AudStatusBadFormat;
    if (code == 0x101)
      return AudStatusFileRefFailed;
    return AudStatusEngineError;
  case AUD_FACILITY_EXT:
    return AudStatusExtError;
  case 0:
    // The codes of facility 0 the callers tell apart: invalid handle,
    // argument or pointer; out of memory; not implemented; no interface;
    // aborted.
    switch (code) {
    case 6:
    case 87:
    case 0x4003:
      return AudStatusInvalidArg;
    case 14:
      return AudStatusOutOfMemory;
    case 0x4001:
      return AudStatusNoDriver;
    case 0x4002:
      return AudStatusNoInterface;
    case 0x4004:
      return AudStatusAborted;
    default:
      return AudStatusFailed;
    }
  default:
    return AudStatusFailed;
  }
}

AudStatus AudGetLastError(UINT* code, long* hr)
{
  long last = theAudHR;
  theAudHR = 0;
  if (hr)
    *hr = last;
  if (code)
    *code = static_cast<UINT>(static_cast<unsigned long>(last) & 0xFFFF);
  return AudStatusFromHR(last);
}
