// The engine as the fuzz targets that read audio archives (the archive's
// own, the work file's) and their seed writers open it: once per process,
// with the tests' driver library (whose file system keeps wave files on the
// disk), over data and picture folders in a scratch folder of the caller's.
// The data folder holds the wave files that the seeds name, so that a
// seed's file table resolves in the fuzzer as it did when the seed was
// written.
#pragma once

#include <string>
#include <vector>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/ArchiveImageSupport.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "audio/engine/tests/WaveFileTestSupport.h"

// A mono 16-bit wave file of the data folder: a ramp of count samples.
struct ArchiveFuzzWave
{
  const char* name;
  int first;
  int count;
  DWORD rate;
};

// The names the seeds use; the last at another rate than the others.
const ArchiveFuzzWave kArchiveFuzzWaves[] = {
  {"a.wav", 0, 300, 44100},   {"c.wav", 1000, 200, 44100}, {"d.wav", 5000, 100, 44100},
  {"e.wav", -9000, 40, 44100}, {"v.wav", 40, 10, 44100},    {"slow.wav", 7, 64, 11025},
};

class CArchiveFuzzEngine
{
public:
  explicit CArchiveFuzzEngine(const CTestFolder& scratch)
      : m_dataDir(scratch.MakeFolders("Data")), m_pictureDir(scratch.MakeFolders("Pics"))
  {
    bool written = true;
    for (const ArchiveFuzzWave& wave : kArchiveFuzzWaves)
      written = written && CTestFolder::WriteBytes(DataFile(wave.name),
                                                   RiffWave(Chunk("fmt ", FormatBody(1, 1, wave.rate, 16, 2)) +
                                                            Chunk("data", Ramp16(wave.count, wave.first))));
    TestDriverSetup setup;
    TestDriverDefaultSetup(&setup);
    setup.diskFiles = 1;
    m_driver.Setup(setup);
    m_bOpen = written && m_driver.IsLoaded() && AudOpen(AudTestDriverPath().c_str(), 1, 16) == AudStatusOk;
    // Opening read the settings: the folders are set after it.
    lstrcpynA(theAudCfg.m_szDataDir, m_dataDir.c_str(), CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szPictureDir, m_pictureDir.c_str(), CAudConfig::FolderSize);
    ForgetLastChunk();
  }
  ~CArchiveFuzzEngine()
  {
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }
  CArchiveFuzzEngine(const CArchiveFuzzEngine&) = delete;
  CArchiveFuzzEngine& operator=(const CArchiveFuzzEngine&) = delete;

  bool IsOpen() const { return m_bOpen; }
  std::string DataFile(const char* name) const { return m_dataDir + "\\" + name; }

  // Reads a chunk without clips: the bodies that no clip took from the chunk
  // read before go, so that nothing of one input is left for the next.
  static void ForgetLastChunk()
  {
    const unsigned char noClips[] = {'a', 'u', 'd', '1', 8, 0, 0, 0, 0, 0, 0, 0, 'f', 'r', 'e', 'f', 0, 0, 0, 0};
    CGlobalMemFile image(std::vector<unsigned char>(noClips, noClips + sizeof noClips));
    CAudArchive::ReadChunk(image.File());
    AudClearHR();
  }

private:
  CTestDriverLibrary m_driver;
  std::string m_dataDir;
  std::string m_pictureDir;
  bool m_bOpen = false;
};
