// Helpers of the audio-archive tests: the engine open on the tests' driver
// with wave files on the disk, and the chunk images of ArchiveImageSupport.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tests/ArchiveImageSupport.h"
#include "audio/engine/tests/ClipTestSupport.h"

// The engine open on the tests' driver, whose file system keeps the wave
// files on the disk in the fixture's data folder. The clips go before the
// engine closes (closing ends every file reference).
class ArchiveTest : public ClipTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_driver.IsLoaded()) << "missing " << AudTestDriverPath();
    TestDriverSetup setup;
    TestDriverDefaultSetup(&setup);
    setup.diskFiles = 1;
    m_driver.Setup(setup);
    ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
    // Opening read AUD.INI over the fixture's folders.
    SetDataFolder(m_dataDir);
    lstrcpynA(theAudCfg.m_szPictureDir, m_pictureDir.c_str(), CAudConfig::FolderSize);
    AudClearHR();
  }
  void TearDown() override
  {
    DestroyClips();
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }

  void DestroyClips()
  {
    for (CAudEvent* clip : m_clips)
      CAudEvent::Destroy(clip);
    m_clips.clear();
  }

  static void SetDataFolder(const std::string& folder)
  {
    lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
  }

  // Writes a chunk of the clips' bodies into file, then their event
  // records; the chunk's end position goes to chunkEnd.
  static void SaveSong(CFile& file, const std::vector<CAudEvent*>& clips, long* chunkEnd = nullptr)
  {
    ASSERT_EQ(1, CAudArchive::CreateChunk(file));
    for (CAudEvent* clip : clips)
      ASSERT_EQ(1, CAudArchive::AddToChunk(clip));
    ASSERT_EQ(1, CAudArchive::SaveChunk()) << std::hex << theAudHR;
    if (chunkEnd)
      *chunkEnd = file.GetPosition();
    for (CAudEvent* clip : clips)
      ASSERT_EQ(1, CAudArchive::Write(file, clip));
  }

  // Reads count event records from file (after its chunk was read); the
  // clips made are the fixture's, null where a record made none.
  std::vector<CAudEvent*> ReadRecords(CFile& file, int count)
  {
    std::vector<CAudEvent*> clips;
    for (int i = 0; i < count; ++i) {
      CAudEvent* clip = reinterpret_cast<CAudEvent*>(1);
      const int result = CAudArchive::Read(file, &clip);
      EXPECT_EQ(result != 0, clip != nullptr);
      if (clip)
        m_clips.push_back(clip);
      clips.push_back(clip);
    }
    return clips;
  }

  // The status and the low word of the last error, cleared.
  static std::pair<AudStatus, UINT> LastError()
  {
    UINT code = 0;
    const AudStatus status = AudGetLastError(&code, nullptr);
    return {status, code};
  }

  CTestDriverLibrary m_driver;
};
