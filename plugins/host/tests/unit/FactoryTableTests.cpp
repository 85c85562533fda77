// The factory tables: their limits, the entry points of each kind and the
// COM entry points served from them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/host/tests/support/TestPlugIns.h"
#include "plugins/host/tests/unit/NxPlugTestGraph.h"

namespace {

// The vectors own the factories, while AddFactory gets their plain addresses. gtest runs TearDown
// before it destroys the fixture, so the factories are withdrawn while they still exist.
class FactoryTable : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // S_FALSE, the answer when COM is already initialised on this thread, passes too and also
    // needs the CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    WithdrawProgramFactories();
    // Read after the withdrawal, so that it counts just the classes which this program cannot
    // withdraw; the tests measure from it.
    base = CActiveMovieManager::GetClassCount();
  }
  void TearDown() override
  {
    WithdrawProgramFactories();
    EXPECT_EQ(base, CActiveMovieManager::GetClassCount());
    CoUninitialize();
  }

  CTestInPlaceFactory* InPlace(int slot)
  {
    // Each factory has its own allocation, so its address stays valid when the vector grows.
    inPlace.push_back(std::make_unique<CTestInPlaceFactory>(slot, L"In-place", &behaviour));
    return inPlace.back().get();
  }
  CTestPageFactory* Page(int slot)
  {
    pages.push_back(std::make_unique<CTestPageFactory>(slot, L"Page", &log, GetModuleHandleW(nullptr), 100));
    return pages.back().get();
  }

  int base = 0;
  STestBehaviour behaviour;
  SPageLog log;
  std::vector<std::unique_ptr<CTestInPlaceFactory>> inPlace;
  std::vector<std::unique_ptr<CTestPageFactory>> pages;
};

TEST_F(FactoryTable, ANullFactoryIsRefused)
{
  // The casts choose the overload, one for each kind of factory.
  EXPECT_EQ(E_POINTER, CActiveMovieManager::AddFactory(static_cast<IInPlaceFactory*>(nullptr)));
  EXPECT_EQ(E_POINTER, CActiveMovieManager::AddFactory(static_cast<IBufToBufFactory*>(nullptr)));
  EXPECT_EQ(E_POINTER, CActiveMovieManager::AddFactory(static_cast<IPropPageFactory*>(nullptr)));
}

TEST_F(FactoryTable, SixtyFourOfAKindThenOnlyOtherKinds)
{
  // Counts from empty tables (ctest runs each test in a process of its own).
  if (base != 0)
    GTEST_SKIP() << "another module's classes are registered";
  const int kinds = kMaxPlugInsOfKind;
  for (int i = 0; i < kinds; ++i)
    ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(InPlace(i)));
  // Slots 0 to kinds - 1 are in, so this is the first one over the limit of its kind. The count
  // checked next shows that a refused factory leaves no entry behind.
  EXPECT_EQ(E_UNEXPECTED, CActiveMovieManager::AddFactory(InPlace(kinds)));
  EXPECT_EQ(base + kinds, CActiveMovieManager::GetClassCount());
  // The template table has room: a page is still taken.
  EXPECT_EQ(S_OK, CActiveMovieManager::AddFactory(Page(500)));
}

TEST_F(FactoryTable, The193rdClassIsRefused)
{
  if (base != 0)
    GTEST_SKIP() << "another module's classes are registered";
  int added = base;
  int slot = 0;
  // Each loop stops at the limit of its kind or of the whole table, whichever comes first. With
  // limits of 64 and 192, as the test names have them, this makes 64 in-place factories, 64 pages
  // and then 64 buffer-to-buffer ones.
  for (int i = 0; i < kMaxPlugInsOfKind && added < kMaxPlugInClasses; ++i, ++added)
    ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(InPlace(slot++)));
  for (int i = 0; i < kMaxPlugInsOfKind && added < kMaxPlugInClasses; ++i, ++added)
    ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(Page(slot++)));
  std::vector<std::unique_ptr<CTestBufToBufFactory>> bufs;
  for (; added < kMaxPlugInClasses; ++added) {
    bufs.push_back(std::make_unique<CTestBufToBufFactory>(slot++, L"Buf", &behaviour));
    ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(bufs.back().get()));
  }
  EXPECT_EQ(kMaxPlugInClasses, CActiveMovieManager::GetClassCount());
  // With those limits this factory is both the 65th of its kind and the 193rd class, so either
  // limit alone would refuse it.
  bufs.push_back(std::make_unique<CTestBufToBufFactory>(slot++, L"Buf", &behaviour));
  EXPECT_EQ(E_UNEXPECTED, CActiveMovieManager::AddFactory(bufs.back().get()));
  EXPECT_EQ(kMaxPlugInClasses, CActiveMovieManager::GetClassCount());
  // The vector bufs is local and ends before TearDown runs, so its factories must leave the tables
  // here.
  WithdrawProgramFactories();
}

TEST_F(FactoryTable, EachKindHasEntryPointsOfItsOwn)
{
  // Buffer-to-buffer first, then in-place: each is the first of its kind
  // and makes the filter of its own factory.
  CTestBufToBufFactory buf(1, L"Buf", &behaviour);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&buf));
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(InPlace(2)));
  const struct
  {
    const CLSID* clsid;
    const wchar_t* inputPin;
  } cases[] = {{buf.GetCLSID(), L"Input"}, {inPlace[0]->GetCLSID(), L"In"}};
  // The class id shows that the filter belongs to the right factory, and the pin name shows which
  // kind of filter was made: "Input" for buffer-to-buffer, "In" for in-place.
  for (const auto& c : cases) {
    IBaseFilter* filter = CreateHostFilter(*c.clsid);
    ASSERT_NE(nullptr, filter);
    CLSID clsid = {};
    EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(*c.clsid, clsid));
    IPin* pin = nullptr;
    EXPECT_EQ(S_OK, filter->FindPin(c.inputPin, &pin));
    // The pin's reference is given back first, since a pin may share its filter's count; the 0
    // below then shows that nothing else holds the filter.
    if (pin)
      pin->Release();
    EXPECT_EQ(0u, filter->Release());
  }
}

TEST_F(FactoryTable, ClassObjectsAnswerOnlyTheirInterfacesAndCount)
{
  CTestInPlaceFactory* factory = InPlace(3);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(factory));
  void* out = nullptr;
  // Slot 999 was not added, so the class itself is unknown. The next call names a known class but
  // an interface its class object lacks, and gets a different error.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, CActiveMovieManager::DllGetClassObject(TestClassId(GetCurrentProcessId(), 999),
                                                                               IID_IClassFactory, &out));
  EXPECT_EQ(E_NOINTERFACE, CActiveMovieManager::DllGetClassObject(*factory->GetCLSID(), IID_IBaseFilter, &out));

  IClassFactory* classFactory = nullptr;
  ASSERT_EQ(S_OK, CActiveMovieManager::DllGetClassObject(*factory->GetCLSID(), IID_IClassFactory,
                                                         reinterpret_cast<void**>(&classFactory)));
  // Nothing but the class object is alive here, and that alone keeps the module in use.
  EXPECT_EQ(S_FALSE, CActiveMovieManager::DllCanUnloadNow());
  // The outer object only has to be non-null for the refusal, and the class factory is an IUnknown
  // at hand.
  IUnknown* outer = reinterpret_cast<IUnknown*>(classFactory);
  EXPECT_EQ(CLASS_E_NOAGGREGATION, classFactory->CreateInstance(outer, IID_IBaseFilter, &out));
  IBaseFilter* filter = nullptr;
  ASSERT_EQ(S_OK, classFactory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)));
  // The lock is taken before the references go, so the checks below see the filter and the lock
  // hold the module, then the lock alone.
  EXPECT_EQ(S_OK, classFactory->LockServer(TRUE));
  classFactory->Release();
  EXPECT_EQ(S_FALSE, CActiveMovieManager::DllCanUnloadNow());
  filter->Release();
  EXPECT_EQ(S_FALSE, CActiveMovieManager::DllCanUnloadNow());
  // The lock outlived the class object that took it, so a newly fetched one can undo it. The
  // module is free only after both the unlock and the release.
  ASSERT_EQ(S_OK, CActiveMovieManager::DllGetClassObject(*factory->GetCLSID(), IID_IClassFactory,
                                                         reinterpret_cast<void**>(&classFactory)));
  classFactory->LockServer(FALSE);
  classFactory->Release();
  EXPECT_EQ(S_OK, CActiveMovieManager::DllCanUnloadNow());
}

TEST_F(FactoryTable, AWithdrawnSlotServesNothingUntilTaken)
{
  CTestInPlaceFactory* factory = InPlace(4);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(factory));
  IClassFactory* classFactory = nullptr;
  ASSERT_EQ(S_OK, CActiveMovieManager::DllGetClassObject(*factory->GetCLSID(), IID_IClassFactory,
                                                         reinterpret_cast<void**>(&classFactory)));
  // The class factory is still held across the withdrawal. The test's factory object lives on in
  // inPlace, so its class id can still be read below.
  WithdrawProgramFactories();
  void* out = nullptr;
  // A class factory handed out earlier finds no factory behind its entry.
  EXPECT_EQ(E_UNEXPECTED, classFactory->CreateInstance(nullptr, IID_IBaseFilter, &out));
  classFactory->Release();
  // A new request fails at the class lookup, with another error than the one the older class
  // factory gave.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
            CActiveMovieManager::DllGetClassObject(*factory->GetCLSID(), IID_IClassFactory, &out));
}

}  // namespace
