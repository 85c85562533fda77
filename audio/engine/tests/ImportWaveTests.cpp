// CWaveImporter over hand-made wave files: use in place, copies, splitting
// and mixing of stereo, sample-size and rate conversion, refusals, cancel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/import/WaveImporter.h"
#include "audio/engine/tests/ImportTestSupport.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// The tests write small wave files of computed samples, run CWaveImporter on them and compare what
// it wrote with the same formulas. Tables drive ImportWave through accepted layouts and
// ImportRefusal through refused ones; single tests cover incomplete requests, a missing source,
// cancelling and progress. Converted files are recognised by the CV prefix in the scratch folder,
// so an empty list there shows that nothing was left behind. The importer returns its outputs in
// the two m_szResult names, the second one empty unless stereo was split.
const long EngineRate = 44100;

// The cast keeps the low 16 bits, so the ramp wraps: frame 0 is -20000, frame 1 is -19743. The
// other channel falls by 131 per frame instead, which makes swapped channels or a shift by one
// frame visible.
int16_t LeftSample(size_t i) { return static_cast<int16_t>(i * 257 - 20000); }
int16_t RightSample(size_t i) { return static_cast<int16_t>(7 - static_cast<int>(i) * 131); }
// Wraps at 256: frame 6 is 227 and frame 7 is 264 - 256 = 8. As 37 is odd, any 256 frames in a row
// go through all byte values.
uint8_t ByteSample(size_t i) { return static_cast<uint8_t>(i * 37 + 5); }

// frames of audio in the given layout: 16-bit mono (left), 16-bit stereo
// (left, right) or 8-bit unsigned mono.
std::string Audio(uint16_t channels, uint16_t bits, size_t frames)
{
  std::string audio;
  for (size_t i = 0; i < frames; ++i) {
    // This branch ignores channels and writes one byte per frame, so 8-bit audio is right for mono
    // only.
    if (bits == 8) {
      audio += static_cast<char>(ByteSample(i));
      continue;
    }
    audio += LE16(static_cast<uint16_t>(LeftSample(i)));
    if (channels == 2)
      audio += LE16(static_cast<uint16_t>(RightSample(i)));
  }
  return audio;
}

enum Expect { InPlace, SameLeft, SameRight, Mixed, Widened, RateDoubled };

struct ImportCase
{
  const char* name;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  long requestRate; // -1: the engine's
  int alwaysCopy;
  int mono;
  long offset;      // bytes in front of the RIFF form
  // Entries from outputCount on are fillers that no check reads.
  Expect outputs[2];
  int outputCount;  // 0: used in place
};

const size_t kImportFrames = 5000;

// The offset case differs from the first only by the 100 bytes in front, which alone force a copy.
// A request rate of -1 resolves to the transport's rate, which SetUp fixes at 44100.
const ImportCase kCases[] = {
    {"Mono16InPlace", 1, 44100, 16, EngineRate, 0, 0, 0, {InPlace, InPlace}, 0},
    {"Mono16EngineRateInPlace", 1, 44100, 16, -1, 0, 0, 0, {InPlace, InPlace}, 0},
    {"Mono16AlwaysCopy", 1, 44100, 16, EngineRate, 1, 0, 0, {SameLeft, SameLeft}, 1},
    {"Mono16AtOffsetIsCopied", 1, 44100, 16, EngineRate, 0, 0, 100, {SameLeft, SameLeft}, 1},
    {"Stereo16Split", 2, 44100, 16, EngineRate, 0, 0, 0, {SameLeft, SameRight}, 2},
    {"Stereo16Mixed", 2, 44100, 16, EngineRate, 0, 1, 0, {Mixed, Mixed}, 1},
    {"Mono8Widened", 1, 44100, 8, EngineRate, 0, 0, 0, {Widened, Widened}, 1},
    {"Mono16RateDoubled", 1, 22050, 16, -1, 0, 0, 0, {RateDoubled, RateDoubled}, 1},
};

int16_t Expected(Expect kind, size_t i)
{
  switch (kind) {
  case SameLeft: return LeftSample(i);
  case SameRight: return RightSample(i);
  case Mixed: {
    // Division in C++ rounds toward zero, so a negative sum needs its own branch to round down:
    // frame 0 gives -20000 + 7 = -19993 and a mix of -9997, not -9996.
    const int sum = LeftSample(i) + RightSample(i);
    return static_cast<int16_t>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2)); // floor
  }
  // Unsigned 8-bit silence is 128, so it maps to 0; byte 5 becomes -123 * 256 = -31488, and the
  // extremes 0 and 255 still fit in 16 bits.
  case Widened: return static_cast<int16_t>((ByteSample(i) - 128) * 256);
  // InPlace and RateDoubled end here, but the test never compares samples for them.
  default: return 0;
  }
}

// GoogleTest finds this by argument type and prints the case name on a failure instead of the raw
// bytes of the struct.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class ImportWave : public testing::TestWithParam<ImportCase>
{
protected:
  // Without a device the transport's rate is the one last set.
  void SetUp() override { CAudTransport::SetSampleRate(EngineRate); }

  CImportDataFolder m_data;
};

TEST_P(ImportWave, MakesTheEnginesForm)
{
  const ImportCase& c = GetParam();
  const std::string source = m_data.Path("source.wav");
  const std::string wave = ImportWaveBytes(WAVE_FORMAT_PCM, c.channels, c.rate, c.bits,
                                           Audio(c.channels, c.bits, kImportFrames));
  // The filler bytes are no RIFF form, so the importer has to start reading at m_lSourceOffset to
  // find the wave.
  ASSERT_TRUE(CTestFolder::WriteBytes(source, std::string(static_cast<size_t>(c.offset), 'x') + wave));

  CWaveImporter importer;
  importer.m_pSourceFileSys = m_data.FileSys();
  importer.m_pszSourcePath = source.c_str();
  importer.m_lSourceOffset = c.offset;
  importer.m_pTargetFileSys = m_data.FileSys();
  importer.m_lSampleRate = c.requestRate;
  importer.m_bAlwaysCopy = c.alwaysCopy;
  importer.m_bMono = c.mono;
  ASSERT_EQ(S_OK, importer.Convert());

  const std::vector<std::string> made = m_data.Files("CV");
  // Used in place means that the first result is the source path itself and no file was made.
  if (c.outputCount == 0) {
    EXPECT_EQ(source, importer.m_szResult[0]);
    EXPECT_STREQ("", importer.m_szResult[1]);
    EXPECT_TRUE(made.empty());
    return;
  }
  ASSERT_EQ(static_cast<size_t>(c.outputCount), made.size());
  EXPECT_EQ(c.outputCount == 2, importer.m_szResult[1][0] != '\0');
  for (int o = 0; o < c.outputCount; ++o) {
    const std::string name = importer.m_szResult[o];
    EXPECT_NE(std::string::npos, name.find("\\CV")) << name;
    CReadWave result(name);
    ASSERT_EQ(S_OK, result.result) << name;
    EXPECT_EQ(WAVE_FORMAT_PCM, result.format.wFormatTag);
    EXPECT_EQ(1, result.format.nChannels);
    EXPECT_EQ(static_cast<DWORD>(EngineRate), result.format.nSamplesPerSec);
    EXPECT_EQ(16, result.format.wBitsPerSample);
    EXPECT_EQ(2, result.format.nBlockAlign);
    // Only the length is checked here: 5000 frames at 22050 Hz must become 10000 at 44100 Hz.
    if (c.outputs[o] == RateDoubled) {
      EXPECT_EQ(2 * kImportFrames, result.samples.size());
      continue;
    }
    // A short output must stop the test here, since the loop reads kImportFrames samples without a
    // bounds check.
    ASSERT_EQ(kImportFrames, result.samples.size());
    // Mismatches are counted and reported once, as a wrong conversion could otherwise print
    // thousands of failures.
    size_t mismatches = 0;
    for (size_t i = 0; i < kImportFrames; ++i)
      mismatches += result.samples[i] != Expected(c.outputs[o], i);
    EXPECT_EQ(0u, mismatches) << "output " << o;
  }
}

// Case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ImportWave, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

struct RefusalCase
{
  const char* name;
  uint16_t tag;
  uint16_t channels;
  uint16_t bits;
  HRESULT result;
};

// A sample size the importer does not handle has its own code, E_NOTIMPL, apart from
// AUD_E_BADFORMAT for a wrong tag or channel count.
const RefusalCase kRefusals[] = {
    {"MadeUpFormatTag", 0x1234, 1, 16, AUD_E_BADFORMAT},
    {"FloatSamples", WAVE_FORMAT_IEEE_FLOAT, 1, 32, AUD_E_BADFORMAT},
    {"ThreeChannels", WAVE_FORMAT_PCM, 3, 16, AUD_E_BADFORMAT},
    {"TwelveBitPcm", WAVE_FORMAT_PCM, 1, 12, E_NOTIMPL},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ImportRefusal : public testing::TestWithParam<RefusalCase>
{
protected:
  CImportDataFolder m_data;
};

TEST_P(ImportRefusal, LeavesNothing)
{
  const RefusalCase& c = GetParam();
  const std::string source = m_data.Path("source.wav");
  ASSERT_TRUE(CTestFolder::WriteBytes(
      source, ImportWaveBytes(c.tag, c.channels, 22050, c.bits, std::string(4000, '\x11'))));

  CWaveImporter importer;
  importer.m_pSourceFileSys = m_data.FileSys();
  importer.m_pszSourcePath = source.c_str();
  importer.m_pTargetFileSys = m_data.FileSys();
  // Clearing the global first makes sure the value compared below was set by this Convert and not
  // by an earlier test.
  theAudHR = 0;
  EXPECT_EQ(c.result, importer.Convert());
  EXPECT_EQ(c.result, theAudHR);
  EXPECT_STREQ("", importer.m_szResult[0]);
  EXPECT_STREQ("", importer.m_szResult[1]);
  EXPECT_TRUE(m_data.Files("CV").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(ImportRequest, NeedsSourceAndTarget)
{
  CImportDataFolder data;
  const std::string path = data.Path("none.wav");
  // Each request lacks one part. The file is never created, so E_INVALIDARG also shows that the
  // parts are checked before a missing file is reported.
  struct { IFileSys* source; const char* path; IFileSys* target; } requests[] = {
      {nullptr, path.c_str(), data.FileSys()},
      {data.FileSys(), nullptr, data.FileSys()},
      {data.FileSys(), path.c_str(), nullptr},
  };
  for (const auto& r : requests) {
    CWaveImporter importer;
    importer.m_pSourceFileSys = r.source;
    importer.m_pszSourcePath = r.path;
    importer.m_pTargetFileSys = r.target;
    EXPECT_EQ(E_INVALIDARG, importer.Convert());
  }
}

TEST(ImportRequest, MissingSourceFails)
{
  CImportDataFolder data;
  const std::string path = data.Path("none.wav");
  CWaveImporter importer;
  importer.m_pSourceFileSys = data.FileSys();
  importer.m_pszSourcePath = path.c_str();
  importer.m_pTargetFileSys = data.FileSys();
  theAudHR = 0;
  const HRESULT hr = importer.Convert();
  // The exact code is left open; what counts is a failure that is also stored in theAudHR.
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(hr, theAudHR);
  EXPECT_STREQ("", importer.m_szResult[0]);
  EXPECT_TRUE(data.Files().empty());
}

// A conversion the user cancels part way leaves no output file; the engine
// reports the cancel as an abort, not as an error.
TEST(ImportCancel, DeletesPartialOutputs)
{
  CImportDataFolder data;
  const std::string source = data.Path("long.wav");
  ASSERT_TRUE(CTestFolder::WriteBytes(source, ImportWaveBytes(WAVE_FORMAT_PCM, 2, 22050, 16,
                                                              Audio(2, 16, 60000))));
  // The sink agrees to two reports and refuses the third, when outputs have been started but not
  // completed.
  CImportProgressSink sink(3);
  CWaveImporter importer;
  importer.m_pSourceFileSys = data.FileSys();
  importer.m_pszSourcePath = source.c_str();
  importer.m_pTargetFileSys = data.FileSys();
  importer.m_lSampleRate = EngineRate;
  EXPECT_EQ(E_ABORT, importer.Convert());
  // Exactly three calls mean that the conversion stopped at the first refusal and did not ask
  // again.
  EXPECT_EQ(3, sink.Calls());
  EXPECT_STREQ("", importer.m_szResult[0]);
  EXPECT_STREQ("", importer.m_szResult[1]);
  EXPECT_TRUE(data.Files("CV").empty());
  EXPECT_EQ(AudStatusAborted, AudGetLastError(nullptr, nullptr));
}

// Every piece of a long conversion reports progress, and the pieces join
// without a gap: the output holds every source sample.
TEST(ImportProgress, ReportsEveryPiece)
{
  CImportDataFolder data;
  const std::string source = data.Path("long.wav");
  const size_t frames = 60000;
  ASSERT_TRUE(CTestFolder::WriteBytes(source, ImportWaveBytes(WAVE_FORMAT_PCM, 2, 44100, 16,
                                                              Audio(2, 16, frames))));
  CImportProgressSink sink;
  CWaveImporter importer;
  importer.m_pSourceFileSys = data.FileSys();
  importer.m_pszSourcePath = source.c_str();
  importer.m_pTargetFileSys = data.FileSys();
  importer.m_lSampleRate = EngineRate;
  // 240000 / 32768 is about 7.3, so there are seven full pieces and a last one of 10624 bytes,
  // which must be reported too.
  ASSERT_EQ(S_OK, importer.Convert());
  // 240,000 source bytes in pieces of 32 KB of output.
  EXPECT_EQ(8, sink.Calls());
  CReadWave right(importer.m_szResult[1]);
  ASSERT_EQ(frames, right.samples.size());
  // A frame lost or doubled at a join would shift all later samples, each then off by 131 before
  // wrapping. Steps of 997 frames are enough to notice that, since a full piece of 32 KB holds
  // 8192 stereo frames.
  for (size_t i = 0; i < frames; i += 997)
    ASSERT_EQ(RightSample(i), right.samples[i]) << i;
}

} // namespace
