// The driver library as the engine and the system use it: its class
// factory, the driver object's interfaces and count, its registration by
// regsvr32 and the engine opening it. Each test loads its own copy of the
// library from a folder of its own, so its settings file (AUDMM.INI beside
// the library) and its one driver object belong to that test alone.
#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

#include "audio/engine/AudApi.h"
#include "audio/engine/driver/AudGuids.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/registry/AudRegistry.h"
#include "audio/mmdriver/entry/MMDriverGuids.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

// Checks the driver library from outside: through its exported entry points, through regsvr32 and
// through the engine. Most tests build a CDriverCopy, take the class factory from it, create the
// driver object and then compare HRESULTs with the counts that AddRef and Release return.
// Registration is tested on the library in the program folder, because the registry must hold that
// path. The last two tests let AudOpen load a copy and look at what the engine then offers.
// CDriverCopy frees its library at the end of the test, so objects are released and the engine is
// closed before that.
typedef HRESULT(STDAPICALLTYPE* CanUnloadProc)();

TEST(MMDriverLibrary, ClassFactoryAnswersTheDriverClassAndNull)
{
  CDriverCopy driver("factory");
  // GetProcAddress matches the name exactly. A stdcall export on 32-bit x86 would otherwise be
  // called _DllGetClassObject@12 and not be found here.
  auto get = driver.Proc<GetClassObjectProc>("DllGetClassObject");
  ASSERT_NE(nullptr, get) << "the entry point keeps its undecorated name";
  ASSERT_NE(nullptr, driver.Proc<CanUnloadProc>("DllCanUnloadNow"));
  // Both registration entry points take no arguments and return an HRESULT, so the same typedef
  // fits them. They are only looked up here, not called.
  ASSERT_NE(nullptr, driver.Proc<CanUnloadProc>("DllRegisterServer"));
  ASSERT_NE(nullptr, driver.Proc<CanUnloadProc>("DllUnregisterServer"));

  void* out = reinterpret_cast<void*>(1);
  // GUID_NULL has to work as the driver's class too, since CDriverCopy::Factory passes it when no
  // class is given.
  EXPECT_EQ(S_OK, get(GUID_NULL, IID_IClassFactory, &out));
  ASSERT_NE(nullptr, out);
  static_cast<IClassFactory*>(out)->Release();
  EXPECT_EQ(S_OK, get(CLSID_MMDriver, IID_IUnknown, &out));
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(CLSID_WaveWindowsMM, IID_IClassFactory, &out));
  // A non-null seed shows that the failing call itself writes null; without it a leftover null
  // could pass the check below.
  out = reinterpret_cast<void*>(1);
  // The class is right but the factory does not offer this interface, and the expected answer is
  // E_INVALIDARG, not the usual E_NOINTERFACE.
  EXPECT_EQ(E_INVALIDARG, get(CLSID_MMDriver, IID_IWaveDev, &out));
  EXPECT_EQ(nullptr, out);
}

TEST(MMDriverLibrary, OneDriverObjectPerLoad)
{
  CDriverCopy driver("one_object");
  IClassFactory* factory = driver.Factory();
  ASSERT_NE(nullptr, factory);
  IUnknown* first = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&first)));
  IUnknown* second = nullptr;
  // While the first object lives, a second one is refused with the same code as an unknown class,
  // and the output stays null.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
            factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second)));
  EXPECT_EQ(nullptr, second);
  // Zero shows that the refused creation left no extra reference on the first object.
  EXPECT_EQ(0u, first->Release());
  factory->Release();
}

TEST(MMDriverLibrary, InterfacesShareTheDriverObjectsCount)
{
  CDriverCopy driver("count");
  IClassFactory* factory = driver.Factory(CLSID_MMDriver);
  ASSERT_NE(nullptr, factory);
  IUnknown* object = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)));
  factory->Release();
  // CreateInstance handed over one reference, so this makes two.
  EXPECT_EQ(2u, object->AddRef());
  IWaveDev* wave = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_IWaveDev, reinterpret_cast<void**>(&wave)));
  // The query for IWaveDev made three, so this makes four. The two releases that follow, one
  // through each interface, bring the shared count back to two.
  EXPECT_EQ(4u, object->AddRef());
  object->Release();
  EXPECT_EQ(2u, wave->Release());
  IConfig* config = nullptr;
  IFileSys* files = nullptr;
  EXPECT_EQ(S_OK, object->QueryInterface(IID_IConfig, reinterpret_cast<void**>(&config)));
  EXPECT_EQ(S_OK, wave->QueryInterface(IID_IFileSys, reinterpret_cast<void**>(&files)));
  IUnknown* back = nullptr;
  EXPECT_EQ(S_OK, files->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)));
  // COM identity: asking any interface of an object for IUnknown must give the same pointer, even
  // after going through IWaveDev and IFileSys.
  EXPECT_EQ(object, back);
  back->Release();
  files->Release();
  config->Release();
  void* none = nullptr;
  // Clears the engine's stored error first, so the E_NOINTERFACE read from theAudHR below must
  // come from this query.
  AudClearHR();
  EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_ISmpte, &none));
  EXPECT_EQ(E_NOINTERFACE, theAudHR);
  // The three extra interfaces were released and the refused query added nothing, so the count is
  // still two before this call.
  EXPECT_EQ(1u, object->Release());
  EXPECT_EQ(0u, object->Release());
}

TEST(MMDriverLibrary, WithoutAUsableCoreOnlyTheSettingsAnswer)
{
  // The 16-bit core's bridge library does not exist here.
  CDriverCopy driver("no_core", "[Debug]\r\nCore=16\r\n");
  IClassFactory* factory = driver.Factory();
  ASSERT_NE(nullptr, factory);
  IUnknown* object = nullptr;
  // Creation succeeds even without the core; the lack of it shows only when an interface that
  // needs it is asked for.
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)));
  factory->Release();
  void* out = nullptr;
  EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IWaveDev, &out));
  EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IFileSys, &out));
  ASSERT_EQ(S_OK, object->QueryInterface(IID_IConfig, &out));
  static_cast<IConfig*>(out)->Release();
  // The creator's reference is the last one, so the two refused queries must not have counted.
  EXPECT_EQ(0u, object->Release());
}

TEST(MMDriverLibrary, LockedFactoryKeepsTheLibrary)
{
  CDriverCopy driver("lock");
  auto canUnload = driver.Proc<CanUnloadProc>("DllCanUnloadNow");
  IClassFactory* factory = driver.Factory();
  ASSERT_NE(nullptr, factory);
  factory->Release();
  EXPECT_EQ(S_OK, canUnload());
  EXPECT_EQ(S_OK, factory->LockServer(TRUE));
  // One lock is enough to answer S_FALSE, although this test creates no driver object. The
  // matching LockServer(FALSE) has to bring S_OK back.
  EXPECT_EQ(S_FALSE, canUnload());
  EXPECT_EQ(S_OK, factory->LockServer(FALSE));
  EXPECT_EQ(S_OK, canUnload());
}

std::string RegistryForm(REFGUID clsid)
{
  // A GUID in braces takes 38 characters and a terminator, so 64 bytes leave room.
  char text[64];
  AudGuidToRegistryForm(clsid, text, sizeof text);
  return text;
}

// Returns the default value of a key, or a marker beginning with the character 1 when the query
// fails. The marker keeps a missing key apart from a key whose default value is empty.
std::string ReadKeyDefault(HKEY root, const std::string& key)
{
  char value[MAX_PATH] = "";
  LONG size = sizeof value;
  if (RegQueryValueA(root, key.c_str(), value, &size) != ERROR_SUCCESS)
    return "\x01missing";
  return value;
}

// Takes the command line by value because CreateProcessA wants a writable buffer. A process that
// cannot be started gives 0xFFFFFFFF, which the callers' check for 0 turns into a failure.
DWORD RunAndWait(std::string commandLine)
{
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return 0xFFFFFFFF;
  // The bound only keeps a hung registration from hanging the run.
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0xFFFFFFFF;
  // After a timeout this yields STILL_ACTIVE (259), which is not 0 either, so a hung registration
  // also fails the test.
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(MMDriverLibrary, Regsvr32WritesAndRemovesTheDriversKeys)
{
  const std::string path = MMTestProgramFolder() + "VLWAUDMM.DLL";
  const std::string clsid = RegistryForm(CLSID_MMDriver);
  // The quotes keep a path with spaces in one piece, and /s suppresses message boxes that would
  // otherwise wait for a click.
  ASSERT_EQ(0u, RunAndWait("regsvr32.exe /s \"" + path + "\""));
  EXPECT_EQ("Generic Windows Soundcard", ReadKeyDefault(HKEY_CLASSES_ROOT, "CLSID\\" + clsid));
  EXPECT_EQ(path, ReadKeyDefault(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32"));
  EXPECT_EQ("Generic Windows Soundcard",
            ReadKeyDefault(HKEY_LOCAL_MACHINE, std::string(AUD_DRIVERS_KEY "\\") + clsid));

  // With /u regsvr32 calls DllUnregisterServer; afterwards both the class key and the engine's
  // driver key must be gone.
  ASSERT_EQ(0u, RunAndWait("regsvr32.exe /s /u \"" + path + "\""));
  EXPECT_EQ("\x01missing", ReadKeyDefault(HKEY_CLASSES_ROOT, "CLSID\\" + clsid));
  EXPECT_EQ("\x01missing",
            ReadKeyDefault(HKEY_LOCAL_MACHINE, std::string(AUD_DRIVERS_KEY "\\") + clsid));
}

TEST(MMDriverLibrary, EngineOpensTheDriverOverTheSystemsDevices)
{
  CDriverCopy driver("engine_open");
  ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
  ASSERT_GE(waveInGetNumDevs(), 1u) << "the test prefix offers no wave input";
  ASSERT_EQ(AudStatusOk, AudOpen(driver.Path().c_str(), 1, 0x7FFFFFFF));
  EXPECT_TRUE(AudIsHardwareInstalled());
  IWaveDev* wave = CAudEngine::GetWaveDev();
  ASSERT_NE(nullptr, wave);
  EXPECT_EQ(static_cast<int>(waveOutGetNumDevs()), wave->GetOutputCount());
  // Each input device counts as two inputs, so one device gives inputs 0 and 1, and input 1 is its
  // right side.
  EXPECT_EQ(2 * static_cast<int>(waveInGetNumDevs()), wave->GetInputCount());
  char name[256];
  EXPECT_EQ(S_OK, wave->GetOutputDescription(0, name, sizeof name));
  EXPECT_NE('\0', name[0]);
  EXPECT_EQ(S_OK, wave->GetInputDescription(1, name, sizeof name));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(0, std::string(name).rfind("Right ", 0)) << name;
  EXPECT_EQ(44100, wave->GetSampleRate());
  CAudCoreAdvise* advise = nullptr;
  EXPECT_TRUE(AudGetCoreAdvise(&advise));
  EXPECT_NE(nullptr, advise);
  EXPECT_NE(nullptr, CAudEngine::GetMidiController());
  // Agrees with the driver object, which refuses IID_ISmpte.
  EXPECT_EQ(nullptr, CAudEngine::GetSmpte());

  // The aggregated disk file system answers for the engine.
  IFileSys* files = CAudEngine::GetFileSys();
  ASSERT_NE(nullptr, files);
  char folder[MAX_PATH];
  EXPECT_EQ(S_OK, files->GetWaveFileDir(folder, sizeof folder));
  EXPECT_TRUE(files->Exists(driver.Path().c_str()));
  AudClose();
  // The profiles of the pair were written beside the library.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(driver.Settings().c_str()));
}

TEST(MMDriverLibrary, EngineWithoutAnOutputSettingHasNoDevice)
{
  CDriverCopy driver("engine_nodevice", "[Wave]\r\nDriverID=-1\r\n");
  EXPECT_EQ(AudStatusNoDevice, AudOpen(driver.Path().c_str(), 1, 0x7FFFFFFF));
  EXPECT_FALSE(AudIsHardwareInstalled());
  // The engine is closed even though the open found no device, before the copy is unloaded.
  AudClose();
  // The settings file stays readable and as it was.
  EXPECT_EQ("-1", IniValue(driver.Settings(), "Wave", "DriverID"));
}

} // namespace
