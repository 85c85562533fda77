// Choosing, initialising and releasing the wave core.
#include "audio/mmdriver/core/WaveCoreChoice.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/core/BuiltinWaveCore.h"

namespace {

const char kBridgeLibrary[] = "WaveBridge16.DLL";
// The @4 is the stdcall suffix for four bytes of arguments, so it has to agree with WINAPI and the
// single pointer parameter of GetWaveCoreProc.
const char kBridgeExport[] = "_GetWaveCore@4";

typedef void(WINAPI* GetWaveCoreProc)(IWaveCore** out);

// A setting of 16 or 32 wins over the platform; other values fall through to it. Setting 0 on
// VER_PLATFORM_WIN32_NT gives WaveCoreBuiltin, while the 0 that CurrentPlatformId returns on
// failure matches neither platform and gives WaveCoreNone.
WaveCoreKind KindFor(int coreSetting, DWORD platformId)
{
  if (coreSetting == 16)
    return WaveCore16;
  if (coreSetting == 32)
    return WaveCoreBuiltin;
  if (platformId == VER_PLATFORM_WIN32_WINDOWS)
    return WaveCore16;
  if (platformId == VER_PLATFORM_WIN32_NT)
    return WaveCoreBuiltin;
  return WaveCoreNone;
}

} // namespace

DWORD CurrentPlatformId()
{
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
#if defined(__GNUC__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  if (!GetVersionExA(&info))
    return 0;
#if defined(__GNUC__)
#  pragma GCC diagnostic pop
#endif
  return info.dwPlatformId;
}

// An earlier choice must go through ReleaseWaveCore first, because emptying it here neither
// terminates its core nor unloads its bridge.
HRESULT ChooseWaveCore(int coreSetting, DWORD platformId, WaveCoreChoice* choice)
{
  if (!choice)
    return AudSetHR(E_POINTER);
  *choice = WaveCoreChoice();
  WaveCoreChoice made;
  made.kind = KindFor(coreSetting, platformId);
  if (made.kind == WaveCore16) {
    made.bridge = LoadLibraryA(kBridgeLibrary);
    GetWaveCoreProc getCore = made.bridge
        ? reinterpret_cast<GetWaveCoreProc>(
              reinterpret_cast<void*>(GetProcAddress(made.bridge, kBridgeExport)))
        : nullptr;
    if (!getCore) {
      if (made.bridge)
        FreeLibrary(made.bridge);
      return AudSetHR(E_FAIL);
    }
    getCore(&made.core);
  } else if (made.kind == WaveCoreBuiltin) {
    made.core = &CBuiltinWaveCore::Instance();
  }
  // WaveCoreNone ends here too, as does a bridge that hands back no core, since both leave
  // made.core null.
  if (!made.core || !made.core->Init()) {
    if (made.bridge)
      FreeLibrary(made.bridge);
    return AudSetHR(E_FAIL);
  }
  *choice = made;
  return S_OK;
}

void ReleaseWaveCore(WaveCoreChoice* choice)
{
  if (!choice)
    return;
  // The core from the bridge has to terminate while its library is still loaded.
  if (choice->core)
    choice->core->Term();
  if (choice->bridge)
    FreeLibrary(choice->bridge);
  *choice = WaveCoreChoice();
}
