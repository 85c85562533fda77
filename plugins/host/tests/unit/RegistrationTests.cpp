// Registration of a plug-in module: class keys, filter-mapper entries and
// descriptions, their removal (of the module's own classes only), and
// RegisterAX. The test plug-in module's
// class ids and names are this process's own.
#include <gtest/gtest.h>

#include <string>

#include "plugins/host/tests/plugin/TestPlugInModule.h"
#include "plugins/host/tests/support/TestPlugIns.h"
#include "plugins/host/tests/unit/NxPlugTestGraph.h"
#include "tests/support/registry/ClassesRootValues.h"

namespace {

typedef HRESULT(STDAPICALLTYPE* ServerFn)();

std::string BesideProgram(const char* name)
{
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of('\\') + 1) + name;
}

std::string ClsidText(REFCLSID clsid)
{
  wchar_t wide[40] = {};
  StringFromGUID2(clsid, wide, 40);
  std::string text;
  for (const wchar_t* c = wide; *c; ++c)
    text += static_cast<char>(*c);
  return text;
}

// Whether one enumeration of the filter mapper lists clsid: among all
// filters, or (pcm) among those with PCM audio in and out, as the programs
// ask for plug-ins.
bool MapperListsOnce(IFilterMapper* mapper, REFCLSID clsid, bool pcm)
{
  IEnumRegFilters* found = nullptr;
  bool has = false;
  const GUID major = pcm ? MEDIATYPE_Audio : GUID_NULL;
  // {E436EB8A-524F-11CE-9F53-0020AF0BA770}
  const GUID pcmSubtype = {0xE436EB8A, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
  const GUID subtype = pcm ? pcmSubtype : GUID_NULL;
  if (SUCCEEDED(mapper->EnumMatchingFilters(&found, 0, pcm, major, subtype, FALSE, pcm, major, subtype)) &&
      found) {
    REGFILTER* filter = nullptr;
    ULONG got = 0;
    while (found->Next(1, &filter, &got) == S_OK && got == 1) {
      if (IsEqualCLSID(filter->Clsid, clsid))
        has = true;
      CoTaskMemFree(filter);
    }
    found->Release();
  }
  return has;
}

// Whether the filter mapper lists clsid. Test processes beside this one
// write and remove their own entries in the same registry, and an entry
// caught half-written can end an enumeration early: a miss is asked again.
bool MapperHas(REFCLSID clsid, bool pcm = false)
{
  IFilterMapper* mapper = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                              reinterpret_cast<void**>(&mapper))))
    return false;
  bool has = false;
  for (int attempt = 0; attempt < 5 && !has; ++attempt)
    has = MapperListsOnce(mapper, clsid, pcm);
  mapper->Release();
  return has;
}

class Registration : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    filterId = TestClassId(GetCurrentProcessId(), kModuleFilterSlot);
    pageId = TestClassId(GetCurrentProcessId(), kModulePageSlot);
    filterKey = "CLSID\\" + ClsidText(filterId);
    pageKey = "CLSID\\" + ClsidText(pageId);
    descriptionKey = "NorvantaPlugIns\\" + ClsidText(filterId);
    modulePath = BesideProgram("NxTestPlugIn.DLL");
  }
  void TearDown() override
  {
    // Whatever a failed test left: the keys are this process's own.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, descriptionKey.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, filterKey.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, pageKey.c_str());
    WithdrawProgramFactories();
    CoUninitialize();
  }

  HRESULT CallModule(HMODULE module, const char* name)
  {
    ServerFn call = reinterpret_cast<ServerFn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return call ? call() : E_NOTIMPL;
  }

  CLSID filterId;
  CLSID pageId;
  std::string filterKey;
  std::string pageKey;
  std::string descriptionKey;
  std::string modulePath;
};

TEST_F(Registration, WritesClassKeysMapperEntryAndDescriptionThenRemovesAllButTheDescription)
{
  HMODULE module = LoadLibraryA(modulePath.c_str());
  ASSERT_NE(nullptr, module);
  ASSERT_EQ(S_OK, CallModule(module, "DllRegisterServer"));

  EXPECT_EQ("NXPlug test module filter", vlwtest::ClassesRootString(filterKey, nullptr));
  EXPECT_EQ(modulePath, vlwtest::ClassesRootString(filterKey + "\\InprocServer32", nullptr));
  EXPECT_EQ("Both", vlwtest::ClassesRootString(filterKey + "\\InprocServer32", "ThreadingModel"));
  EXPECT_EQ("NXPlug test module page", vlwtest::ClassesRootString(pageKey, nullptr));
  EXPECT_EQ("Doubles the selected audio.", vlwtest::ClassesRootString(descriptionKey, "Description"));
  EXPECT_EQ("nxtest.hlp", vlwtest::ClassesRootString(descriptionKey, "HelpFilePath"));
  EXPECT_EQ(5u, vlwtest::ClassesRootDword(descriptionKey, "HelpFileTopic"));
  // A page has no mapper entry and no description.
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists("NorvantaPlugIns\\" + ClsidText(pageId)));
  EXPECT_TRUE(MapperHas(filterId));
  EXPECT_FALSE(MapperHas(pageId));
  // The programs find it by their query for PCM audio in and out.
  EXPECT_TRUE(MapperHas(filterId, true));

  // COM finds the filter by its class id.
  IBaseFilter* filter = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(filterId, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&filter)));
  filter->Release();

  EXPECT_EQ(S_OK, CallModule(module, "DllUnregisterServer"));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(filterKey));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(pageKey));
  EXPECT_FALSE(MapperHas(filterId));
  // The description stays for the program's list.
  EXPECT_EQ("Doubles the selected audio.", vlwtest::ClassesRootString(descriptionKey, "Description"));
  FreeLibrary(module);
}

TEST_F(Registration, AModuleWritesOnlyItsOwnClasses)
{
  STestBehaviour behaviour;
  CTestInPlaceFactory programs(20, L"Program's own filter", &behaviour);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&programs));
  const std::string programsKey = "CLSID\\" + ClsidText(*programs.GetCLSID());
  HMODULE module = LoadLibraryA(modulePath.c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(S_OK, CallModule(module, "DllRegisterServer"));
  EXPECT_TRUE(vlwtest::ClassesRootKeyExists(filterKey));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(programsKey));
  EXPECT_FALSE(MapperHas(*programs.GetCLSID()));
  WithdrawProgramFactories();
  EXPECT_EQ(S_OK, CallModule(module, "DllUnregisterServer"));
  FreeLibrary(module);
}

// Two plug-in modules in one process (here the program itself, whose class
// COM makes from its own class object, beside the test module): the test
// module's unregistration removes its own classes and leaves the program's
// class key and filter-mapper entry, as its registration leaves them.
TEST_F(Registration, AModuleRemovesOnlyItsOwnClasses)
{
  STestBehaviour behaviour;
  CTestInPlaceFactory programs(23, L"Program's other filter", &behaviour, "The program's own.");
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&programs));
  const CLSID programsId = *programs.GetCLSID();
  const std::string programsKey = "CLSID\\" + ClsidText(programsId);
  ASSERT_EQ(S_OK, CActiveMovieManager::DllRegisterServer(GetModuleHandleW(nullptr)));
  IClassFactory* programsClass = nullptr;
  ASSERT_EQ(S_OK, CActiveMovieManager::DllGetClassObject(programsId, IID_IClassFactory,
                                                         reinterpret_cast<void**>(&programsClass)));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, CoRegisterClassObject(programsId, programsClass, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));

  HMODULE module = LoadLibraryA(modulePath.c_str());
  ASSERT_NE(nullptr, module);
  ASSERT_EQ(S_OK, CallModule(module, "DllRegisterServer"));
  EXPECT_EQ(S_OK, CallModule(module, "DllUnregisterServer"));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(filterKey));
  EXPECT_FALSE(MapperHas(filterId));
  EXPECT_TRUE(vlwtest::ClassesRootKeyExists(programsKey));
  EXPECT_TRUE(MapperHas(programsId));
  FreeLibrary(module);

  // The program takes its own class out the same way.
  EXPECT_EQ(S_OK, CActiveMovieManager::DllUnregisterServer(GetModuleHandleW(nullptr)));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(programsKey));
  EXPECT_FALSE(MapperHas(programsId));
  CoRevokeClassObject(cookie);
  programsClass->Release();
  RegDeleteTreeA(HKEY_CLASSES_ROOT, ("NorvantaPlugIns\\" + ClsidText(programsId)).c_str());
  RegDeleteTreeA(HKEY_CLASSES_ROOT, programsKey.c_str());
}

// The host's own "DllUnregisterServer", which a module calls without an
// argument: it removes the classes of the module that calls it (here the
// program), or, called from a module without classes, those of the one
// module that has classes (a module that jumped into it returns to its own
// caller); with no classes to remove it fails.
TEST_F(Registration, TheHostsEntryRemovesTheCallersClassesOrFails)
{
  const ServerFn hostEntry = reinterpret_cast<ServerFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("NXPlug.DLL"), "DllUnregisterServer")));
  ASSERT_NE(nullptr, hostEntry);
  ASSERT_EQ(0, CActiveMovieManager::GetClassCount());
  EXPECT_TRUE(FAILED(hostEntry()));

  HMODULE module = LoadLibraryA(modulePath.c_str());
  ASSERT_NE(nullptr, module);
  ASSERT_EQ(S_OK, CallModule(module, "DllRegisterServer"));
  ASSERT_TRUE(vlwtest::ClassesRootKeyExists(filterKey));
  EXPECT_EQ(S_OK, hostEntry());
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(filterKey));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(pageKey));
  EXPECT_FALSE(MapperHas(filterId));

  // Beside the module the program has a class of its own: the program's
  // call takes out the program's class and leaves the module's.
  STestBehaviour behaviour;
  CTestInPlaceFactory programs(24, L"Program's filter", &behaviour, "The program's own.");
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&programs));
  const CLSID programsId = *programs.GetCLSID();
  const std::string programsKey = "CLSID\\" + ClsidText(programsId);
  ASSERT_EQ(S_OK, CActiveMovieManager::DllRegisterServer(GetModuleHandleW(nullptr)));
  IClassFactory* programsClass = nullptr;
  ASSERT_EQ(S_OK, CActiveMovieManager::DllGetClassObject(programsId, IID_IClassFactory,
                                                         reinterpret_cast<void**>(&programsClass)));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, CoRegisterClassObject(programsId, programsClass, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
  ASSERT_EQ(S_OK, CallModule(module, "DllRegisterServer"));
  EXPECT_EQ(S_OK, hostEntry());
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(programsKey));
  EXPECT_FALSE(MapperHas(programsId));
  EXPECT_TRUE(vlwtest::ClassesRootKeyExists(filterKey));
  EXPECT_TRUE(MapperHas(filterId));
  EXPECT_EQ(S_OK, CallModule(module, "DllUnregisterServer"));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists(filterKey));
  FreeLibrary(module);
  CoRevokeClassObject(cookie);
  programsClass->Release();
  RegDeleteTreeA(HKEY_CLASSES_ROOT, ("NorvantaPlugIns\\" + ClsidText(programsId)).c_str());
  RegDeleteTreeA(HKEY_CLASSES_ROOT, programsKey.c_str());
}

TEST_F(Registration, ANameThatCannotBeConvertedFailsTheRegistration)
{
  STestBehaviour behaviour;
  const std::wstring longName(200, L'n');
  CTestInPlaceFactory factory(21, longName.c_str(), &behaviour);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&factory));
  EXPECT_TRUE(FAILED(CActiveMovieManager::DllRegisterServer(GetModuleHandleW(nullptr))));
  EXPECT_FALSE(vlwtest::ClassesRootKeyExists("CLSID\\" + ClsidText(*factory.GetCLSID())));
}

TEST_F(Registration, AFilterWithoutTextsGetsItsHelpTopicOnly)
{
  STestBehaviour behaviour;
  CTestInPlaceFactory factory(22, L"Filter without texts", &behaviour, nullptr, nullptr, 0);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&factory));
  const std::string id = ClsidText(*factory.GetCLSID());
  EXPECT_EQ(S_OK, CActiveMovieManager::DllRegisterServer(GetModuleHandleW(nullptr)));
  const std::string key = "NorvantaPlugIns\\" + id;
  EXPECT_EQ("<none>", vlwtest::ClassesRootString(key, "Description"));
  EXPECT_EQ("<none>", vlwtest::ClassesRootString(key, "HelpFilePath"));
  EXPECT_EQ(0u, vlwtest::ClassesRootDword(key, "HelpFileTopic"));
  EXPECT_TRUE(MapperHas(*factory.GetCLSID()));
  IFilterMapper* mapper = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                                   reinterpret_cast<void**>(&mapper)));
  mapper->UnregisterFilter(*factory.GetCLSID());
  mapper->Release();
  RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
  RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + id).c_str());
}

TEST_F(Registration, AnUnloadedModuleLeavesNoEntries)
{
  const int before = CActiveMovieManager::GetClassCount();
  HMODULE module = LoadLibraryA(modulePath.c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(before + 2, CActiveMovieManager::GetClassCount());
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(before, CActiveMovieManager::GetClassCount());
  void* out = nullptr;
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, CActiveMovieManager::DllGetClassObject(filterId, IID_IClassFactory, &out));
}

TEST_F(Registration, RegisterAXRegistersAModuleByPath)
{
  const int before = CActiveMovieManager::GetClassCount();
  EXPECT_EQ(0, RegisterAX(BesideProgram("no such module.dll").c_str()));
  EXPECT_EQ(0, RegisterAX("kernel32.dll"));
  EXPECT_EQ(before, CActiveMovieManager::GetClassCount());

  EXPECT_EQ(1, RegisterAX(modulePath.c_str()));
  EXPECT_EQ(before, CActiveMovieManager::GetClassCount());
  EXPECT_EQ(modulePath, vlwtest::ClassesRootString(filterKey + "\\InprocServer32", nullptr));
  EXPECT_TRUE(MapperHas(filterId));

  HMODULE module = LoadLibraryA(modulePath.c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(S_OK, CallModule(module, "DllUnregisterServer"));
  FreeLibrary(module);
  EXPECT_FALSE(MapperHas(filterId));
}

}  // namespace
