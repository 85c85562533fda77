// Device profiles: the lines of the profile keys, the section names, the
// fallback on the shipped profiles with copy-back, and the migration of the
// older section names.
#include <gtest/gtest.h>

#include "audio/mmdriver/settings/MMConfig.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

// Checks how device profile lines turn into settings rows and back, first on bare strings and
// arrays, then through CMMConfig on real INI files in a test folder with fake devices. One key n
// fills two rows: n for stereo and n + 4 for mono, which is why the checks on rows 5, 6 and 7
// belong to keys 1, 2 and 3. UpdateData(0) loads and may also write to the settings file, while
// UpdateData(1) saves. The file tests therefore check both the rows in memory and the text left on
// disk.
struct ParseCase
{
  const char* text;
  int read;
  DeviceProfile stereo;
  DeviceProfile mono;
};

TEST(MMProfileParse, MissingNumbersTakeTheirDefaults)
{
  // A line holds four stereo numbers, four mono numbers, then the stereo and mono duplex flags. A
  // missing stereo number takes its default (8192 2 -1 3), a missing mono number takes the stereo
  // value, and a missing flag is 0. So "1024,2,\t0 3 512" reads five numbers and gives mono 512 2
  // 0 3, with offset 0 from stereo instead of -1. Reading ends at the first text that is no
  // number: "100 x 5" counts one, and the 5 is lost.
  const ParseCase cases[] = {
    {"4096 2 -1 3", 4, {4096, 2, -1, 3, 0}, {4096, 2, -1, 3, 0}},
    {"", 0, {8192, 2, -1, 3, 0}, {8192, 2, -1, 3, 0}},
    {"1024 2 0 3 512 2 1 3 1 1", 10, {1024, 2, 0, 3, 1}, {512, 2, 1, 3, 1}},
    {"1024,2,\t0 3 512", 5, {1024, 2, 0, 3, 0}, {512, 2, 0, 3, 0}},
    {"10 0 5 0 20 1 7 1 1", 9, {10, 0, 5, 0, 1}, {20, 1, 7, 1, 0}},
    {"100 x 5", 1, {100, 2, -1, 3, 0}, {100, 2, -1, 3, 0}},
  };
  for (const ParseCase& c : cases) {
    // Zeroed rows make sure that an expected 8192, 2, -1 or 3 was put there by the parser.
    DeviceProfile rows[DeviceProfileRows] = {};
    EXPECT_EQ(c.read, ParseProfileKey(c.text, 1, rows)) << c.text;
    const DeviceProfile& s = rows[1];
    const DeviceProfile& m = rows[5];
    EXPECT_EQ(c.stereo.dmaSize, s.dmaSize) << c.text;
    EXPECT_EQ(c.stereo.dmaUnit, s.dmaUnit) << c.text;
    EXPECT_EQ(c.stereo.offset, s.offset) << c.text;
    EXPECT_EQ(c.stereo.offsetUnit, s.offsetUnit) << c.text;
    EXPECT_EQ(c.stereo.fullDuplex, s.fullDuplex) << c.text;
    EXPECT_EQ(c.mono.dmaSize, m.dmaSize) << c.text;
    EXPECT_EQ(c.mono.dmaUnit, m.dmaUnit) << c.text;
    EXPECT_EQ(c.mono.offset, m.offset) << c.text;
    EXPECT_EQ(c.mono.offsetUnit, m.offsetUnit) << c.text;
    EXPECT_EQ(c.mono.fullDuplex, m.fullDuplex) << c.text;
  }
}

TEST(MMProfileParse, FormattedLineReadsBackTheSameRows)
{
  DeviceProfile rows[DeviceProfileRows] = {};
  // All ten numbers are given, with differing stereo and mono values and flags, so swapped rows or
  // flags would show in the formatted line.
  ParseProfileKey("1024 2 0 3 512 2 1 3 1 0", 3, rows);
  char line[128];
  FormatProfileKey(rows, 3, line, sizeof line);
  EXPECT_STREQ("1024 2 0 3 512 2 1 3 1 0", line);
}

TEST(MMProfileSection, NamesComeFromTheCapabilities)
{
  // The first two numbers print in decimal and the version as four lower-case hex digits, so
  // 0x0100 becomes 0100 and 0xABCD abcd. The older form appends the name with its brackets turned
  // into parentheses, since a ] would end an INI section header early.
  WaveDeviceIdentity card = {1, 2, 0x0100, "Card [A]"};
  EXPECT_STREQ("1.2.0100", CMMConfig::ProfileSectionName(card));
  EXPECT_STREQ("1.2.0100 Card (A)", CMMConfig::OldProfileSectionName(card));
  WaveDeviceIdentity other = {65535, 17, 0xABCD, "X"};
  EXPECT_STREQ("65535.17.abcd", CMMConfig::ProfileSectionName(other));
}

class MMProfileFiles : public ::testing::Test
{
protected:
  MMProfileFiles() : folder("profiles"), ini(folder / "AUDMM.INI"), shipped(folder / "VEVUDAZU.INI")
  {
    devices.outputs = {{1, 2, 0x0100, "Card [A]", 0, 0}};
    devices.inputs = {{1, 3, 0x0100, "Card In", 0, 0}};
  }
  // Must stay declared before ini and shipped, whose initialisers build their paths from it.
  CMMTestFolder folder;
  std::string ini;
  std::string shipped;
  CFakeWaveDevices devices;
};

TEST_F(MMProfileFiles, KeyOfTheShippedProfilesIsCopiedIntoTheSettings)
{
  // Key 0 is only in the settings and key 1 only in the shipped file, while keys 2 and 3 are in
  // neither, so one load passes through each source.
  WriteTextFile(ini, "[Wave]\r\nDriverID=0\r\n[1.2.0100]\r\n0=2048 2 0 3\r\n");
  WriteTextFile(shipped, "[1.2.0100]\r\n1=1024 2 1 3 512 2 1 3 1 1\r\n");
  CMMConfig config(ini.c_str(), nullptr, devices);
  config.UpdateData(0);
  EXPECT_EQ(2048, config.m_outputProfile[0].dmaSize);
  EXPECT_EQ(1024, config.m_outputProfile[1].dmaSize);
  EXPECT_EQ(1, config.m_outputProfile[1].offset);
  EXPECT_EQ(512, config.m_outputProfile[5].dmaSize);
  EXPECT_EQ(1, config.m_outputProfile[5].fullDuplex);
  // Copied as it stands; the user's own key stays as written.
  EXPECT_EQ("1024 2 1 3 512 2 1 3 1 1", IniValue(ini, "1.2.0100", "1"));
  EXPECT_EQ("2048 2 0 3", IniValue(ini, "1.2.0100", "0"));
  // Missing from both: written with the defaults.
  EXPECT_EQ("8192 2 -1 3 8192 2 -1 3 0 0", IniValue(ini, "1.2.0100", "2"));
  EXPECT_EQ(8192, config.m_outputProfile[2].dmaSize);
  EXPECT_EQ(-1, config.m_outputProfile[6].offset);
  // The input has a section of its own.
  EXPECT_EQ("8192 2 -1 3 8192 2 -1 3 0 0", IniValue(ini, "1.3.0100", "3"));
}

TEST_F(MMProfileFiles, OlderSectionIsReplacedByOneHoldingOnlyTheName)
{
  // Both sections start with a key 0, so the test shows that neither 16 nor 32 survives the
  // migration.
  WriteTextFile(ini,
                "[1.2.0100 Card (A)]\r\n0=16 2 0 3\r\nName=Card [A]\r\n"
                "[1.2.0100]\r\n0=32 2 0 3\r\n");
  EXPECT_TRUE(IniHasSection(ini, "1.2.0100 Card (A)"));
  CMMConfig::MigrateProfileSection({1, 2, 0x0100, "Card [A]"}, ini.c_str());
  EXPECT_FALSE(IniHasSection(ini, "1.2.0100 Card (A)"));
  EXPECT_EQ("Card [A]", IniValue(ini, "1.2.0100", "Name"));
  EXPECT_EQ("\x01missing", IniValue(ini, "1.2.0100", "0"));
}

TEST_F(MMProfileFiles, LoadingMigratesAndTakesNoOlderValues)
{
  WriteTextFile(ini, "[1.2.0100 Card (A)]\r\n0=16 2 0 3\r\n");
  CMMConfig config(ini.c_str(), nullptr, devices);
  config.UpdateData(0);
  EXPECT_EQ(8192, config.m_outputProfile[0].dmaSize);
  EXPECT_FALSE(IniHasSection(ini, "1.2.0100 Card (A)"));
  EXPECT_EQ("8192 2 -1 3 8192 2 -1 3 0 0", IniValue(ini, "1.2.0100", "0"));
}

TEST_F(MMProfileFiles, SavingWritesTheNameAndAllFourKeys)
{
  CMMConfig config(ini.c_str(), nullptr, devices);
  config.UpdateData(0);
  // Rows 3 and 7 are the two halves of key 3, so both changes must land in one line: 4096 among
  // the stereo numbers and the last flag, mono's, set to 1.
  config.m_outputProfile[3].dmaSize = 4096;
  config.m_outputProfile[7].fullDuplex = 1;
  config.UpdateData(1);
  EXPECT_EQ("Card [A]", IniValue(ini, "1.2.0100", "Name"));
  EXPECT_EQ("Card In", IniValue(ini, "1.3.0100", "Name"));
  EXPECT_EQ("4096 2 -1 3 8192 2 -1 3 0 1", IniValue(ini, "1.2.0100", "3"));
}

TEST_F(MMProfileFiles, UnreadableDeviceKeepsTheProfileItHad)
{
  devices.outputs[0].capsError = MMSYSERR_NODRIVER;
  WriteTextFile(ini, "[1.2.0100]\r\n0=16 2 0 3\r\n");
  CMMConfig config(ini.c_str(), nullptr, devices);
  // 777 is neither the default nor the file's 16, so finding it afterwards proves the failed
  // transfer left the row alone.
  config.m_outputProfile[0].dmaSize = 777;
  EXPECT_EQ(0, config.XferProfile(0, config.m_outputProfile));
  EXPECT_EQ(777, config.m_outputProfile[0].dmaSize);
  // With driver -1 the transfer answers 1 even though the device's capabilities still cannot be
  // read.
  config.m_nDriverID = -1;
  EXPECT_EQ(1, config.XferProfile(0, config.m_outputProfile));
}

TEST_F(MMProfileFiles, DamagedProfileValueLoadsDefaultsAndTheFileStaysReadable)
{
  // The value opens with text that is no number, so nothing is read from it; the 12 further on
  // must not end up as the DMA size.
  WriteTextFile(ini, "[Wave]\r\nFs=banana\r\n[1.2.0100]\r\n0=\x7f\x01garbage 12\r\n");
  CMMConfig config(ini.c_str(), nullptr, devices);
  config.UpdateData(0);
  EXPECT_EQ(8192, config.m_outputProfile[0].dmaSize);
  EXPECT_EQ(-1, config.m_outputProfile[0].offset);
  // The damaged line is kept for the user to see, the rest reads as before.
  CMMConfig again(ini.c_str(), nullptr, devices);
  again.UpdateData(0);
  EXPECT_EQ(8192, again.m_outputProfile[0].dmaSize);
  EXPECT_EQ("8192 2 -1 3 8192 2 -1 3 0 0", IniValue(ini, "1.2.0100", "1"));
}

} // namespace
