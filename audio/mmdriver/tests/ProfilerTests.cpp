// The device profiler's flow on a test core and clock: the question, the
// log, the profile sections it writes, the shipped profiles, a cancel, and
// devices it skips. The figures come from the test core; a real card's
// depend on its driver.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/entry/MMModule.h"
#include "audio/mmdriver/profiler/DeviceProfiler.h"
#include "audio/mmdriver/tests/MMTestSupport.h"
#include "audio/mmdriver/tests/ProfilerTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const char kTitle[] = "Norvanta Zave Zevizura";
const char kDone[] = "Audio hardware has been successfully profiled.";

std::string ReadText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path)
{
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class Profiler : public testing::Test
{
protected:
  Profiler() : folder("profiler"), core(clock)
  {
    devices.outputs.push_back({1, 10, 0x0100, "Test Card Out", 0, 0});
    devices.inputs.push_back({1, 11, 0x0100, "Test Card In", 0, 0});
  }

  HINSTANCE Module() const { return GetModuleHandleA("VLWAUDMM.DLL"); }
  std::string Ini() const { return folder / "AUDMM.INI"; }
  std::string Log() const { return folder / "VevuDazu.Txt"; }
  std::string OutSection(UINT d = 0) const
  {
    WAVEOUTCAPSA caps;
    devices.OutputCaps(d, &caps);
    return CMMConfig::ProfileSectionName(IdentityOf(caps));
  }
  std::string InSection(UINT d = 0) const
  {
    WAVEINCAPSA caps;
    devices.InputCaps(d, &caps);
    return CMMConfig::ProfileSectionName(IdentityOf(caps));
  }

  // Runs the profiler, pressing the given answers in the message boxes.
  BOOL Run(std::vector<int> answers, BOOL firstTime = TRUE)
  {
    CMMConfig config(Ini().c_str(), nullptr, devices);
    CMMProfiler profiler(&core, &config, Module(), &clock);
    vlwtest::BoxAnswerer answerer(std::move(answers));
    const BOOL result = profiler.Run(firstTime, nullptr);
    seen = answerer.Seen();
    errors = profiler.Errors();
    return result;
  }

  CMMTestFolder folder;
  CFakeWaveDevices devices;
  CProfilerTestClock clock;
  CProfilerTestCore core;
  std::vector<vlwtest::SeenBox> seen;
  int errors = 0;
};

TEST_F(Profiler, FirstRunWritesTheLogAndTheProfileSectionsOfBothDevices)
{
  WAVEFORMATEX* format = core.GetFormat();
  format->nSamplesPerSec = 32000;
  const WAVEFORMATEX before = *format;
  // Two DMA blocks of 11025 Hz take 92 ms: a latency of 100 ms is on time
  // there and late (over three blocks) at the higher rates.
  core.latency = 100;

  ASSERT_TRUE(Run({IDYES, IDOK}));

  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(kTitle, seen[0].caption);
  EXPECT_EQ(0u, seen[0].text.find("Norvanta has not yet measured the timing of your audio hardware.")) << seen[0].text;
  EXPECT_EQ(kDone, seen[1].text);
  EXPECT_EQ(0, std::memcmp(&before, format, sizeof before));

  const std::string log = ReadText(Log());
  for (const char* line :
       {"\r\n[1.10.0100] 'Test Card Out' Fmt=00000000 Chan=2 Support=00000000\r\n",
        "[1.11.0100] 'Test Card In' Fmt=00000000 Chan=2\r\n", "\r\n--- FindDmaBufferSizes ---\r\n",
        "11025 Hz (M) Size = 1024\r\n", "48000 Hz (M) [from 44kHz] Size = 1024\r\n", "44100 Hz (S) Size = 2048\r\n",
        "\r\n--- FindBufferOffsets ---\r\n", "11025 Hz (M) Offset = 0 [size=92 delay=100 delta=8]\r\n",
        "22050 Hz (M) Offset = 1 [size=46 delay=100 delta=54]\r\n", "\r\n--- CheckFullDuplex ---\r\n",
        "22050 Hz (S) Full-duplex\r\n", "48000 Hz (S) [from 44kHz] Full-duplex\r\n", "\r\n--- Write to ",
        "0=2048 2 0 3 1024 2 0 3 1 1\r\n", "Name=Test Card Out\r\n", kDone}) {
    EXPECT_NE(std::string::npos, log.find(line)) << line << "\nin\n" << log;
  }

  const std::string ini = Ini();
  for (const std::string& section : {OutSection(), InSection()}) {
    EXPECT_EQ("2048 2 0 3 1024 2 0 3 1 1", IniValue(ini, section.c_str(), "0"));
    EXPECT_EQ("2048 2 1 3 1024 2 1 3 1 1", IniValue(ini, section.c_str(), "1"));
    EXPECT_EQ("2048 2 1 3 1024 2 1 3 1 1", IniValue(ini, section.c_str(), "2"));
    // 48000 Hz takes what 44100 Hz measured.
    EXPECT_EQ("2048 2 1 3 1024 2 1 3 1 1", IniValue(ini, section.c_str(), "3"));
  }
  EXPECT_EQ("Test Card Out", IniValue(ini, OutSection().c_str(), "Name"));
  EXPECT_EQ("Test Card In", IniValue(ini, InSection().c_str(), "Name"));
}

TEST_F(Profiler, AnsweringNoTouchesNothing)
{
  EXPECT_FALSE(Run({IDNO}));
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(kTitle, seen[0].caption);
  EXPECT_FALSE(Exists(Log()));
  EXPECT_FALSE(Exists(Ini()));
  EXPECT_EQ(0, core.inOpens + core.outOpens);
}

TEST_F(Profiler, TheSettingsDialogsRunAsksItsOwnQuestion)
{
  EXPECT_FALSE(Run({IDNO}, FALSE));
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(0u, seen[0].text.find("The Zave Zevizura plays and records short tests")) << seen[0].text;
}

TEST_F(Profiler, AShippedProfileTakenRemovesTheSectionsAndSkipsTheTest)
{
  WriteTextFile(folder / "VEVUDAZU.INI", "[" + OutSection() + "]\r\n0=4096 2 0 3 4096 2 0 3 1 1\r\n");
  WriteTextFile(Ini(), "[Wave]\r\nFs=2\r\n[" + OutSection() + "]\r\n0=1 2 3 4\r\n[" + InSection() + "]\r\n0=1 2 3 4\r\n");

  EXPECT_TRUE(Run({IDYES, IDYES, IDOK}));
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ("A profile for 'Test Card Out' came with Norvanta.  Use it instead of testing the device?", seen[1].text);
  EXPECT_EQ(kDone, seen[2].text);
  EXPECT_FALSE(IniHasSection(Ini(), OutSection().c_str()));
  EXPECT_FALSE(IniHasSection(Ini(), InSection().c_str()));
  EXPECT_EQ("2", IniValue(Ini(), "Wave", "Fs"));
  EXPECT_EQ(0, core.inOpens + core.outOpens);
  EXPECT_EQ(std::string::npos, ReadText(Log()).find("FindDmaBufferSizes"));
}

TEST_F(Profiler, AShippedProfileDeclinedTestsTheDevice)
{
  WriteTextFile(folder / "VEVUDAZU.INI", "[" + OutSection() + "]\r\n0=4096 2 0 3 4096 2 0 3 1 1\r\n");
  EXPECT_TRUE(Run({IDYES, IDNO, IDOK}));
  EXPECT_EQ("2048 2 0 3 1024 2 0 3 1 1", IniValue(Ini(), OutSection().c_str(), "0"));
}

// Cards that behave badly: what the profile then says.
struct BadCardCase
{
  const char* name;
  bool playsWhilePaused;
  MMRESULT inOpen;
  long fill;
  const char* key0;
  bool someRatesMissing;
  bool skipsDuplexCheck;
};

const BadCardCase kBadCards[] = {
    // Every output played while paused counts as late.
    {"plays while paused", true, MMSYSERR_NOERROR, 1024, "1024 2 1 3 1024 2 1 3 1 1", false, false},
    // No format records: the DMA sizes fall back on 8192 bytes, no output
    // test runs and the pair counts as half duplex.
    {"input records nothing", false, MMSYSERR_ALLOCATED, 1024, "8192 2 0 3 8192 2 0 3 0 0", true, true},
    // The input opens but no transfer is seen: default sizes, and the pair
    // still opens both ways at once.
    {"no transfer measured", false, MMSYSERR_NOERROR, 0, "8192 2 0 3 8192 2 0 3 1 1", false, false},
};

TEST_F(Profiler, CardsThatBehaveBadlyGetTheProfileTheirMeasurementsGive)
{
  for (const BadCardCase& c : kBadCards) {
    SCOPED_TRACE(c.name);
    DeleteFileA(Ini().c_str());
    core.playsWhilePaused = c.playsWhilePaused;
    core.inOpenResult = c.inOpen;
    core.monoFill = core.stereoFill = c.fill;
    EXPECT_TRUE(Run({IDYES, IDOK}));
    EXPECT_EQ(c.key0, IniValue(Ini(), OutSection().c_str(), "0"));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(c.someRatesMissing ? std::string(kDone) + "  However, some sample rates are not supported by your hardware."
                                 : std::string(kDone),
              seen[1].text);
    EXPECT_EQ(c.skipsDuplexCheck, ReadText(Log()).find("11025 Hz (M) ... skipping unsupported format\r\n") !=
                                       std::string::npos);
  }
}

// A core without a format record: the run fails (it measured nothing)
// instead of answering E_OUTOFMEMORY, which would read as success.
class CNoFormatCore : public CProfilerTestCore
{
public:
  using CProfilerTestCore::CProfilerTestCore;
  WAVEFORMATEX* GetFormat() override { return nullptr; }
};

TEST_F(Profiler, ACoreWithoutFormatRecordFailsTheRun)
{
  CNoFormatCore noFormat(clock);
  CMMConfig config(Ini().c_str(), nullptr, devices);
  CMMProfiler profiler(&noFormat, &config, Module(), &clock);
  vlwtest::BoxAnswerer answerer({IDYES});
  AudClearHR();
  EXPECT_EQ(FALSE, profiler.Run(TRUE, nullptr));
  EXPECT_EQ(E_OUTOFMEMORY, theAudHR);
  EXPECT_EQ(1u, answerer.Seen().size());
  EXPECT_FALSE(Exists(Log()));
}

TEST_F(Profiler, AnOutputWithoutInputIsSkipped)
{
  devices.inputs.clear();
  EXPECT_TRUE(Run({IDYES, IDOK}));
  const std::string log = ReadText(Log());
  EXPECT_NE(std::string::npos, log.find("This driver supports playback only.  Skipping...\r\n")) << log;
  EXPECT_EQ(std::string::npos, log.find("---")) << log;
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(kDone, seen[1].text);
  EXPECT_FALSE(Exists(Ini()));
}

TEST_F(Profiler, CancelInTheProgressDialogEndsTheRunWithoutAProfile)
{
  // The cancel comes during the output test: the device gets no profile.
  bool shot = false;
  clock.onWait = [&](DWORD) {
    HWND progress = FindWindowA(nullptr, "Profiling Audio Hardware");
    ASSERT_NE(nullptr, progress);
    if (!shot) {
      shot = true;
      EXPECT_FALSE(vlwtest::SaveWindowShot(progress, L"profiler-progress").empty());
    }
    PostMessageA(progress, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_FALSE(Run({IDYES, IDOK}));
  EXPECT_EQ(-1, errors);
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("Profiling of the audio hardware was cancelled.", seen[1].text);
  const std::string log = ReadText(Log());
  EXPECT_NE(std::string::npos, log.find("Aborted by user\r\n"));
  EXPECT_EQ(std::string::npos, log.find("--- Write to"));
  EXPECT_FALSE(IniHasSection(Ini(), OutSection().c_str()));
  // Every device the test opened was closed again.
  EXPECT_EQ(core.outOpens, core.outCloses);
  EXPECT_EQ(core.inOpens, core.inCloses);
  EXPECT_EQ(core.setsAllocated, core.setsFreed);
}

} // namespace
