// Opening and closing the engine: loading the driver library by path, taking
// its COM object and interfaces, and handing them to the rest of the engine.
#include "audio/engine/entry/AudEngine.h"

#include <objbase.h>

#include "audio/engine/archive/ArchiveTables.h"
#include "audio/engine/cliport/TimeStretchServer.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudModule.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/registry/AudRegistry.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/wave/DiskPageBuffer.h"

namespace {

// The outside time-stretch engine, used only when it is installed.
const GUID CLSID_VariTimeStretch = {
  0xD9F27F11, 0xE138, 0x11CF, {0xBB, 0xFD, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};

// Size of the wave-file folder name the driver must be able to give.
const int WaveDirSize = 260;

struct EngineState
{
  int openCount = 0;
  int maxTracks = 0;
  bool comInitialised = false;
  HMODULE driverModule = nullptr;
  IUnknown* driverObject = nullptr;
  IConfig* config = nullptr;
  IFileSys* fileSys = nullptr;
  IWaveDev* waveDev = nullptr;
  IMidiController* midiController = nullptr;
  IScrub* scrub = nullptr;
  IVUMeter* vuMeter = nullptr;
  ISmpte* smpte = nullptr;
  IFxFactory* fxFactory = nullptr;
  IMixdown* mixdown = nullptr;
  IUnknown* timeStretch = nullptr;
};

EngineState g_engine;

template <class T>
void ReleaseAndClear(T*& pointer)
{
  if (pointer) {
    pointer->Release();
    pointer = nullptr;
  }
}

// The wave device's extension table for iid, or null when it has none.
template <class T>
T* QueryExtension(REFIID iid)
{
  void* table = nullptr;
  if (FAILED(g_engine.waveDev->QueryExtension(iid, &table)))
    return nullptr;
  return static_cast<T*>(table);
}

bool FileExists(const char* path)
{
  // Only asks for the attributes: the file is not opened, and the name may
  // be as long as the system allows.
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

typedef HRESULT(STDAPICALLTYPE* GetClassObjectProc)(REFCLSID, REFIID, void**);

// Loads the driver library and takes its object and interfaces; the result
// is also the new theAudHR.
HRESULT LoadAudioDriver(const char* driverPath, int requireMultimediaDevice)
{
  UpdateHardwarePath();

  if (!FileExists(driverPath))
    return AudSetHR(E_POINTER);
  g_engine.driverModule = LoadLibraryA(driverPath);
  if (!g_engine.driverModule)
    return AudSetHR(E_POINTER);
  GetClassObjectProc getClassObject = reinterpret_cast<GetClassObjectProc>(
      reinterpret_cast<void*>(GetProcAddress(g_engine.driverModule, "DllGetClassObject")));
  if (!getClassObject)
    return AudSetHR(E_POINTER);

  IClassFactory* factory = nullptr;
  HRESULT hr = getClassObject(GUID_NULL, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr))
    return AudSetHR(hr);
  if (!factory)
    return AudSetHR(E_POINTER);
  hr = factory->CreateInstance(nullptr, IID_IUnknown,
                               reinterpret_cast<void**>(&g_engine.driverObject));
  factory->Release();
  if (FAILED(hr))
    return AudSetHR(hr);
  if (!g_engine.driverObject)
    return AudSetHR(E_POINTER);

  IUnknown* driver = g_engine.driverObject;
  hr = driver->QueryInterface(IID_IConfig, reinterpret_cast<void**>(&g_engine.config));
  if (SUCCEEDED(hr))
    hr = driver->QueryInterface(IID_IFileSys, reinterpret_cast<void**>(&g_engine.fileSys));
  if (SUCCEEDED(hr))
    hr = driver->QueryInterface(IID_IWaveDev, reinterpret_cast<void**>(&g_engine.waveDev));
  if (FAILED(hr))
    return AudSetHR(hr);

  if (requireMultimediaDevice && !IsEqualGUID(g_engine.waveDev->GetDeviceCLSID(),
                                              CLSID_WaveWindowsMM)) {
    ReleaseAndClear(g_engine.waveDev);
    return AudSetHR(AUD_E_NODEVICE);
  }

  hr = g_engine.waveDev->Open();
  if (FAILED(hr)) {
    // A device that did not open is never used: the engine goes on without
    // one, whatever the cause.
    ReleaseAndClear(g_engine.waveDev);
    return AudSetHR(hr);
  }

  char waveDir[WaveDirSize];
  hr = g_engine.fileSys->GetWaveFileDir(waveDir, WaveDirSize);
  if (FAILED(hr))
    return AudSetHR(hr);

  g_engine.midiController = QueryExtension<IMidiController>(IID_IMidiController);
  g_engine.scrub = QueryExtension<IScrub>(IID_IScrub);
  g_engine.vuMeter = QueryExtension<IVUMeter>(IID_IVUMeter);
  g_engine.smpte = QueryExtension<ISmpte>(IID_ISmpte);
  g_engine.fxFactory = QueryExtension<IFxFactory>(IID_IFxFactory_Aud);
  g_engine.mixdown = QueryExtension<IMixdown>(IID_IMixdown);
  return AudSetHR(S_OK);
}

AudStatus OpenStatusFromHR(HRESULT hr)
{
  if (SUCCEEDED(hr))
    return AudStatusOk;
  switch (hr) {
  case AUD_E_NODEVICE:
    return AudStatusNoDevice;
  case E_POINTER:
  case REGDB_E_CLASSNOTREG:
  case CO_E_DLLNOTFOUND:
    return AudStatusNoDriver;
  case E_NOINTERFACE:
    return AudStatusNoInterface;
  case E_OUTOFMEMORY:
    return AudStatusOutOfMemory;
  default:
    return AudStatusOpenFailed;
  }
}

} // namespace

AudStatus AudOpen(const char* driverPath, int requireMultimediaDevice, int maxTracks)
{
  if (!driverPath)
    return AudStatusInvalidArg;
  if (g_engine.openCount > 0) {
    AudClearHR();
    return AudStatusOk;
  }

  // Counted also when the steps below fail, so the caller's AudClose
  // releases what was acquired.
  ++g_engine.openCount;
  g_engine.maxTracks = maxTracks;
  // (The file-handle count of the process needs no raising on Win32.)
  HRESULT comResult = CoInitialize(nullptr);
  if (FAILED(comResult)) {
    AudSetHR(comResult);
    return AudStatusOpenFailed;
  }
  g_engine.comInitialised = true;

  if (FAILED(CoCreateInstance(CLSID_VariTimeStretch, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IVariTimeStretch,
                              reinterpret_cast<void**>(&g_engine.timeStretch))))
    g_engine.timeStretch = nullptr;

  theAudCfg.UpdateData(0);
  if (!AudCreateDiskPages())
    AudSetHR(E_OUTOFMEMORY);
  else
    LoadAudioDriver(driverPath, requireMultimediaDevice);
  return OpenStatusFromHR(theAudHR);
}

void AudClose()
{
  if (g_engine.openCount <= 0)
    return;
  if (--g_engine.openCount > 0)
    return;

  // The archive's tables go first (the bodies no clip took drop their file
  // references), then the wave-file references: their renderer thread
  // reads through the file system released below.
  ArchiveTables().Empty();
  CFileRef::OnExit();
  ReleaseAndClear(g_engine.config);
  ReleaseAndClear(g_engine.fileSys);
  ReleaseAndClear(g_engine.waveDev);
  ReleaseAndClear(g_engine.driverObject);
  ReleaseAndClear(g_engine.timeStretch);
  AudFreeDiskPages();
  g_engine.midiController = nullptr;
  g_engine.scrub = nullptr;
  g_engine.vuMeter = nullptr;
  g_engine.smpte = nullptr;
  g_engine.fxFactory = nullptr;
  g_engine.mixdown = nullptr;
  if (g_engine.comInitialised) {
    CoFreeUnusedLibraries();
    CoUninitialize();
    g_engine.comInitialised = false;
  }
  if (g_engine.driverModule) {
    FreeLibrary(g_engine.driverModule);
    g_engine.driverModule = nullptr;
  }
}

int AudIsChanged()
{
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext())
    if (!ref->IsArchived())
      return 1;
  return 0;
}

int AudGetMaxTracks()
{
  return g_engine.maxTracks;
}

int AudIsHardwareInstalled()
{
  return g_engine.waveDev != nullptr;
}

int AudGetCoreAdvise(CAudCoreAdvise** out)
{
  if (!g_engine.waveDev || !out)
    return 0;
  *out = g_engine.waveDev->GetCoreAdvise();
  return 1;
}

int AudGetFxFactory(IFxFactory** out)
{
  if (!g_engine.fxFactory || !out)
    return 0;
  *out = g_engine.fxFactory;
  return 1;
}

void AudUserConfigure(HWND parent)
{
  if (!g_engine.config) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  if (g_engine.config->Configure(parent) == 0 && !g_engine.waveDev) {
    char caption[64] = "";
    char text[256] = "";
    LoadStringA(AudGetInstance(), IDS_AUD_SETTINGS_CAPTION, caption, sizeof caption);
    LoadStringA(AudGetInstance(), IDS_AUD_RESTART_NEEDED, text, sizeof text);
    MessageBoxA(parent, text, caption, MB_OK | MB_ICONINFORMATION);
  }
}

int CAudEngine::GetOpenCount() { return g_engine.openCount; }
IUnknown* CAudEngine::GetDriverObject() { return g_engine.driverObject; }
IConfig* CAudEngine::GetConfig() { return g_engine.config; }
IFileSys* CAudEngine::GetFileSys() { return g_engine.fileSys; }
IWaveDev* CAudEngine::GetWaveDev() { return g_engine.waveDev; }
IMidiController* CAudEngine::GetMidiController() { return g_engine.midiController; }
IScrub* CAudEngine::GetScrub() { return g_engine.scrub; }
IVUMeter* CAudEngine::GetVUMeter() { return g_engine.vuMeter; }
ISmpte* CAudEngine::GetSmpte() { return g_engine.smpte; }
IFxFactory* CAudEngine::GetFxFactory() { return g_engine.fxFactory; }
IMixdown* CAudEngine::GetMixdown() { return g_engine.mixdown; }
IUnknown* CAudEngine::GetTimeStretch() { return g_engine.timeStretch; }
