// The driver library's COM entry points and the class-factory base under
// them, through the tests' driver library.
#include <gtest/gtest.h>

#include <objbase.h>

#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/tests/AudTestSupport.h"

namespace {

// Loads the tests' driver library, looks up its two exported entry points by name and uses its
// class factory and driver object as a COM client would. The fixture finds the entry points before
// each test, and Factory() then hands out the factory from which driver objects are made.
// ObjectCount tells how many driver objects live, which shows whether a release or a refused
// request leaves one behind.
typedef HRESULT(STDAPICALLTYPE* GetClassObjectProc)(REFCLSID, REFIID, void**);
typedef HRESULT(STDAPICALLTYPE* CanUnloadProc)();

class AudDriverFactoryTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(driver.IsLoaded());
    getClassObject = driver.Proc<GetClassObjectProc>("DllGetClassObject");
    canUnload = driver.Proc<CanUnloadProc>("DllCanUnloadNow");
    ASSERT_NE(nullptr, getClassObject);
    ASSERT_NE(nullptr, canUnload);
  }

  // Asks with GUID_NULL, which the library accepts as a request for its factory without naming a
  // class. A failure is only recorded here, so the caller has to check for null, and it must
  // release what it gets.
  IClassFactory* Factory()
  {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(S_OK, getClassObject(GUID_NULL, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory)));
    return factory;
  }

  CTestDriverLibrary driver;
  GetClassObjectProc getClassObject = nullptr;
  CanUnloadProc canUnload = nullptr;
};

TEST_F(AudDriverFactoryTest, FactoryIsGivenForItsClassAndForNoClass)
{
  IClassFactory* factory = nullptr;
  EXPECT_EQ(S_OK, getClassObject(CLSID_VlwTestDriver, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)));
  ASSERT_NE(nullptr, factory);
  factory->Release();

  factory = reinterpret_cast<IClassFactory*>(&factory);
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
            getClassObject(CLSID_WaveWindowsMM, IID_IClassFactory,
                           reinterpret_cast<void**>(&factory)));

  // Starts as a non-null value, so the null found afterwards must have been written by the failing
  // call.
  void* other = &other;
  EXPECT_EQ(E_INVALIDARG, getClassObject(GUID_NULL, IID_IWaveDev, &other));
  EXPECT_EQ(nullptr, other) << "the out pointer is cleared";
}

TEST_F(AudDriverFactoryTest, OneObjectAtATime)
{
  IClassFactory* factory = Factory();
  ASSERT_NE(nullptr, factory);
  IUnknown* first = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&first)));
  IUnknown* second = nullptr;
  // The refusal depends on the first object still being alive, not on the class or interface asked
  // for.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
            factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second)));
  EXPECT_EQ(nullptr, second);
  EXPECT_EQ(1, driver.ObjectCount());
  first->Release();
  EXPECT_EQ(0, driver.ObjectCount());
  factory->Release();
}

TEST_F(AudDriverFactoryTest, RefusedInterfaceDestroysTheNewObject)
{
  IClassFactory* factory = Factory();
  ASSERT_NE(nullptr, factory);
  void* object = &object;
  // The interface is asked of a newly made object, which doesn't have it. The factory must then
  // drop that object, or the count would stay at 1 and block later requests.
  EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(0, driver.ObjectCount());

  // Stands in as a non-null outer object; aggregation is refused, so no object may be made for it.
  IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, IID_IUnknown, &object));
  EXPECT_EQ(0, driver.ObjectCount());
  factory->Release();
}

TEST_F(AudDriverFactoryTest, InnerInterfacesCountOnTheDriverObject)
{
  IClassFactory* factory = Factory();
  ASSERT_NE(nullptr, factory);
  IUnknown* object = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)));
  // The object must live on without the factory that made it.
  factory->Release();

  IWaveDev* device = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_IWaveDev, reinterpret_cast<void**>(&device)));
  // The object starts with 1 reference and the query for the device makes it 2, so AddRef gives 3.
  // An inner interface with a count of its own would give 2.
  EXPECT_EQ(3u, device->AddRef()) << "the device's count is the object's";
  EXPECT_EQ(2u, device->Release());
  IConfig* config = nullptr;
  ASSERT_EQ(S_OK, device->QueryInterface(IID_IConfig, reinterpret_cast<void**>(&config)));
  IFileSys* fileSys = nullptr;
  // Each interface is asked from the previous one, so the inner interfaces must pass queries on to
  // the whole driver object.
  ASSERT_EQ(S_OK, config->QueryInterface(IID_IFileSys, reinterpret_cast<void**>(&fileSys)));
  EXPECT_TRUE(IsEqualGUID(CLSID_FileRiffWave, fileSys->GetFileCLSID()));
  fileSys->Release();
  config->Release();
  device->Release();

  void* none = &none;
  // Cleared first, so the code found below comes from this refused query.
  theAudHR = 0;
  EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IMixdown, &none));
  EXPECT_EQ(E_NOINTERFACE, theAudHR);
  // The three inner references were given back above, so this is the last one and destroys the
  // object.
  EXPECT_EQ(0u, object->Release());
  EXPECT_EQ(0, driver.ObjectCount());
}

TEST_F(AudDriverFactoryTest, LockedServerCannotUnload)
{
  IClassFactory* factory = Factory();
  ASSERT_NE(nullptr, factory);
  factory->Release();
  EXPECT_EQ(S_OK, canUnload());
  EXPECT_EQ(S_OK, factory->LockServer(TRUE));
  // The lock alone holds the library here, as no driver object has been made.
  EXPECT_EQ(S_FALSE, canUnload());
  EXPECT_EQ(S_OK, factory->LockServer(FALSE));
  EXPECT_EQ(S_OK, canUnload());
}

} // namespace
