// The tests' driver library VLWAUDTD.DLL: what the tests tell it before the
// engine loads it, and what it tells them afterwards. A test loads the
// library itself first (LoadLibrary on the same path), so its settings stay
// in force while the engine loads and frees it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The driver's class, registered by its DllRegisterServer.
// {6A1D0C51-3B7E-4D2A-9C41-5E0F7A2B8D01}
static const GUID CLSID_VlwTestDriver = {
  0x6A1D0C51, 0x3B7E, 0x4D2A, {0x9C, 0x41, 0x5E, 0x0F, 0x7A, 0x2B, 0x8D, 0x01}};
// The class a foreign (non-multimedia) device reports.
// {6A1D0C52-3B7E-4D2A-9C41-5E0F7A2B8D01}
static const GUID CLSID_VlwTestForeignDevice = {
  0x6A1D0C52, 0x3B7E, 0x4D2A, {0x9C, 0x41, 0x5E, 0x0F, 0x7A, 0x2B, 0x8D, 0x01}};

#define VLW_TEST_DRIVER_DESCRIPTION "Test Wave Driver"

// Extensions the device refuses (bits of TestDriverSetup::refusedExtensions).
enum
{
  TestExtMidiController = 1,
  TestExtScrub = 2,
  TestExtVUMeter = 4,
  TestExtSmpte = 8,
  TestExtFxFactory = 16,
  TestExtMixdown = 32
};

struct TestDriverSetup
{
  // The device reports CLSID_VlwTestForeignDevice instead of the
  // multimedia device's class.
  int foreignDevice;
  // The driver object answers no IWaveDev.
  int noWaveDevice;
  // What IWaveDev::Open returns.
  HRESULT openResult;
  // TestExt* bits; the default refuses ISmpte, as the sound-card driver.
  int refusedExtensions;
  // What IConfig::Configure returns.
  int configureResult;
  // The wave-file folder; empty: the engine's DataDir.
  char waveDir[MAX_PATH];
  // Device and extension calls that fail with E_FAIL, each name followed by
  // ';' (for example "Stop;EnableLoopPlay;"). A failing GetSampleRate
  // answers 0.
  char failingCalls[256];
  // What IsPlaying and IsRecording answer.
  int playing;
  int recording;
  // The file system opens, splits and deletes wave files on the disk, as the
  // engine's own disk file system does (the sound-card driver embeds that
  // one); otherwise those calls answer E_NOTIMPL.
  int diskFiles;
  // The bus every input reports; 0 stands for the mono input bus (4).
  int inputBus;
};

// Exported by the library (undecorated names).
typedef void(__cdecl* TestDriverSetupProc)(const TestDriverSetup* setup);
// The calls the engine made on the driver since the last setup, each name
// followed by ';' (Open; Configure; QueryExtension as "Ext:<name>"; the
// transport, channel and extension calls as "Name(arguments)", e.g.
// "SetPosition(5,0);").
typedef int(__cdecl* TestDriverGetLogProc)(char* buffer, int size);
// Driver objects alive.
typedef int(__cdecl* TestDriverObjectCountProc)();
// The effect-factory table the device hands out.
typedef void*(__cdecl* TestDriverFxFactoryProc)();
// Hands the device a recorded take of input (clip is a CAudEvent*, which
// passes to whoever collects it): the next GetRecordEvents(input) adds
// (sample, clip) to its track, takes in the order given, and forgets them.
// Setups leave pending takes alone. 0 when 16 takes are pending already.
typedef int(__cdecl* TestDriverAddRecordEventProc)(int input, long sample, void* clip);
// Writes 1 through the pointer held in *context (a fault when invalid).
typedef void(__cdecl* TestDriverWriteThroughProc)(void* context);

inline void TestDriverDefaultSetup(TestDriverSetup* setup)
{
  ZeroMemory(setup, sizeof *setup);
  setup->refusedExtensions = TestExtSmpte;
  setup->configureResult = 1;
}
