// CMMConfig: the sound-card driver's settings and its IConfig. Sections
// "Wave" and "Debug" of "AUDMM.INI" beside the driver library, plus the
// profiles of the configured output and input devices, kept in one section
// per device and falling back on the shipped "VEVUDAZU.INI".
#pragma once

#include "audio/engine/driver/WaveDev.h"
#include "audio/mmdriver/MMDrvApi.h"
#include "audio/mmdriver/settings/DeviceProfile.h"
#include "audio/mmdriver/settings/WaveDeviceList.h"
#include "util/settings/IniFile.h"

// What names a device's profile section: its manufacturer, product, driver
// version and product name, from either direction's capabilities.
struct WaveDeviceIdentity
{
  WORD manufacturer;
  WORD product;
  DWORD driverVersion;
  char name[MAXPNAMELEN];
};

VLWAUDMM_API WaveDeviceIdentity IdentityOf(const WAVEOUTCAPSA& caps);
VLWAUDMM_API WaveDeviceIdentity IdentityOf(const WAVEINCAPSA& caps);

class CMMWaveDev;
class IWaveCore;

class VLWAUDMM_API CMMConfig : public IConfig, public CIniFile
{
public:
  // "AUDMM.INI" in the folder of the driver library.
  CMMConfig(HINSTANCE driverModule, IUnknown* outer);
  // The given INI file (the shipped profiles beside it) over the given
  // devices.
  CMMConfig(const char* iniPath, IUnknown* outer, const IWaveDeviceList& devices);
  virtual ~CMMConfig();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // The settings dialogs (see MMConfigure).
  int STDMETHODCALLTYPE Configure(HWND parent) override;
  // The wave device and core the dialogs ask and the profiler measures
  // with; either may be null.
  void AttachWaveDevice(CMMWaveDev* device, IWaveCore* core)
  {
    m_pWaveDev = device;
    m_pCore = core;
  }

  // Loads (0) or stores (1) the settings and profiles; loading applies the
  // checks of each value. Always 1.
  BOOL UpdateData(int save) override;
  // Moves the output block (&m_outputProfile[0], device DriverID) or the
  // input block (device WaveInID). 1 when the device is -1 or the transfer
  // ran; 0 when its capabilities cannot be read (the block stays).
  int XferProfile(int save, DeviceProfile* block);
  // Fs from a 11025, 22050, 44100 or 48000 Hz format (plus 4 for mono); 0
  // and Fs unchanged for another rate.
  int SetFormat(const WAVEFORMATEX* format);

  // "%u.%u.%04x" and the older "%u.%u.%04x %s" (brackets as parentheses),
  // both in one shared buffer.
  static const char* ProfileSectionName(const WaveDeviceIdentity& device);
  static const char* OldProfileSectionName(const WaveDeviceIdentity& device);
  // Replaces a section of the older name in iniPath by a new section that
  // holds only the device's name; nothing when there is none.
  static void MigrateProfileSection(const WaveDeviceIdentity& device, const char* iniPath);

  // The path of "VEVUDAZU.INI".
  const char* GetShippedProfilesName() const { return m_szShippedPath; }
  const IWaveDeviceList& Devices() const { return *m_pDevices; }

  // [Wave]
  int m_nDriverID;
  int m_nWaveInID;
  long m_lQueueMS;
  long m_lScrubMS;
  long m_lScrubLoops;
  int m_nMultiMix;
  int m_bHalfDuplex;
  int m_nFs;
  int m_bAltTiming;
  int m_nSyncMaxErr;
  int m_nSyncDivisor;
  int m_bProfiled;
  int m_nFirstWaveOpen;
  int m_nSmpteMode;
  int m_nWaveInBuffers;
  int m_nWaveOutBuffers;
  int m_bLowLatency;
  int m_bLinkSendPan;
  int m_nOldPreSync;
  // [Debug]
  int m_nTraceISR;
  int m_nCore;

  DeviceProfile m_outputProfile[DeviceProfileRows];
  DeviceProfile m_inputProfile[DeviceProfileRows];

  CMMConfig(const CMMConfig&) = delete;
  CMMConfig& operator=(const CMMConfig&) = delete;

private:
  void Init();
  void XferProfileKey(int save, const char* section, int key, DeviceProfile* block);

  IUnknown* m_pOuter;
  const IWaveDeviceList* m_pDevices;
  CMMWaveDev* m_pWaveDev = nullptr;
  IWaveCore* m_pCore = nullptr;
  char m_szShippedPath[PathSize];
};
