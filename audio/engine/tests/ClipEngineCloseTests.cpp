// A clip that outlives the engine: closing the engine lets go of every wave
// file as it always does (files closed, the engine's unsaved files deleted),
// and a clip that still holds a reference afterwards finds its audio gone
// instead of reaching into a freed reference. Letting go of the clip later
// touches no file, not even a new file of the same name.
#include "audio/engine/tests/ArchiveTestSupport.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"

namespace {

using ClipEngineCloseTest = ArchiveTest;

TEST_F(ClipEngineCloseTest, AClipThatOutlivesTheEngineFindsItsAudioGone)
{
  // Clips of the test's own, not destroyed before the engine closes.
  CAudEvent* made = CAudEvent::Create();
  CAudEvent* outside = CAudEvent::Create();
  ASSERT_NE(nullptr, made);
  ASSERT_NE(nullptr, outside);
  ASSERT_TRUE(AppendFile(made, "made.wav", ClipTestRamp(10, 500)));
  ASSERT_TRUE(AppendFile(outside, "outside.wav", ClipTestRamp(-10, 400)));
  outside->GetImp()->GetRegion(0).GetFileRef()->SetExternal(TRUE);
  CAudEvent* clone = made->CreateClone();
  ASSERT_NE(nullptr, clone);

  AudClose();
  ASSERT_EQ(0, CAudEngine::GetOpenCount());
  // What closing always does: no live reference is left, the engine's own
  // unsaved file is deleted and the outside file is closed.
  EXPECT_EQ(nullptr, CFileRef::GetFirst());
  EXPECT_FALSE(PictureTestFileExists(DataFile("made.wav")));
  EXPECT_TRUE(PictureTestFileExists(DataFile("outside.wav")));

  // The clips keep their regions; reading their audio fails.
  for (CAudEvent* clip : {made, clone, outside}) {
    const long duration = clip->GetDuration();
    EXPECT_EQ(clip == outside ? 400 : 500, duration);
    std::vector<int16_t> samples(static_cast<size_t>(duration));
    AudClearHR();
    EXPECT_EQ(0, clip->GetWaveData(0, duration, samples.data()));
    EXPECT_EQ(AUD_E_CREATE, theAudHR);
    uint32_t point = 0;
    CFileRef* pending = nullptr;
    EXPECT_EQ(0, clip->GetWavePicture(0, duration, &point, 1, &pending));
    EXPECT_EQ(nullptr, pending);
  }
  EXPECT_TRUE(DeleteFileA(DataFile("outside.wav").c_str())) << GetLastError();

  // A new session makes a file of the same name; the old clips letting go
  // of their references leave it alone.
  ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
  SetDataFolder(m_dataDir);
  lstrcpynA(theAudCfg.m_szPictureDir, m_pictureDir.c_str(), CAudConfig::FolderSize);
  CAudEvent* fresh = RampClip("made.wav", 7, 300);
  CAudEvent::Destroy(made);
  CAudEvent::Destroy(clone);
  CAudEvent::Destroy(outside);
  EXPECT_TRUE(PictureTestFileExists(DataFile("made.wav")));
  EXPECT_EQ(ClipTestRamp(7, 300), Samples(fresh));
}

}  // namespace
