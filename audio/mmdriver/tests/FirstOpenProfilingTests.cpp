// The wave device's first open on a machine whose cards were never
// profiled: it asks, profiles with the test core and clock, keeps the
// user's other settings, and stores that it asked, so no later open asks
// again, whatever the answer.
#include <gtest/gtest.h>

#include <memory>

#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/tests/MMTestSupport.h"
#include "audio/mmdriver/tests/ProfilerTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

const char kDone[] = "Audio hardware has been successfully profiled.";

class FirstOpen : public testing::Test
{
protected:
  FirstOpen() : folder("first_open"), ini(folder / "AUDMM.INI"), core(clock)
  {
    devices.outputs.push_back({1, 10, 0x0100, "Test Card Out", 0, 0});
    devices.inputs.push_back({1, 11, 0x0100, "Test Card In", 0, 0});
    WriteTextFile(ini, "[Wave]\r\nScrubMS=50\r\n");
    config.reset(new CMMConfig(ini.c_str(), nullptr, devices));
    config->UpdateData(0);
  }

  // Opens a new device on the settings, pressing the answers given.
  HRESULT Open(std::vector<int> answers)
  {
    CMMWaveDev device(&outer, &core, config.get());
    device.SetProfilerClock(&clock);
    vlwtest::BoxAnswerer answerer(std::move(answers));
    const HRESULT result = device.Open();
    seen = answerer.Seen();
    return result;
  }
  std::string OutSection() const
  {
    WAVEOUTCAPSA caps;
    devices.OutputCaps(0, &caps);
    return CMMConfig::ProfileSectionName(IdentityOf(caps));
  }
  bool LogExists() const
  {
    return GetFileAttributesA((folder / "VevuDazu.Txt").c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  CMMTestFolder folder;
  std::string ini;
  CFakeWaveDevices devices;
  CProfilerTestClock clock;
  CProfilerTestCore core;
  NoOuter outer;
  std::unique_ptr<CMMConfig> config;
  std::vector<vlwtest::SeenBox> seen;
};

TEST_F(FirstOpen, ProfilesTheCardsAndStoresThatItDid)
{
  ASSERT_EQ(S_OK, Open({IDYES, IDOK}));
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(0u, seen[0].text.find("Norvanta has not yet measured the timing of your audio hardware.")) << seen[0].text;
  EXPECT_EQ(kDone, seen[1].text);
  EXPECT_TRUE(LogExists());

  // The profile the run wrote is the one in the file and in memory: the
  // settings were read back before they were stored.
  EXPECT_EQ("2048 2 1 3 1024 2 1 3 1 1", IniValue(ini, OutSection().c_str(), "2"));
  EXPECT_EQ("Test Card Out", IniValue(ini, OutSection().c_str(), "Name"));
  EXPECT_EQ(2048, config->m_outputProfile[2].dmaSize);
  EXPECT_EQ(1, config->m_outputProfile[2].offset);
  EXPECT_EQ("1", IniValue(ini, "Wave", "Profiled"));
  EXPECT_EQ(1, config->m_bProfiled);
  EXPECT_EQ("50", IniValue(ini, "Wave", "ScrubMS"));

  // The next open asks nothing and checks the pair as usual.
  const int opensBefore = core.outOpens;
  ASSERT_EQ(S_OK, Open({}));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(opensBefore + 1, core.outOpens);
}

TEST_F(FirstOpen, AnsweringNoMeasuresNothingAndIsNotAskedAgain)
{
  ASSERT_EQ(S_OK, Open({IDNO}));
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(0, core.outOpens + core.inOpens);
  EXPECT_FALSE(LogExists());
  EXPECT_EQ(8192, config->m_outputProfile[2].dmaSize);
  EXPECT_EQ("1", IniValue(ini, "Wave", "Profiled"));
  EXPECT_EQ("50", IniValue(ini, "Wave", "ScrubMS"));

  ASSERT_EQ(S_OK, Open({}));
  EXPECT_TRUE(seen.empty());
}

} // namespace
