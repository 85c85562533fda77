// Registration of driver classes, read back through the registry itself.
#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

#include "audio/engine/registry/AudRegistry.h"
#include "audio/engine/tests/AudTestSupport.h"

namespace {

// A class of each test's own, so tests in parallel processes never meet.
GUID MakeTestClass(unsigned short variant)
{
  // variant becomes the third group, 0001 for MakeTestClass(1), so the tests of one process get
  // different classes.
  GUID clsid = {0x7B2E4C10, 0x51A3, variant,
                {0x8E, 0x11, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};
  clsid.Data4[7] = static_cast<unsigned char>(GetCurrentProcessId());
  return clsid;
}

std::string RegistryForm(const GUID& clsid)
{
  char text[64];
  EXPECT_EQ(S_OK, AudGuidToRegistryForm(clsid, text, sizeof text));
  return text;
}

// The default (name null) or named string value of root\path; "<none>"
// when the key or value is missing.
std::string ReadValue(HKEY root, const std::string& path, const char* name = nullptr)
{
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<none>";
  char value[600] = "";
  // One byte is held back, so the value keeps a closing zero even if it was stored without one.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  LONG result =
      RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "<none>";
}

bool KeyExists(HKEY root, const std::string& path)
{
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

TEST(RegistryForm, IsUpperCaseHexBetweenBraces)
{
  const GUID clsid = {0xF7FDEB74, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};
  EXPECT_EQ("{F7FDEB74-B94C-11CF-BBF8-00AA00A8658E}", RegistryForm(clsid));
  // The text takes 38 characters and the terminator, so 10 bytes are refused rather than filled
  // with a cut-off class.
  char small[10];
  EXPECT_EQ(E_INVALIDARG, AudGuidToRegistryForm(clsid, small, sizeof small));
}

TEST(RegistryDriver, RegisteringTwiceKeepsOneKeyWithTheLatestValues)
{
  GUID clsid = MakeTestClass(1);
  std::string classKey = "CLSID\\" + RegistryForm(clsid);
  std::string driverKey = std::string(AUD_DRIVERS_KEY) + "\\" + RegistryForm(clsid);

  ASSERT_EQ(S_OK, AudRegisterDriver(clsid, "First driver", "C:\\Drivers\\First.dll"));
  // The second call differs in both name and path, so a value left over from the first would show.
  // Registration writes under HKEY_LOCAL_MACHINE, so the tests need the right to do that.
  ASSERT_EQ(S_OK, AudRegisterDriver(clsid, "Second driver", "C:\\Drivers\\Second.dll"));

  EXPECT_EQ("Second driver", ReadValue(HKEY_CLASSES_ROOT, classKey));
  EXPECT_EQ("C:\\Drivers\\Second.dll", ReadValue(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32"));
  EXPECT_EQ("Second driver", ReadValue(HKEY_LOCAL_MACHINE, driverKey));

  ASSERT_EQ(S_OK, AudUnregisterDriver(clsid));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, classKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, driverKey));
}

TEST(RegistryDriver, UnregisteringAnUnknownClassSucceeds)
{
  EXPECT_EQ(S_OK, AudUnregisterDriver(MakeTestClass(2)));
}

TEST(RegistryDriver, TestDriverRegistersItselfWithItsPath)
{
  CTestDriverLibrary driver;
  ASSERT_TRUE(driver.IsLoaded());
  // The calling convention must match that of the exports, or the calls would upset the stack on
  // 32-bit Windows.
  typedef HRESULT(STDAPICALLTYPE * ServerProc)();
  auto registerServer = driver.Proc<ServerProc>("DllRegisterServer");
  auto unregisterServer = driver.Proc<ServerProc>("DllUnregisterServer");
  ASSERT_NE(nullptr, registerServer);
  ASSERT_NE(nullptr, unregisterServer);

  // The driver's class is the same in every process: test runs side by
  // side take turns registering it.
  HANDLE turn = CreateMutexA(nullptr, FALSE, "VlwAudTests.TestDriverRegistration");
  ASSERT_NE(nullptr, turn);
  // The mutex is created unowned, so even the process that made it owns it only after this wait.
  WaitForSingleObject(turn, INFINITE);
  // A failed ASSERT returns from the test at once; the destructor still gives up the mutex, so
  // other runs aren't kept waiting.
  struct Release
  {
    HANDLE mutex;
    ~Release()
    {
      ReleaseMutex(mutex);
      CloseHandle(mutex);
    }
  } release{turn};

  std::string classKey = "CLSID\\" + RegistryForm(CLSID_VlwTestDriver);
  ASSERT_EQ(S_OK, registerServer());
  EXPECT_EQ(VLW_TEST_DRIVER_DESCRIPTION, ReadValue(HKEY_CLASSES_ROOT, classKey));
  // Windows paths ignore case, and so does this comparison.
  EXPECT_EQ(0, lstrcmpiA(AudTestDriverPath().c_str(),
                         ReadValue(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32").c_str()));
  ASSERT_EQ(S_OK, unregisterServer());
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, classKey));
}

TEST(RegistryDriver, PerUserListReadsBackWhatWasStored)
{
  // Indexes of this process only.
  int index = 100000 + static_cast<int>(GetCurrentProcessId() % 100000);
  GUID stored = MakeTestClass(3);
  ASSERT_EQ(S_OK, AudSetDriverCLSID(index, stored));
  // The list is one key with a value for each index: the name is the index in decimal, the data
  // the class in registry form.
  EXPECT_EQ(RegistryForm(stored),
            ReadValue(HKEY_CURRENT_USER, AUD_DRIVERS_KEY, std::to_string(index).c_str()));
  GUID read = GUID_NULL;
  ASSERT_EQ(S_OK, AudGetDriverCLSID(index, &read));
  EXPECT_TRUE(IsEqualGUID(stored, read));

  EXPECT_EQ(E_FAIL, AudGetDriverCLSID(index + 1, &read)) << "no such entry";

  // The stored value is now overwritten directly, first with a wrong type and then with text that
  // is no class, so AudGetDriverCLSID has to refuse data it didn't write itself.
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, AUD_DRIVERS_KEY, 0,
                                         KEY_READ | KEY_WRITE, &key));
  DWORD number = 5;
  RegSetValueExA(key, std::to_string(index).c_str(), 0, REG_DWORD,
                 reinterpret_cast<BYTE*>(&number), sizeof number);
  EXPECT_EQ(E_FAIL, AudGetDriverCLSID(index, &read)) << "not a string";
  const char notAClass[] = "not a class";
  // sizeof counts the terminator, which a REG_SZ value should include.
  RegSetValueExA(key, std::to_string(index).c_str(), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(notAClass), sizeof notAClass);
  EXPECT_TRUE(FAILED(AudGetDriverCLSID(index, &read)));
  // Only the value goes; the key is shared with the other indexes.
  RegDeleteValueA(key, std::to_string(index).c_str());
  RegCloseKey(key);
}

// size is the room each conversion is told it has, in characters, not the real 16 of the buffers.
// "Audio" needs 5 + 1 = 6, so 5 fails, and the empty text still needs 1.
struct ConversionCase
{
  const char* text;
  int size;
  HRESULT expected;
};

TEST(RegistryText, ConversionsNeedRoomForTheTerminator)
{
  const ConversionCase cases[] = {
    {"Audio", 6, S_OK}, {"Audio", 5, E_INVALIDARG}, {"", 1, S_OK}, {nullptr, 10, E_INVALIDARG}};
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    wchar_t wide[16] = L"";
    EXPECT_EQ(c.expected, AnsiToWide(c.text, wide, c.size));
    char back[16] = "";
    const wchar_t* wideText = nullptr;
    wchar_t source[16] = L"";
    if (c.text) {
      // The length -1 makes the call copy the terminator too. In the null case wideText stays
      // null, so WideToAnsi is also given a null.
      MultiByteToWideChar(CP_ACP, 0, c.text, -1, source, 16);
      wideText = source;
    }
    EXPECT_EQ(c.expected, WideToAnsi(wideText, back, c.size));
    // After a failure the test asks nothing of what the buffers hold.
    if (c.expected == S_OK) {
      EXPECT_STREQ(c.text, back);
      EXPECT_STREQ(source, wide);
    }
  }
}

} // namespace
