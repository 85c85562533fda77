// Clip edits: cut, copy, delete, paste (also of a clip into itself) and
// silence, checked by the samples read back through the edited clips.
#include "audio/engine/tests/ClipTestSupport.h"

#include <functional>

namespace {

using ClipEditTest = ClipTest;

// The clip under edit holds file A (ramp 100.., 20 samples) then file B
// (ramp 200.., 10 samples): 30 samples in two regions.
std::vector<int16_t> A(int from, int to)
{
  return ClipTestSpan(100, from, to);
}
// The values of A, B and P don't overlap, so a sample out of place shows which file it came from.
std::vector<int16_t> B(int from, int to)
{
  return ClipTestSpan(200, from, to);
}
// The pasted clip: ramp 1000.., 10 samples.
std::vector<int16_t> P(int from, int to)
{
  return ClipTestSpan(1000, from, to);
}
std::vector<int16_t> Zeros(int count)
{
  return std::vector<int16_t>(static_cast<size_t>(count), 0);
}

// One edit and the full state expected after it. Both clips are described because an edit may
// change either: a cut or copy replaces what the second clip held, while a paste must leave its
// source as it was.
struct EditCase
{
  const char* name;
  // Returns the edit's own result, 1 for success. Edits that don't use the second clip ignore the
  // parameter, and its samples must then still be P(0, 10).
  std::function<int(CAudEvent* clip, CAudEvent* other)> edit;
  std::vector<int16_t> clip;   // the edited clip afterwards
  std::vector<int16_t> other;  // the second clip afterwards
  // Checked apart from the samples, since a needless split or a leftover empty region would not be
  // heard in them.
  int regions;                 // regions of the edited clip afterwards
};

// Runs each edit on freshly built clips and compares samples, duration, region count and
// positions, so that a case never depends on the one before it.
TEST_F(ClipEditTest, EditsGiveTheExpectedSamples)
{
  const std::vector<int16_t> whole = A(0, 20) + B(0, 10);
  // Ranges are half open and positions count over the whole clip, with the boundary of A and B at
  // 20. Cutting 15 to 25 thus takes A 15..19 and B 0..4. Pasting a clip into itself at 25 gives 6
  // regions, not 5: B is split at its sample 5 first, and the pasted copy carries that split too
  // (A, B, A, B, B, B).
  const EditCase cases[] = {
      {"paste inside a region", [](CAudEvent* c, CAudEvent* o) { return c->Paste(5, o); },
       A(0, 5) + P(0, 10) + A(5, 20) + B(0, 10), P(0, 10), 4},
      {"paste at a boundary", [](CAudEvent* c, CAudEvent* o) { return c->Paste(20, o); },
       A(0, 20) + P(0, 10) + B(0, 10), P(0, 10), 3},
      {"paste at the end", [](CAudEvent* c, CAudEvent* o) { return c->Paste(30, o); },
       whole + P(0, 10), P(0, 10), 3},
      {"paste into itself inside a region", [](CAudEvent* c, CAudEvent*) { return c->Paste(25, c); },
       A(0, 20) + B(0, 5) + whole + B(5, 10), P(0, 10), 6},
      {"paste into itself at the start", [](CAudEvent* c, CAudEvent*) { return c->Paste(0, c); },
       whole + whole, P(0, 10), 4},
      {"cut all", [](CAudEvent* c, CAudEvent* o) { return c->Cut(0, 30, o); }, {}, whole, 0},
      {"cut across regions", [](CAudEvent* c, CAudEvent* o) { return c->Cut(15, 25, o); },
       A(0, 15) + B(5, 10), A(15, 20) + B(0, 5), 2},
      {"cut without a destination", [](CAudEvent* c, CAudEvent*) { return c->Cut(2, 4, nullptr); },
       A(0, 2) + A(4, 20) + B(0, 10), P(0, 10), 3},
      {"delete the first region", [](CAudEvent* c, CAudEvent*) { return c->Delete(0, 20); }, B(0, 10),
       P(0, 10), 1},
      {"delete all", [](CAudEvent* c, CAudEvent*) { return c->DeleteAll(); }, {}, P(0, 10), 0},
      {"copy inside one region", [](CAudEvent* c, CAudEvent* o) { return c->Copy(3, 9, o); }, whole,
       A(3, 9), 2},
      {"copy across regions", [](CAudEvent* c, CAudEvent* o) { return c->Copy(18, 22, o); }, whole,
       A(18, 20) + B(0, 2), 2},
      {"copy nothing", [](CAudEvent* c, CAudEvent* o) { return c->Copy(7, 7, o); }, whole, {}, 2},
      {"insert silence", [](CAudEvent* c, CAudEvent*) { return c->InsertSilence(10, 3); },
       A(0, 10) + Zeros(3) + A(10, 20) + B(0, 10), P(0, 10), 4},
  };
  int n = 0;
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clips live until the fixture is destroyed, so the files of earlier cases are still in use
    // and every case needs names of its own.
    const std::string tag = std::to_string(n++);
    CAudEvent* clip = NewClip();
    ASSERT_TRUE(AppendFile(clip, "a" + tag + ".wav", A(0, 20)));
    ASSERT_TRUE(AppendFile(clip, "b" + tag + ".wav", B(0, 10)));
    CAudEvent* other = RampClip("p" + tag + ".wav", 1000, 10);

    ASSERT_EQ(1, c.edit(clip, other)) << std::hex << theAudHR;
    EXPECT_EQ(c.clip, Samples(clip));
    EXPECT_EQ(c.other, Samples(other));
    EXPECT_EQ(static_cast<long>(c.clip.size()), clip->GetDuration());
    // An edit that removes everything, such as "cut all", still leaves a body, one with 0 regions.
    // That differs from a new clip, which has none.
    ASSERT_NE(nullptr, clip->GetImp());
    EXPECT_EQ(c.regions, clip->GetImp()->GetRegionCount());
    // Positions stay the running sum of the lengths.
    long position = 0;
    // For "insert silence" the lengths are 10, 3, 10 and 10, so the positions must be 0, 10, 13
    // and 23.
    for (int r = 0; r < clip->GetImp()->GetRegionCount(); ++r) {
      EXPECT_EQ(position, clip->GetImp()->GetRegion(r).GetPosition());
      position += clip->GetImp()->GetRegion(r).GetLength();
    }
  }
}

// A copy moves no audio. It makes a region that looks at the same file through a different window:
// 12 to 30 becomes offset 12 and length 30 - 12 = 18, placed at position 0 of the new clip.
TEST_F(ClipEditTest, CopyInsideOneRegionGivesOneTrimmedRegion)
{
  CAudEvent* clip = RampClip("one.wav", 0, 50);
  CAudEvent* dest = NewClip();
  ASSERT_EQ(1, clip->Copy(12, 30, dest));
  ASSERT_EQ(1, dest->GetImp()->GetRegionCount());
  const CRegion& region = dest->GetImp()->GetRegion(0);
  EXPECT_EQ(0, region.GetPosition());
  EXPECT_EQ(12, region.GetOffset());
  EXPECT_EQ(18, region.GetLength());
  // The same reference, not a second one for the same path, so both clips are counted on one file.
  EXPECT_EQ(clip->GetImp()->GetRegion(0).GetFileRef(), region.GetFileRef());
}

// Every refused edit must return 0, set E_INVALIDARG and change nothing. All cases share the two
// clips, so a partly done edit would also spoil the cases after it.
TEST_F(ClipEditTest, BadRangesAndTargetsAreRefused)
{
  CAudEvent* clip = RampClip("c.wav", 0, 20);
  CAudEvent* other = RampClip("o.wav", 0, 5);
  // The clip is 20 samples long, so 21 is the first position past the end. 20 itself would be a
  // valid place to paste.
  const struct
  {
    const char* name;
    std::function<int()> edit;
  } cases[] = {
      {"cut into itself", [&] { return clip->Cut(0, 5, clip); }},
      {"copy into itself", [&] { return clip->Copy(0, 5, clip); }},
      {"copy without a destination", [&] { return clip->Copy(0, 5, nullptr); }},
      {"cut past the end", [&] { return clip->Cut(5, 21, other); }},
      {"delete a reversed range", [&] { return clip->Delete(6, 5); }},
      {"delete from before the start", [&] { return clip->Delete(-1, 5); }},
      {"paste past the end", [&] { return clip->Paste(21, other); }},
      {"paste nothing", [&] { return clip->Paste(0, nullptr); }},
      {"silence past the end", [&] { return clip->InsertSilence(21, 5); }},
      {"negative silence", [&] { return clip->InsertSilence(0, -5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the code left by the previous case, which would otherwise satisfy the check below
    // even if this edit set none.
    AudClearHR();
    EXPECT_EQ(0, c.edit());
    EXPECT_EQ(E_INVALIDARG, theAudHR);
    EXPECT_EQ(ClipTestRamp(0, 20), Samples(clip));
    EXPECT_EQ(ClipTestRamp(0, 5), Samples(other));
  }
}

// A clip holds audio of one format. Pasting from a file of another sample rate is refused with
// AUD_E_BADFORMAT, and the clip keeps its 20 samples.
TEST_F(ClipEditTest, AudioOfAnotherFormatIsNotPasted)
{
  CAudEvent* clip = RampClip("mono44.wav", 0, 20);
  const struct
  {
    const char* name;
    uint32_t rate;
  } cases[] = {{"another rate", 22050}, {"another rate again", 48000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAudEvent* source = RampClip(std::string("src") + std::to_string(c.rate) + ".wav", 0, 10, c.rate);
    AudClearHR();
    EXPECT_EQ(0, clip->Paste(5, source));
    EXPECT_EQ(AUD_E_BADFORMAT, theAudHR);
    EXPECT_EQ(20, clip->GetDuration());
  }

  // Silence fits anywhere, and an empty clip takes any format while no
  // device says otherwise.
  CAudEvent* silence = NewClip();
  // This clip has no file behind it and so no rate to compare. Its 4 samples bring the clip to 24.
  ASSERT_EQ(1, silence->InsertSilence(0, 4));
  EXPECT_EQ(1, clip->Paste(0, silence));
  EXPECT_EQ(24, clip->GetDuration());
  CAudEvent* empty = NewClip();
  CAudEvent* other = RampClip("other.wav", 7, 3, 22050);
  // The empty clip has no regions to compare with, so it accepts the 22050 Hz audio that the 44100
  // Hz clip above would refuse.
  EXPECT_EQ(1, empty->Paste(0, other));
  EXPECT_EQ(ClipTestRamp(7, 3), Samples(empty));
}

TEST_F(ClipEditTest, StereoAudioIsNotPastedIntoMono)
{
  // A 4-frame stereo file, written by hand.
  const std::string path = DataFile("stereo.wav");
  {
    // Eight values make 4 frames of two channels. The data size in the header stays right at 16
    // bytes, so only the format fields need patching.
    const std::vector<int16_t> frames = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(PictureTestWriteWave(path, frames));
    // Patch the header to 2 channels, 4 bytes a frame.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const uint16_t channels = 2, align = 4;
    const uint32_t bytesPerSecond = 44100 * 4;
    DWORD done = 0;
    // In a plain RIFF wave header the channel count is at byte 22, the bytes per second at 28 and
    // the frame size at 32. The last two are adjacent, so the third write goes on without a seek.
    SetFilePointer(file, 22, nullptr, FILE_BEGIN);
    WriteFile(file, &channels, 2, &done, nullptr);
    SetFilePointer(file, 28, nullptr, FILE_BEGIN);
    WriteFile(file, &bytesPerSecond, 4, &done, nullptr);
    WriteFile(file, &align, 2, &done, nullptr);
    // The file was opened without sharing, so it must be closed before the region can open it.
    CloseHandle(file);
  }
  CAudEvent* stereo = NewClip();
  CRegion region;
  ASSERT_EQ(1, region.Init(path.c_str())) << std::hex << theAudHR;
  // Built by hand, as the fixture's helpers would write a new mono file. The clip needs a body
  // before a region can be pasted into it.
  ASSERT_EQ(1, CAudEventImp::AllocImp(stereo->GetImpRef()));
  ASSERT_EQ(1, stereo->GetImp()->PasteRegion(region, 0));

  CAudEvent* clip = RampClip("mono.wav", 0, 20);
  AudClearHR();
  // Both files run at 44100 Hz, so the refusal comes from the channels and not from the rate.
  EXPECT_EQ(0, clip->Paste(3, stereo));
  EXPECT_EQ(AUD_E_BADFORMAT, theAudHR);
  EXPECT_EQ(ClipTestRamp(0, 20), Samples(clip));
}

}  // namespace
