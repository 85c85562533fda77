// The engine's settings over AUD.INI.
#include <gtest/gtest.h>

#include <string>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/AudTestSupport.h"

namespace {

// These tests load and store CAudConfig through UpdateData, where 0 reads the settings from the
// ini file and 1 writes them. Each fixture test works in its own test folder, with the ini path
// and base folder passed to the constructor, and checks the members, the folders on disk and the
// raw ini text. The last test instead looks at the global theAudCfg.
std::string ReadIni(const std::string& ini, const char* key)
{
  char value[MAX_PATH] = "";
  // The default text "<missing>" lets a test tell an absent key from one stored empty.
  GetPrivateProfileStringA("Aud", key, "<missing>", value, sizeof value, ini.c_str());
  return value;
}

bool IsFolder(const std::string& path)
{
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so a missing path must
  // be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class SettingsConfigTest : public testing::Test
{
protected:
  CAudTestFolder folder{"AudSettings"};
  // Built from folder, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string ini = folder / "AUD.INI";
};

TEST_F(SettingsConfigTest, MissingFileGivesDefaultsAndMakesTheThreeFolders)
{
  CAudConfig config(ini.c_str(), folder.Path().c_str());
  ASSERT_TRUE(config.UpdateData(0));

  EXPECT_EQ(20, config.m_nPicCacheMB);
  EXPECT_EQ(1, config.m_bFxMemoEnabled);
  EXPECT_EQ(16384, config.m_lFxMemoThreshold);
  EXPECT_EQ(1, config.m_bCopyOnImport);
  EXPECT_EQ(0, config.m_bReadCache);
  EXPECT_EQ(0, config.m_bWriteCache);
  EXPECT_EQ(0, config.m_bSaveTakes);
  EXPECT_EQ(1, config.m_bClipMix);
  EXPECT_EQ(1, config.m_nDiskBlockFactor);
  EXPECT_EQ(1, config.m_bMultiBlockRead);
  EXPECT_EQ(1, config.m_bMultiBlockWrite);

  struct FolderCase
  {
    const char* key;
    const char* value;
    const char* name;
  };
  const FolderCase folders[] = {{"DataDir", config.m_szDataDir, "WaveData"},
                                {"TakeDir", config.m_szTakeDir, "Take Vault"},
                                {"PictureDir", config.m_szPictureDir, "Picture Cache"}};
  // Each folder is checked three ways: the path in the member, the directory on disk, and the key
  // that the load wrote back to the ini file.
  for (const FolderCase& f : folders) {
    SCOPED_TRACE(f.key);
    EXPECT_EQ(folder / f.name, f.value);
    EXPECT_TRUE(IsFolder(f.value));
    EXPECT_EQ(folder / f.name, ReadIni(ini, f.key)) << "written at once";
  }
  EXPECT_EQ("<missing>", ReadIni(ini, "PicCacheMB")) << "a load writes only the folders";
}

TEST_F(SettingsConfigTest, StoredSettingsReadBack)
{
  CAudConfig written(ini.c_str(), folder.Path().c_str());
  // Loading first fills in the take and picture folders, which this test leaves unchanged and
  // compares after the second load.
  ASSERT_TRUE(written.UpdateData(0));
  // Every value set from here on differs from the default, so a setting that was not stored or not
  // read back would show up.
  written.m_nPicCacheMB = 64;
  written.m_bFxMemoEnabled = 0;
  written.m_lFxMemoThreshold = 99999;
  lstrcpyA(written.m_szDataDir, (folder / "Elsewhere").c_str());
  written.m_bCopyOnImport = 0;
  written.m_bReadCache = 1;
  written.m_bWriteCache = 1;
  written.m_bSaveTakes = 1;
  written.m_bClipMix = 0;
  written.m_nDiskBlockFactor = 4;
  written.m_bMultiBlockRead = 0;
  written.m_bMultiBlockWrite = 0;
  ASSERT_TRUE(written.UpdateData(1));
  EXPECT_TRUE(IsFolder(folder / "Elsewhere")) << "a new folder is made on store";

  // A second object starts without the first one's members, so what it holds after loading has
  // come through the file.
  CAudConfig read(ini.c_str(), folder.Path().c_str());
  ASSERT_TRUE(read.UpdateData(0));
  EXPECT_EQ(64, read.m_nPicCacheMB);
  EXPECT_EQ(0, read.m_bFxMemoEnabled);
  EXPECT_EQ(99999, read.m_lFxMemoThreshold);
  EXPECT_STREQ(written.m_szDataDir, read.m_szDataDir);
  EXPECT_STREQ(written.m_szTakeDir, read.m_szTakeDir);
  EXPECT_STREQ(written.m_szPictureDir, read.m_szPictureDir);
  EXPECT_EQ(0, read.m_bCopyOnImport);
  EXPECT_EQ(1, read.m_bReadCache);
  EXPECT_EQ(1, read.m_bWriteCache);
  EXPECT_EQ(1, read.m_bSaveTakes);
  EXPECT_EQ(0, read.m_bClipMix);
  EXPECT_EQ(4, read.m_nDiskBlockFactor);
  EXPECT_EQ(0, read.m_bMultiBlockRead);
  EXPECT_EQ(0, read.m_bMultiBlockWrite);
}

TEST_F(SettingsConfigTest, BlockFactorAtOrBelowZeroReadsAsOne)
{
  // Zero and a negative number cover both sides of the limit; either must load as 1, and the load
  // still succeeds.
  for (const char* value : {"0", "-3"}) {
    SCOPED_TRACE(value);
    WritePrivateProfileStringA("Aud", "DiskBlockFactor", value, ini.c_str());
    CAudConfig config(ini.c_str(), folder.Path().c_str());
    ASSERT_TRUE(config.UpdateData(0));
    EXPECT_EQ(1, config.m_nDiskBlockFactor);
  }
}

TEST_F(SettingsConfigTest, MissingNestedFolderIsMade)
{
  // None of the three levels exists yet, so the load has to make the parents as well as the last
  // folder.
  std::string nested = folder / "one\\two\\three";
  WritePrivateProfileStringA("Aud", "TakeDir", nested.c_str(), ini.c_str());
  CAudConfig config(ini.c_str(), folder.Path().c_str());
  ASSERT_TRUE(config.UpdateData(0));
  EXPECT_EQ(nested, config.m_szTakeDir);
  EXPECT_TRUE(IsFolder(nested));
}

TEST_F(SettingsConfigTest, FolderThatCannotBeMadeFailsAndLeavesLaterFolders)
{
  // A folder below a plain file can never be made.
  std::string file = folder / "plain.txt";
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, handle);
  // The file was opened without sharing; closing the handle leaves a plain file on disk that
  // blocks the folder path below it.
  CloseHandle(handle);
  std::string impossible = file + "\\WaveData";
  WritePrivateProfileStringA("Aud", "DataDir", impossible.c_str(), ini.c_str());

  CAudConfig config(ini.c_str(), folder.Path().c_str());
  // The error code is a global that outlives a test, so it is cleared to show that this load set
  // it.
  theAudHR = 0;
  EXPECT_FALSE(config.UpdateData(0));
  EXPECT_EQ(AUD_E_CREATE, theAudHR);
  // The path that failed stays in the member. DataDir is settled before TakeDir, which is why the
  // take folder below is still empty and not made.
  EXPECT_EQ(impossible, config.m_szDataDir);
  EXPECT_STREQ("", config.m_szTakeDir) << "later folders are not settled";
  EXPECT_FALSE(IsFolder(folder / "Take Vault"));
}

TEST(SettingsGlobal, TheEnginesSettingsLieBesideTheProgram)
{
  std::string expected = AudTestBesideProgram("AUD.INI");
  // Compared without regard to case, as Windows file names are.
  EXPECT_EQ(0, lstrcmpiA(expected.c_str(), theAudCfg.GetIniFileName()));
}

} // namespace
