// Loading the driver's settings from AUDMM.INI: defaults, the checks of
// each value and the device ids against the installed devices.
#include <gtest/gtest.h>

#include "audio/mmdriver/settings/MMConfig.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

// Writes a small INI file, loads it with UpdateData(0) and compares the members with what the
// checks on loading should leave; UpdateData(1) is the way back to the file. The table tests build
// a new config for each case, so no value carries over from the one before. The two devices made
// here on each side make 0 and 1 the installed ids, which is what the id checks are measured
// against. Storing applies no checks, so a value out of range can be written and is replaced only
// when it is next loaded.
CFakeWaveDevices TwoCards()
{
  CFakeWaveDevices devices;
  devices.outputs = {{1, 2, 0x100, "Card A", 0, 0}, {3, 4, 0x200, "Card B", 0, 0}};
  devices.inputs = {{1, 2, 0x100, "Card A In", 0, 0}, {3, 4, 0x200, "Card B In", 0, 0}};
  return devices;
}

TEST(MMSettingsLoad, MissingWaveSectionGivesTheDefaults)
{
  CMMTestFolder folder("load_defaults");
  CFakeWaveDevices devices = TwoCards();
  CMMConfig config((folder / "AUDMM.INI").c_str(), nullptr, devices);
  // Loading reports success even though no file has been written in this folder.
  ASSERT_EQ(1, config.UpdateData(0));
  EXPECT_EQ(0, config.m_nDriverID);
  EXPECT_EQ(0, config.m_nWaveInID);
  // The default of a missing QueueMS is 100, while a stored value out of range becomes 40, so the
  // two cases must be kept apart.
  EXPECT_EQ(100, config.m_lQueueMS);
  EXPECT_EQ(100, config.m_lScrubMS);
  EXPECT_EQ(20, config.m_lScrubLoops);
  EXPECT_EQ(8, config.m_nMultiMix);
  EXPECT_EQ(1, config.m_bHalfDuplex);
  EXPECT_EQ(2, config.m_nFs);
  EXPECT_EQ(10, config.m_nSyncMaxErr);
  EXPECT_EQ(8, config.m_nSyncDivisor);
  EXPECT_EQ(0, config.m_bProfiled);
  EXPECT_EQ(1, config.m_nSmpteMode);
  EXPECT_EQ(8, config.m_nWaveInBuffers);
  EXPECT_EQ(8, config.m_nWaveOutBuffers);
  EXPECT_EQ(0, config.m_bLowLatency);
  EXPECT_EQ(1, config.m_bLinkSendPan);
  EXPECT_EQ(1, config.m_nOldPreSync);
  EXPECT_EQ(0, config.m_nCore);
}

struct DeviceIdCase
{
  const char* stored;
  int expected;
};

TEST(MMSettingsLoad, DeviceIdsAreKeptWithinTheInstalledDevices)
{
  // With two devices the highest id is 1, so 5 comes down to 1. The lowest is -1, which means no
  // device, so -7 comes up to -1. Text that is not a number gives device 0.
  const DeviceIdCase cases[] = {{"5", 1}, {"-7", -1}, {"1", 1}, {"-1", -1}, {"junk", 0}};
  for (const DeviceIdCase& c : cases) {
    CMMTestFolder folder("load_ids");
    const std::string ini = folder / "AUDMM.INI";
    WriteTextFile(ini, std::string("[Wave]\r\nDriverID=") + c.stored + "\r\n");
    CFakeWaveDevices devices = TwoCards();
    CMMConfig config(ini.c_str(), nullptr, devices);
    config.UpdateData(0);
    EXPECT_EQ(c.expected, config.m_nDriverID) << c.stored;
    // The input defaults to the output's id.
    EXPECT_EQ(c.expected, config.m_nWaveInID) << c.stored;
  }
}

struct CheckCase
{
  const char* key;
  const char* stored;
  long expected;
  // Exactly one of the two member pointers is set in each case, according to the type of the
  // field.
  long CMMConfig::*longField;
  int CMMConfig::*intField;
};

TEST(MMSettingsLoad, OutOfRangeValuesAreReplacedOnLoad)
{
  // The values lie at the edges of each range. QueueMS has to be positive, so 25 stays although it
  // is below the replacement of 40. Fs runs from 0 to 7, and OldPreSync may be 0 but not negative.
  // ScrubLoops is taken as it stands, even at -3.
  const CheckCase cases[] = {
    {"QueueMS", "0", 40, &CMMConfig::m_lQueueMS, nullptr},
    {"QueueMS", "-5", 40, &CMMConfig::m_lQueueMS, nullptr},
    {"QueueMS", "25", 25, &CMMConfig::m_lQueueMS, nullptr},
    {"ScrubMS", "0", 100, &CMMConfig::m_lScrubMS, nullptr},
    {"ScrubMS", "251", 100, &CMMConfig::m_lScrubMS, nullptr},
    {"ScrubMS", "250", 250, &CMMConfig::m_lScrubMS, nullptr},
    {"ScrubLoops", "-3", -3, &CMMConfig::m_lScrubLoops, nullptr},
    {"MultiMix", "0", 8, nullptr, &CMMConfig::m_nMultiMix},
    {"MultiMix", "65", 8, nullptr, &CMMConfig::m_nMultiMix},
    {"MultiMix", "64", 64, nullptr, &CMMConfig::m_nMultiMix},
    {"Fs", "8", 2, nullptr, &CMMConfig::m_nFs},
    {"Fs", "-1", 2, nullptr, &CMMConfig::m_nFs},
    {"Fs", "7", 7, nullptr, &CMMConfig::m_nFs},
    {"SyncMaxErr", "0", 10, nullptr, &CMMConfig::m_nSyncMaxErr},
    {"SyncDivisor", "0", 8, nullptr, &CMMConfig::m_nSyncDivisor},
    {"WaveInBuffers", "1", 8, nullptr, &CMMConfig::m_nWaveInBuffers},
    {"WaveInBuffers", "2", 2, nullptr, &CMMConfig::m_nWaveInBuffers},
    {"WaveOutBuffers", "1", 8, nullptr, &CMMConfig::m_nWaveOutBuffers},
    {"OldPreSync", "-1", 1, nullptr, &CMMConfig::m_nOldPreSync},
    {"OldPreSync", "0", 0, nullptr, &CMMConfig::m_nOldPreSync},
    {"HalfDuplex", "0", 0, nullptr, &CMMConfig::m_bHalfDuplex},
  };
  for (const CheckCase& c : cases) {
    CMMTestFolder folder("load_checks");
    const std::string ini = folder / "AUDMM.INI";
    WriteTextFile(ini, std::string("[Wave]\r\n") + c.key + "=" + c.stored + "\r\n");
    CFakeWaveDevices devices = TwoCards();
    CMMConfig config(ini.c_str(), nullptr, devices);
    config.UpdateData(0);
    // The int member is read whenever longField is null, so a case with both pointers null would
    // read through a null member pointer.
    const long got = c.longField ? config.*c.longField : config.*c.intField;
    EXPECT_EQ(c.expected, got) << c.key << "=" << c.stored;
    // The file keeps what the user wrote: loading writes no setting back.
    EXPECT_EQ(c.stored, IniValue(ini, "Wave", c.key)) << c.key;
  }
}

TEST(MMSettingsLoad, ZeroSyncDivisorLeavesSyncMaxErrAsStored)
{
  CMMTestFolder folder("load_sync");
  const std::string ini = folder / "AUDMM.INI";
  WriteTextFile(ini, "[Wave]\r\nSyncDivisor=0\r\nSyncMaxErr=3\r\n");
  CFakeWaveDevices devices = TwoCards();
  CMMConfig config(ini.c_str(), nullptr, devices);
  config.UpdateData(0);
  // Each value is checked by itself: the divisor falls back to 8, while the 3 beside it is in
  // range and is not reset to its default of 10.
  EXPECT_EQ(8, config.m_nSyncDivisor);
  EXPECT_EQ(3, config.m_nSyncMaxErr);
}

TEST(MMSettingsLoad, StoringWritesTheValuesAsTheyAreAndReloads)
{
  CMMTestFolder folder("load_store");
  const std::string ini = folder / "AUDMM.INI";
  CFakeWaveDevices devices = TwoCards();
  {
    // The inner block ends this object before the file is read again, so whatever the second
    // config holds can have come only from the file.
    CMMConfig config(ini.c_str(), nullptr, devices);
    config.UpdateData(0);
    config.m_nDriverID = 1;
    config.m_nWaveInID = 1;
    config.m_nFs = 5;
    config.m_nCore = 32;
    config.m_lQueueMS = 0;  // stored as is, checked only on load
    config.UpdateData(1);
  }
  EXPECT_EQ("0", IniValue(ini, "Wave", "QueueMS"));
  // Core is kept in the Debug section, apart from the other settings checked here.
  EXPECT_EQ("32", IniValue(ini, "Debug", "Core"));
  CMMConfig again(ini.c_str(), nullptr, devices);
  again.UpdateData(0);
  EXPECT_EQ(1, again.m_nDriverID);
  EXPECT_EQ(5, again.m_nFs);
  // The 0 written above is out of range, so loading turns it into 40, while the file itself held
  // 0.
  EXPECT_EQ(40, again.m_lQueueMS);
}

TEST(MMSettingsLoad, SetFormatTakesTheFormatIndexOfKnownRates)
{
  CMMTestFolder folder("load_format");
  CFakeWaveDevices devices = TwoCards();
  CMMConfig config((folder / "AUDMM.INI").c_str(), nullptr, devices);
  struct Case { DWORD rate; WORD channels; int result; int fs; };
  // One config serves all the cases, so their order matters. 22050 Hz mono is rate 1 plus 4 for
  // mono, which gives 5. The unknown rate 32000 returns 0 and leaves the 6 set by the case before
  // it.
  const Case cases[] = {{11025, 2, 1, 0}, {48000, 2, 1, 3}, {22050, 1, 1, 5},
                        {44100, 1, 1, 6}, {32000, 2, 0, 6}};
  for (const Case& c : cases) {
    // Everything but the rate and the channel count stays zero, so the index has to be found from
    // these two alone.
    WAVEFORMATEX format = {};
    format.nSamplesPerSec = c.rate;
    format.nChannels = c.channels;
    EXPECT_EQ(c.result, config.SetFormat(&format)) << c.rate;
    EXPECT_EQ(c.fs, config.m_nFs) << c.rate;
  }
}

} // namespace
