// The vendor's folder in the program's search path, under a private root key
// of the test standing in for HKEY_LOCAL_MACHINE.
#include <gtest/gtest.h>

#include <string>

#include "audio/engine/registry/AudRegistry.h"

namespace {

// These tests run UpdateHardwarePathIn against a scratch registry key and check how it puts the
// Home value from the vendor's key in front of the program's Path value. The fixture makes that
// root key under HKEY_CURRENT_USER, with the process id in its name so that parallel runs don't
// collide. Tests fill it through SetString, call the function on m_root, and read the outcome back
// with KeyExists or AppPath.
class RegistryHardwarePathTest : public testing::Test
{
protected:
  void SetUp() override
  {
    m_name = "Software\\VlwAudTests\\HardwarePath" + std::to_string(GetCurrentProcessId());
    // Clears what an aborted run with the same process id may have left, so the key starts empty.
    RegDeleteTreeA(HKEY_CURRENT_USER, m_name.c_str());
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &m_root, nullptr));
  }
  void TearDown() override
  {
    RegCloseKey(m_root);
    RegDeleteTreeA(HKEY_CURRENT_USER, m_name.c_str());
  }

  void SetString(const char* path, const char* name, const char* value)
  {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(m_root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, nullptr));
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(lstrlenA(value) + 1));
    RegCloseKey(key);
  }
  bool KeyExists(const char* path)
  {
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  std::string AppPath()
  {
    char value[1100] = "";
    // The buffer is zero-filled and one byte is held back, so the text stays terminated even if
    // the stored value has no null.
    DWORD size = sizeof value - 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, AUD_APP_PATH_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "<no key>";
    LONG result = RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                                   &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::string(value) : "<none>";
  }

  std::string m_name;
  HKEY m_root = nullptr;
};

TEST_F(RegistryHardwarePathTest, WithoutTheVendorKeyNothingIsCreated)
{
  EXPECT_EQ(E_FAIL, UpdateHardwarePathIn(m_root));
  EXPECT_FALSE(KeyExists(AUD_APP_PATH_KEY));
}

TEST_F(RegistryHardwarePathTest, WithoutTheHomeValueNothingIsCreated)
{
  SetString(AUD_V8_KEY, "Other", "x");
  EXPECT_EQ(E_FAIL, UpdateHardwarePathIn(m_root));
  EXPECT_FALSE(KeyExists(AUD_APP_PATH_KEY));
}

struct PathCase
{
  const char* path;  // null: no Path value
  const char* expected;
};

TEST_F(RegistryHardwarePathTest, HomeIsPutInFrontOnce)
{
  // Only the first entry counts: in the last case Home already stands second, yet it is put in
  // front again and the later copy stays.
  const PathCase cases[] = {
    {nullptr, "C:\\V8;"},
    {"", "C:\\V8;"},
    {"C:\\Other", "C:\\V8;C:\\Other"},
    {"c:\\v8;C:\\Other", "c:\\v8;C:\\Other"},  // already in front, in any case
    {"C:\\V8", "C:\\V8"},
    {"C:\\Other;C:\\V8", "C:\\V8;C:\\Other;C:\\V8"},
  };
  SetString(AUD_V8_KEY, "Home", "C:\\V8");
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "no value");
    // Drops the Path left by the previous case; otherwise the null case would find a value.
    RegDeleteTreeA(m_root, AUD_APP_PATH_KEY);
    if (c.path)
      SetString(AUD_APP_PATH_KEY, "Path", c.path);
    EXPECT_EQ(S_OK, UpdateHardwarePathIn(m_root));
    EXPECT_EQ(c.expected, AppPath());
  }
}

} // namespace
