// Values of the driver interface and class identifiers.
#include "audio/engine/driver/AudGuids.h"

namespace {
// The family {F7FDEBxx-B94C-11CF-BBF8-00AA00A8658E} of the driver interfaces.
constexpr GUID DriverGuid(DWORD first)
{
  // Only the first 32 bits differ within the family: 0xF7FDEB60 gives
  // {F7FDEB60-B94C-11CF-BBF8-00AA00A8658E}.
  return GUID{first, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};
}
} // namespace

extern "C" {
// Namespace-level constants are private to their source file by default; the extern declarations
// in the included header give these external linkage.
const GUID IID_IConfig = DriverGuid(0xF7FDEB60);
const GUID IID_IWaveDev = DriverGuid(0xF7FDEB61);
const GUID IID_IFileSys = DriverGuid(0xF7FDEB62);
const GUID IID_IFile = DriverGuid(0xF7FDEB63);
const GUID IID_IMidiController = DriverGuid(0xF7FDEB64);
const GUID IID_IVUMeter = DriverGuid(0xF7FDEB65);
const GUID IID_IRecordMixer = DriverGuid(0xF7FDEB66);
const GUID IID_IPlaybackMixer = DriverGuid(0xF7FDEB67);
const GUID IID_IPlaybackRate = DriverGuid(0xF7FDEB68);
const GUID IID_IScrub = DriverGuid(0xF7FDEB69);
const GUID IID_ISmpte = DriverGuid(0xF7FDEB73);
// Not a member of the family, so it is spelled out in full.
const GUID IID_IMixdown = {
  0xED82BD20, 0xE707, 0x11D0, {0x9A, 0x6E, 0x00, 0xA0, 0xC9, 0x0D, 0xA1, 0xEF}};
const GUID CLSID_FileRiffWave = DriverGuid(0xF7FDEB6B);
const GUID CLSID_WaveWindowsMM = DriverGuid(0xF7FDEB6C);
}
