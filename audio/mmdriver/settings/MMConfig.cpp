// Loading and storing the driver's settings.
#include "audio/mmdriver/settings/MMConfig.h"

#include "audio/mmdriver/dialogs/MMConfigure.h"
#include "audio/mmdriver/entry/MMModule.h"

#include <cstdio>
#include <cstring>

namespace {

const char kWave[] = "Wave";
const char kDebug[] = "Debug";

// Rates of the format indexes 0..3 (and 4..7 in mono).
const long kRates[4] = {11025, 22050, 44100, 48000};

// Without devices the highest id is -1, so every id ends as -1. With two devices, 5 becomes 1 and
// -7 becomes -1.
void ClampDevice(int* id, UINT count)
{
  const int highest = static_cast<int>(count) - 1;
  if (*id > highest)
    *id = highest;
  if (*id < -1)
    *id = -1;
}

// One body serves both directions because the output and input capabilities name these fields
// alike.
template <class Caps>
WaveDeviceIdentity MakeIdentity(const Caps& caps)
{
  WaveDeviceIdentity id = {};
  id.manufacturer = caps.wMid;
  id.product = caps.wPid;
  id.driverVersion = caps.vDriverVersion;
  std::memcpy(id.name, caps.szPname, sizeof id.name);
  id.name[sizeof id.name - 1] = '\0';
  return id;
}

} // namespace

WaveDeviceIdentity IdentityOf(const WAVEOUTCAPSA& caps) { return MakeIdentity(caps); }
WaveDeviceIdentity IdentityOf(const WAVEINCAPSA& caps) { return MakeIdentity(caps); }

CMMConfig::CMMConfig(HINSTANCE driverModule, IUnknown* outer)
    : CIniFile(driverModule), m_pOuter(outer), m_pDevices(&SystemWaveDevices())
{
  // Must come before Init, which derives the folder of the shipped profiles from m_szPath.
  ReplaceFileName("AUDMM.INI");
  Init();
}

CMMConfig::CMMConfig(const char* iniPath, IUnknown* outer, const IWaveDeviceList& devices)
    : CIniFile(iniPath), m_pOuter(outer), m_pDevices(&devices)
{
  Init();
}

CMMConfig::~CMMConfig() = default;

void CMMConfig::Init()
{
  std::strcpy(m_szShippedPath, m_szPath);
  char* slash = std::strrchr(m_szShippedPath, '\\');
  // The length up to and including the last backslash: for "C:\A\AUDMM.INI" it is 5, and the
  // shipped name is written from there. Without a backslash it is 0 and the bare name remains.
  const size_t folder = slash ? static_cast<size_t>(slash - m_szShippedPath + 1) : 0;
  if (folder + sizeof "VEVUDAZU.INI" <= sizeof m_szShippedPath)
    std::strcpy(m_szShippedPath + folder, "VEVUDAZU.INI");
  // Gives each setting a usable value until UpdateData loads the stored ones.
  m_nDriverID = 0;
  m_nWaveInID = 0;
  m_lQueueMS = 100;
  m_lScrubMS = 100;
  m_lScrubLoops = 20;
  m_nMultiMix = 8;
  m_bHalfDuplex = 1;
  m_nFs = 2;
  m_bAltTiming = 0;
  m_nSyncMaxErr = 10;
  m_nSyncDivisor = 8;
  m_bProfiled = 0;
  m_nFirstWaveOpen = 0;
  m_nSmpteMode = 1;
  m_nWaveInBuffers = 8;
  m_nWaveOutBuffers = 8;
  m_bLowLatency = 0;
  m_bLinkSendPan = 1;
  m_nOldPreSync = 1;
  m_nTraceISR = 0;
  m_nCore = 0;
  // Four keys fill all eight rows of a block, as each key sets rows i and i + 4.
  for (int i = 0; i < DeviceProfileKeys; ++i) {
    ParseProfileKey("", i, m_outputProfile);
    ParseProfileKey("", i, m_inputProfile);
  }
}

HRESULT STDMETHODCALLTYPE CMMConfig::QueryInterface(REFIID iid, void** out)
{
  // Identity and lifetime belong to the outer object when there is one. Without it, no interface
  // is handed out, and AddRef and Release return a constant 1 and never delete, so whoever created
  // the object must destroy it.
  if (!m_pOuter) {
    if (out)
      *out = nullptr;
    return E_NOINTERFACE;
  }
  return m_pOuter->QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE CMMConfig::AddRef()
{
  return m_pOuter ? m_pOuter->AddRef() : 1;
}

ULONG STDMETHODCALLTYPE CMMConfig::Release()
{
  return m_pOuter ? m_pOuter->Release() : 1;
}

int STDMETHODCALLTYPE CMMConfig::Configure(HWND parent)
{
  // Gathers the pointers left by AttachWaveDevice; device and core are still null if it was not
  // called.
  MMDialogContext context;
  context.module = MMGetInstance();
  context.config = this;
  context.device = m_pWaveDev;
  context.core = m_pCore;
  return MMConfigure(context, parent);
}

BOOL CMMConfig::UpdateData(int save)
{
  Xfer(save, kWave, "DriverID", &m_nDriverID, 0);
  // Clamped at once, because the id is handed to the WaveInID transfer next and then used by
  // XferProfile to ask for capabilities.
  if (!save)
    ClampDevice(&m_nDriverID, m_pDevices->OutputCount());
  Xfer(save, kWave, "WaveInID", &m_nWaveInID, m_nDriverID);
  if (!save)
    ClampDevice(&m_nWaveInID, m_pDevices->InputCount());
  // An output of -1 skips both profiles; an input of -1 skips only its own, inside XferProfile.
  if (m_nDriverID != -1) {
    XferProfile(save, m_outputProfile);
    XferProfile(save, m_inputProfile);
  }
  Xfer(save, kWave, "QueueMS", &m_lQueueMS, 100L);
  Xfer(save, kWave, "ScrubMS", &m_lScrubMS, 100L);
  Xfer(save, kWave, "ScrubLoops", &m_lScrubLoops, 20L);
  Xfer(save, kWave, "MultiMix", &m_nMultiMix, 8);
  Xfer(save, kWave, "HalfDuplex", &m_bHalfDuplex, 1);
  Xfer(save, kWave, "Fs", &m_nFs, 2);
  Xfer(save, kWave, "AltTiming", &m_bAltTiming, 0);
  Xfer(save, kWave, "SyncMaxErr", &m_nSyncMaxErr, 10);
  Xfer(save, kWave, "SyncDivisor", &m_nSyncDivisor, 8);
  Xfer(save, kWave, "Profiled", &m_bProfiled, 0);
  Xfer(save, kWave, "FirstWaveOpen", &m_nFirstWaveOpen, 0);
  Xfer(save, kWave, "SmpteMode", &m_nSmpteMode, 1);
  Xfer(save, kWave, "WaveInBuffers", &m_nWaveInBuffers, 8);
  Xfer(save, kWave, "WaveOutBuffers", &m_nWaveOutBuffers, 8);
  Xfer(save, kWave, "LowLatency", &m_bLowLatency, 0);
  Xfer(save, kWave, "LinkSendPan", &m_bLinkSendPan, 1);
  Xfer(save, kWave, "OldPreSync", &m_nOldPreSync, 1);
  // Only loaded values are checked; storing writes the members as they stand. A value out of range
  // is replaced, not moved to the nearest limit: a ScrubMS of 300 becomes 100, not 250.
  if (!save) {
    if (m_lQueueMS <= 0)
      m_lQueueMS = 40;
    if (m_lScrubMS <= 0 || m_lScrubMS > 250)
      m_lScrubMS = 100;
    if (m_nMultiMix < 1 || m_nMultiMix > 64)
      m_nMultiMix = 8;
    // Fs is a format index like the profile rows, 0 to 7; the fallback 2 is 44100 Hz stereo.
    if (m_nFs < 0 || m_nFs > 7)
      m_nFs = 2;
    if (m_nSyncMaxErr <= 0)
      m_nSyncMaxErr = 10;
    if (m_nSyncDivisor <= 0)
      m_nSyncDivisor = 8;
    if (m_nWaveInBuffers < 2)
      m_nWaveInBuffers = 8;
    if (m_nWaveOutBuffers < 2)
      m_nWaveOutBuffers = 8;
    if (m_nOldPreSync < 0)
      m_nOldPreSync = 1;
  }
  Xfer(save, kDebug, "TraceISR", &m_nTraceISR, 0);
  Xfer(save, kDebug, "Core", &m_nCore, 0);
  return 1;
}

int CMMConfig::XferProfile(int save, DeviceProfile* block)
{
  // The block is recognised by its address, so any pointer other than m_outputProfile, even to a
  // copy of it, is treated as the input block.
  const bool output = block == m_outputProfile;
  const int device = output ? m_nDriverID : m_nWaveInID;
  if (device == -1)
    return 1;
  WaveDeviceIdentity identity;
  if (output) {
    WAVEOUTCAPSA caps = {};
    if (m_pDevices->OutputCaps(static_cast<UINT>(device), &caps) != MMSYSERR_NOERROR)
      return 0;
    identity = IdentityOf(caps);
  } else {
    WAVEINCAPSA caps = {};
    if (m_pDevices->InputCaps(static_cast<UINT>(device), &caps) != MMSYSERR_NOERROR)
      return 0;
    identity = IdentityOf(caps);
  }
  // Must run before the keys are transferred: it empties the section of the current name when an
  // older one exists, and would otherwise delete what had just been written.
  MigrateProfileSection(identity, m_szPath);
  char section[64];
  // Copied because the returned buffer is shared and the next call that builds a section name
  // overwrites it.
  std::snprintf(section, sizeof section, "%s", ProfileSectionName(identity));
  if (save)
    WritePrivateProfileStringA(section, "Name", identity.name, m_szPath);
  for (int key = 0; key < DeviceProfileKeys; ++key)
    XferProfileKey(save, section, key, block);
  return 1;
}

// Loading tries the user's file, then the shipped one, then the defaults, and stores what a
// fallback gave in the user's file, so that the next load finds it there. Saving goes straight to
// the last step.
void CMMConfig::XferProfileKey(int save, const char* section, int key, DeviceProfile* block)
{
  char name[2] = {static_cast<char>('0' + key), '\0'};
  char text[256];
  bool writeBack = save != 0;
  if (!save) {
    GetPrivateProfileStringA(section, name, "", text, sizeof text, m_szPath);
    if (!text[0]) {
      GetPrivateProfileStringA(section, name, "", text, sizeof text, m_szShippedPath);
      if (text[0]) {
        // The shipped profile becomes the user's own.
        WritePrivateProfileStringA(section, name, text, m_szPath);
        // Three nulls ask Windows to flush its cached copy of the INI file.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_szPath);
      } else {
        // Neither file has the key: the defaults that ParseProfileKey fills in are written out
        // below.
        writeBack = true;
      }
    }
    // A line with too few numbers is completed in memory only; the file keeps the short line until
    // the next save.
    ParseProfileKey(text, key, block);
  }
  if (writeBack) {
    FormatProfileKey(block, key, text, sizeof text);
    WritePrivateProfileStringA(section, name, text, m_szPath);
  }
}

int CMMConfig::SetFormat(const WAVEFORMATEX* format)
{
  if (!format)
    return 0;
  for (int i = 0; i < 4; ++i) {
    if (static_cast<long>(format->nSamplesPerSec) == kRates[i]) {
      // 48000 Hz mono gives 3 + 4 = 7, and 44100 Hz with two channels gives 2. Any channel count
      // other than 1 is taken as stereo.
      m_nFs = i + (format->nChannels == 1 ? 4 : 0);
      return 1;
    }
  }
  return 0;
}

namespace {
// Shared by both name functions: a returned name holds only until the next call of either, and
// threads share it too. The longest older name, 20 characters of numbers, a space and 31 of device
// name, fits.
char g_sectionName[MAXPNAMELEN + 32];
}

const char* CMMConfig::ProfileSectionName(const WaveDeviceIdentity& device)
{
  // Manufacturer 1, product 100 and version 0x0500 give "1.100.0500".
  std::snprintf(g_sectionName, sizeof g_sectionName, "%u.%u.%04x",
                static_cast<unsigned>(device.manufacturer), static_cast<unsigned>(device.product),
                static_cast<unsigned>(device.driverVersion));
  return g_sectionName;
}

const char* CMMConfig::OldProfileSectionName(const WaveDeviceIdentity& device)
{
  // Works on a copy, so the device's own name keeps its brackets. In a section name a closing
  // bracket would end the INI header early: "Line [USB]" becomes "Line (USB)".
  char name[MAXPNAMELEN];
  std::memcpy(name, device.name, sizeof name);
  name[sizeof name - 1] = '\0';
  for (char* p = name; *p; ++p) {
    if (*p == '[')
      *p = '(';
    else if (*p == ']')
      *p = ')';
  }
  std::snprintf(g_sectionName, sizeof g_sectionName, "%u.%u.%04x %s",
                static_cast<unsigned>(device.manufacturer), static_cast<unsigned>(device.product),
                static_cast<unsigned>(device.driverVersion), name);
  return g_sectionName;
}

void CMMConfig::MigrateProfileSection(const WaveDeviceIdentity& device, const char* iniPath)
{
  // Kept apart from the shared buffer, as ProfileSectionName below reuses it.
  char oldName[sizeof g_sectionName];
  std::snprintf(oldName, sizeof oldName, "%s", OldProfileSectionName(device));
  char keys[64];
  // A null key asks for the names of the section's keys, and 0 means there are none. Only their
  // presence matters, so a list cut to 64 bytes is enough.
  if (GetPrivateProfileStringA(oldName, nullptr, "", keys, sizeof keys, iniPath) == 0)
    return;
  // The older values are not carried over: the keys then come from the
  // shipped profiles or the defaults.
  WritePrivateProfileStringA(oldName, nullptr, nullptr, iniPath);
  const char* newName = ProfileSectionName(device);
  // A null key deletes the whole section, so XferProfileKey finds no keys 0 to 3 when it loads
  // next.
  WritePrivateProfileStringA(newName, nullptr, nullptr, iniPath);
  WritePrivateProfileStringA(newName, "Name", device.name, iniPath);
}
