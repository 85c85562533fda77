// Helpers of the wave-import tests: a data folder for the converted files,
// progress sinks, and reading back what the import wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/tests/WaveFileTestSupport.h"
#include "audio/engine/wave/RiffWaveFile.h"

// A scratch folder made the engine's data folder for the test's life (the
// converted files go there), with the engine's own file system over it.
class CImportDataFolder
{
public:
  CImportDataFolder() : m_folder("import")
  {
    std::strncpy(theAudCfg.m_szDataDir, m_folder.Path().c_str(), sizeof theAudCfg.m_szDataDir - 1);
  }
  std::string Path(const std::string& name) const { return m_folder.Path(name); }
  IFileSys* FileSys() const { return &AudGetOwnFileSys(); }

  // Names of the files in the folder whose name starts with prefix.
  std::vector<std::string> Files(const char* prefix = "") const
  {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((m_folder.Path() + "\\" + prefix + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
      return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
  }

private:
  CWaveSettingsGuard m_settings; // restores the data folder
  CTestFolder m_folder;
};

// A wave file read back whole: its format and its samples.
struct CReadWave
{
  HRESULT result = E_FAIL;
  WAVEFORMATEX format{};
  std::vector<int16_t> samples; // for 16-bit files

  explicit CReadWave(const std::string& path)
  {
    CRiffWaveFile file;
    result = file.Open(path.c_str(), AUD_FILE_READ, 0);
    if (FAILED(result))
      return;
    result = file.GetWaveFormat(&format, sizeof format);
    const long frames = file.GetDuration();
    if (FAILED(result) || frames < 0 || format.wBitsPerSample != 16)
      return;
    samples.resize(static_cast<size_t>(frames) * format.nChannels + format.nChannels);
    if (file.Read(reinterpret_cast<char*>(samples.data()), frames) != frames)
      result = AUD_E_READ;
    samples.resize(static_cast<size_t>(frames) * format.nChannels);
  }
};

// Answers every progress report, asking to abort from the given call on
// (0: never).
class CImportProgressSink : public CAudProgressAdvise
{
public:
  explicit CImportProgressSink(int abortAtCall = 0) : m_abortAt(abortAtCall)
  {
    AudSetProgressAdvise(this);
  }
  ~CImportProgressSink() { AudSetProgressAdvise(nullptr); }
  CImportProgressSink(const CImportProgressSink&) = delete;
  CImportProgressSink& operator=(const CImportProgressSink&) = delete;

  BOOL OnProgress(long done, long total, const char*, int) override
  {
    if (done == 0 && total == 0)
      return TRUE; // the end
    ++m_calls;
    return m_abortAt == 0 || m_calls < m_abortAt;
  }
  int Calls() const { return m_calls; }

private:
  int m_abortAt;
  int m_calls = 0;
};

// A RIFF wave file of the given format over raw audio bytes.
inline std::string ImportWaveBytes(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                   const std::string& audio)
{
  const uint16_t blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  return RiffWave(Chunk("fmt ", FormatBody(tag, channels, rate, bits, blockAlign, 16)) +
                  Chunk("data", audio));
}

// A clip destroyed with the test.
struct ClipHolder
{
  CAudEvent* clip = CAudEvent::Create();
  ~ClipHolder() { CAudEvent::Destroy(clip); }
};

// Every sample of the clip; empty when it cannot be read.
inline std::vector<int16_t> ClipSamples(const CAudEvent* clip)
{
  std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
  if (!samples.empty() && !clip->GetWaveData(0, clip->GetDuration(), samples.data()))
    samples.clear();
  return samples;
}
