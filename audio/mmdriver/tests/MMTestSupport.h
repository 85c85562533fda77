// Helpers of the driver's tests: a hand-made list of wave devices, a
// scratch folder per process and INI file access.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <unknwn.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "audio/engine/entry/AudLib.h"
#include "audio/mmdriver/settings/WaveDeviceList.h"
#include "tests/support/files/RemoveTestFolder.h"

struct FakeCard
{
  WORD manufacturer;
  WORD product;
  DWORD driverVersion;
  const char* name;
  DWORD support;     // output only: WAVECAPS_* bits
  MMRESULT capsError;
};

class CFakeWaveDevices final : public IWaveDeviceList
{
public:
  std::vector<FakeCard> outputs;
  std::vector<FakeCard> inputs;

  UINT OutputCount() const override { return static_cast<UINT>(outputs.size()); }
  UINT InputCount() const override { return static_cast<UINT>(inputs.size()); }
  MMRESULT OutputCaps(UINT device, WAVEOUTCAPSA* caps) const override
  {
    if (device >= outputs.size())
      return MMSYSERR_BADDEVICEID;
    const FakeCard& card = outputs[device];
    if (card.capsError)
      return card.capsError;
    ZeroMemory(caps, sizeof *caps);
    caps->wMid = card.manufacturer;
    caps->wPid = card.product;
    caps->vDriverVersion = card.driverVersion;
    lstrcpynA(caps->szPname, card.name, MAXPNAMELEN);
    caps->dwSupport = card.support;
    caps->wChannels = 2;
    return MMSYSERR_NOERROR;
  }
  MMRESULT InputCaps(UINT device, WAVEINCAPSA* caps) const override
  {
    if (device >= inputs.size())
      return MMSYSERR_BADDEVICEID;
    const FakeCard& card = inputs[device];
    if (card.capsError)
      return card.capsError;
    ZeroMemory(caps, sizeof *caps);
    caps->wMid = card.manufacturer;
    caps->wPid = card.product;
    caps->vDriverVersion = card.driverVersion;
    lstrcpynA(caps->szPname, card.name, MAXPNAMELEN);
    caps->wChannels = 2;
    return MMSYSERR_NOERROR;
  }
};

// A fresh folder under T:\ (the test prefix's scratch drive) or the
// temporary folder, unique to the process and the name; removed at the end.
class CMMTestFolder
{
public:
  explicit CMMTestFolder(const char* name)
  {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    m_path = std::string(temp) + "mmdrv_" + name + "_" + std::to_string(GetCurrentProcessId());
    Remove();
    CreateDirectoryA(m_path.c_str(), nullptr);
  }
  ~CMMTestFolder() { Remove(); }
  std::string operator/(const std::string& file) const { return m_path + "\\" + file; }
  const std::string& Path() const { return m_path; }

private:
  void Remove() { RemoveTestFolder(m_path); }
  std::string m_path;
};

inline void WriteTextFile(const std::string& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string IniValue(const std::string& path, const char* section, const char* key)
{
  char text[512] = "";
  GetPrivateProfileStringA(section, key, "\x01missing", text, sizeof text, path.c_str());
  return text;
}

inline bool IniHasSection(const std::string& path, const char* section)
{
  char keys[512] = "";
  return GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, path.c_str()) > 0;
}

// The driver profiles the cards on its first open, after asking the user.
// The tests' settings files say that has been done, unless the test set
// Profiled itself.
inline void MarkProfiled(const std::string& ini)
{
  if (IniValue(ini, "Wave", "Profiled") == "\x01missing")
    WritePrivateProfileStringA("Wave", "Profiled", "1", ini.c_str());
}

// The folder of the test program.
inline std::string MMTestProgramFolder()
{
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string result(path, length);
  return result.substr(0, result.find_last_of('\\') + 1);
}

// The engine's track limit as the wave device reads it: unlimited while
// this object lives (the engine is opened without a driver it can load).
class UnlimitedTracks
{
public:
  UnlimitedTracks() { AudOpen("T:\\no-such-driver.dll", 0, 0x7FFFFFFF); }
  ~UnlimitedTracks() { AudClose(); }
};

// The driver object a wave device of the tests forwards IUnknown to: it
// answers no interface and counts nothing.
class NoOuter : public IUnknown
{
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
  {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};
