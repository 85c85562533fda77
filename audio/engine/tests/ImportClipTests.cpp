// Clips filled from wave files and written out as wave files, and the
// time-stretch operations without the outside server. The engine stays
// closed: converted files go to the engine's own disk file system, whose
// data folder is a scratch folder here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/cliport/ClipStretch.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/ImportTestSupport.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// Checks the ways a wave file becomes a clip and a clip becomes a wave file, plus the bookkeeping
// of stretch batches. Left and Right compute each sample from its index, so source files and
// expected values come from the same two formulas. The fixture writes such a file into its scratch
// folder, a test imports it, and the test compares the clip's samples and the engine's files under
// "CV" or "FX" with what should be left. Engine files live as long as the clips or batch using
// them, so several tests close an inner scope before expecting a folder to be empty.
const size_t Frames = 3000;

// The cast keeps the low 16 bits, so the ramp wraps at full scale: index 0 gives -9000, 430 gives
// 32710, and 431 would be 32807 but becomes -32729.
int16_t Left(size_t i) { return static_cast<int16_t>(i * 97 - 9000); }
// The index becomes an int first, so the falling ramp is computed with signed numbers. It starts
// at 12000 where Left starts at -9000, so swapped channels show at the first sample.
int16_t Right(size_t i) { return static_cast<int16_t>(12000 - static_cast<int>(i) * 53); }

std::string MonoAudio()
{
  std::string audio;
  for (size_t i = 0; i < Frames; ++i)
    audio += LE16(static_cast<uint16_t>(Left(i)));
  return audio;
}

// Interleaved as PCM wave data requires: the left sample of a frame, then its right one.
std::string StereoAudio()
{
  std::string audio;
  for (size_t i = 0; i < Frames; ++i)
    audio += LE16(static_cast<uint16_t>(Left(i))) + LE16(static_cast<uint16_t>(Right(i)));
  return audio;
}

class ImportClip : public testing::Test
{
protected:
  void SetUp() override
  {
    // The setting is global to the process, so it is saved here for TearDown to restore. With it
    // at 0, a copy is made only when a test asks for one or the source's form needs it.
    m_copyOnImport = theAudCfg.m_bCopyOnImport;
    theAudCfg.m_bCopyOnImport = 0;
    // Same rate as the files made by Write; the export test also expects it in the header of a
    // clip that holds only silence.
    CAudTransport::SetSampleRate(44100);
  }
  void TearDown() override { theAudCfg.m_bCopyOnImport = m_copyOnImport; }

  // The tag goes into the header unchanged, so a test can make a file whose audio is well formed
  // but whose format is refused.
  std::string Write(const char* name, uint16_t channels, uint16_t tag = WAVE_FORMAT_PCM)
  {
    const std::string path = m_data.Path(name);
    CTestFolder::WriteBytes(path, ImportWaveBytes(tag, channels, 44100, 16,
                                                  channels == 2 ? StereoAudio() : MonoAudio()));
    return path;
  }

  // As a member of the fixture it outlives the clips declared in a test's body, so their files can
  // go before the folder does.
  CImportDataFolder m_data;
  int m_copyOnImport = 0;
};

TEST_F(ImportClip, RefersToAFileOfTheEnginesFormItself)
{
  const std::string source = Write("mono.wav", 1);
  {
    ClipHolder clip;
    ASSERT_EQ(1, clip.clip->ImportRiffWave(source.c_str(), nullptr, 0, 0));
    ASSERT_EQ(static_cast<long>(Frames), clip.clip->GetDuration());
    CFileRef* ref = clip.clip->GetImp()->GetRegion(0).GetFileRef();
    ASSERT_NE(nullptr, ref);
    // Windows file names ignore case, so the paths are compared without it.
    EXPECT_EQ(0, lstrcmpiA(source.c_str(), ref->GetFileName()));
    EXPECT_TRUE(ref->IsExternal());
    EXPECT_TRUE(m_data.Files("CV").empty());
    std::vector<int16_t> samples = ClipSamples(clip.clip);
    ASSERT_EQ(Frames, samples.size());
    EXPECT_EQ(Left(0), samples[0]);
    EXPECT_EQ(Left(Frames - 1), samples[Frames - 1]);
  }
  // The engine never deletes the user's file.
  EXPECT_TRUE(CTestFolder::Exists(source));
}

TEST_F(ImportClip, CopiesWhenAskedOrSetTo)
{
  const std::string source = Write("mono.wav", 1);
  for (int setting : {0, 1}) {
    theAudCfg.m_bCopyOnImport = setting;
    ClipHolder clip;
    // Exactly one of the two requests is on in each round: the argument when the setting is 0, the
    // setting when the argument is 0. Either alone must cause the copy.
    ASSERT_EQ(1, clip.clip->ImportRiffWave(source.c_str(), nullptr, 0, !setting));
    CFileRef* ref = clip.clip->GetImp()->GetRegion(0).GetFileRef();
    ASSERT_NE(nullptr, ref);
    EXPECT_NE(0, lstrcmpiA(source.c_str(), ref->GetFileName())) << setting;
    EXPECT_FALSE(ref->IsExternal());
    // One file in the second round as well, because the first round's clip was released at the end
    // of its pass.
    EXPECT_EQ(1u, m_data.Files("CV").size());
  }
  // The copies went with their clips.
  EXPECT_TRUE(m_data.Files("CV").empty());
}

TEST_F(ImportClip, StereoFillsLeftAndRightClips)
{
  const std::string source = Write("stereo.wav", 2);
  {
    ClipHolder left, right;
    CAudEvent* clips[2] = {left.clip, right.clip};
    ASSERT_EQ(1, CAudEventImp::Import(m_data.FileSys(), 0, source.c_str(), 0, clips));
    const std::vector<int16_t> l = ClipSamples(left.clip);
    const std::vector<int16_t> r = ClipSamples(right.clip);
    ASSERT_EQ(Frames, l.size());
    ASSERT_EQ(Frames, r.size());
    for (size_t i = 0; i < Frames; i += 101) {
      ASSERT_EQ(Left(i), l[i]) << i;
      ASSERT_EQ(Right(i), r[i]) << i;
    }
    // One file for each channel, although copying is off: neither clip can refer to the
    // interleaved source.
    EXPECT_EQ(2u, m_data.Files("CV").size());
  }
  EXPECT_TRUE(m_data.Files("CV").empty());
}

TEST_F(ImportClip, StereoIntoOneClipIsMixed)
{
  const std::string source = Write("stereo.wav", 2);
  ClipHolder clip;
  ASSERT_EQ(1, clip.clip->ImportRiffWave(source.c_str(), nullptr, 0, 0));
  const std::vector<int16_t> samples = ClipSamples(clip.clip);
  ASSERT_EQ(Frames, samples.size());
  for (size_t i = 0; i < Frames; i += 101) {
    const int sum = Left(i) + Right(i);
    // Half the sum, rounded down also below zero: -3 gives -((1 + 3) / 2) = -2, where plain
    // division would give -1. The sum is an int, so two loud samples cannot overflow it.
    ASSERT_EQ(sum >= 0 ? sum / 2 : -((1 - sum) / 2), samples[i]) << i;
  }
  EXPECT_EQ(1u, m_data.Files("CV").size());
}

TEST_F(ImportClip, FailureLeavesTheClipAsItWas)
{
  const std::string source = Write("odd.wav", 1, 0x1234);
  ClipHolder clip;
  // Gives the clip a length of its own, so that a failed import that emptied or replaced it would
  // show.
  ASSERT_EQ(1, clip.clip->InsertSilence(0, 100));
  theAudHR = 0;
  EXPECT_EQ(0, clip.clip->ImportRiffWave(source.c_str(), nullptr, 0, 0));
  EXPECT_EQ(AUD_E_BADFORMAT, theAudHR);
  EXPECT_EQ(100, clip.clip->GetDuration());
  EXPECT_TRUE(m_data.Files("CV").empty());

  CAudEvent* none[2] = {nullptr, nullptr};
  EXPECT_EQ(0, CAudEventImp::Import(m_data.FileSys(), 0, source.c_str(), 0, none));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  EXPECT_EQ(0, clip.clip->ImportRiffWave(nullptr, nullptr, 0, 0));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  // No driver is loaded, so there is no driver's file system to import from.
  EXPECT_EQ(0, clip.clip->ImportNative(source.c_str(), nullptr));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  EXPECT_EQ(100, clip.clip->GetDuration());
}

// Both exports, of a clip with audio and of one that holds silence only
// (written as 16-bit mono at the transport's rate).
TEST_F(ImportClip, ExportWritesTheClipsSamples)
{
  const std::string source = Write("mono.wav", 1);
  ClipHolder audio, silence;
  ASSERT_EQ(1, audio.clip->ImportRiffWave(source.c_str(), nullptr, 0, 0));
  ASSERT_EQ(1, silence.clip->InsertSilence(0, 1500));

  // Lambdas without captures convert to plain function pointers, so one loop can run both member
  // functions.
  struct Exporter { const char* name; int (*run)(const CAudEvent*, const char*); };
  const Exporter exporters[] = {{"native", [](const CAudEvent* clip, const char* path) {
                                   return clip->ExportNative(path);
                                 }},
                                {"riff", [](const CAudEvent* clip, const char* path) {
                                   return clip->ExportRiffWave(path);
                                 }}};
  for (const Exporter& e : exporters) {
    const std::string audioPath = m_data.Path(std::string("audio-") + e.name + ".wav");
    const std::string silencePath = m_data.Path(std::string("silence-") + e.name + ".wav");
    ASSERT_EQ(1, e.run(audio.clip, audioPath.c_str())) << e.name;
    ASSERT_EQ(1, e.run(silence.clip, silencePath.c_str())) << e.name;

    const CReadWave written(audioPath);
    ASSERT_EQ(S_OK, written.result) << e.name;
    // The file is compared with the clip's own samples, not the formula, so this checks the export
    // alone.
    EXPECT_EQ(ClipSamples(audio.clip), written.samples) << e.name;
    const CReadWave quiet(silencePath);
    ASSERT_EQ(S_OK, quiet.result) << e.name;
    EXPECT_EQ(WAVE_FORMAT_PCM, quiet.format.wFormatTag);
    EXPECT_EQ(1, quiet.format.nChannels);
    EXPECT_EQ(44100u, quiet.format.nSamplesPerSec);
    EXPECT_EQ(16, quiet.format.wBitsPerSample);
    EXPECT_EQ(std::vector<int16_t>(1500, 0), quiet.samples) << e.name;
  }
  EXPECT_EQ(0, audio.clip->ExportRiffWave(nullptr));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
}

// No time-stretch server is installed here: stretching and pitch detection
// fail and change nothing, and the batch they open is closed again.
TEST_F(ImportClip, StretchWithoutServerFails)
{
  const std::string source = Write("mono.wav", 1);
  ClipHolder clip;
  ASSERT_EQ(1, clip.clip->ImportRiffWave(source.c_str(), nullptr, 0, 0));
  const std::vector<int16_t> before = ClipSamples(clip.clip);

  EXPECT_EQ(0, clip.clip->Stretch(0, 1000, 2.0, 1.0, 0, nullptr));
  EXPECT_EQ(0, clip.clip->Stretch(0, 1000, 1.0, 1.0, CClipStretch::MaterialUnstretchable, nullptr));
  EXPECT_EQ(0, clip.clip->PitchDetect(0, 1000, 0.5, 0.5, nullptr, 0));
  EXPECT_EQ(before, ClipSamples(clip.clip));
  // Read after three failed calls: a batch left open by any of them would keep the depth above 0.
  EXPECT_EQ(0, CClipStretch::GetBatchDepth());
  EXPECT_TRUE(m_data.Files("FX").empty());
  // A range outside the clip is refused before anything else.
  EXPECT_EQ(0, clip.clip->Stretch(0, 5000, 2.0, 1.0, 0, nullptr));
  // The clip has 3000 samples, so a range up to 5000 runs past its end.
  EXPECT_EQ(E_INVALIDARG, theAudHR);
}

TEST_F(ImportClip, StretchBatchSharesOneFileAndDropsItUnused)
{
  ASSERT_EQ(1, CAudEvent::BeginPolyStretch());
  // Kept only to compare addresses; the test takes no reference of its own.
  CFileRef* batch = CClipStretch::GetBatchFile();
  ASSERT_NE(nullptr, batch);
  EXPECT_EQ(1u, m_data.Files("FX").size());
  // A nested beginning raises the depth to 2 and keeps the same file, so stretches of several
  // clips can share it.
  ASSERT_EQ(1, CAudEvent::BeginPolyStretch());
  EXPECT_EQ(2, CClipStretch::GetBatchDepth());
  EXPECT_EQ(batch, CClipStretch::GetBatchFile());
  // Only lowers the depth to 1; the file stays until the outermost end.
  EXPECT_EQ(1, CAudEvent::EndPolyStretch());
  EXPECT_EQ(batch, CClipStretch::GetBatchFile());
  EXPECT_EQ(1, CAudEvent::EndPolyStretch());
  EXPECT_EQ(0, CClipStretch::GetBatchDepth());
  EXPECT_EQ(nullptr, CClipStretch::GetBatchFile());
  // Nothing was written: the empty file went with the batch.
  EXPECT_TRUE(m_data.Files("FX").empty());
  // An end without a beginning.
  EXPECT_EQ(0, CAudEvent::EndPolyStretch());
  EXPECT_EQ(E_UNEXPECTED, theAudHR);
}

} // namespace
