// The property-page wrapper around the test page, in a window of its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/host/tests/support/TestPlugIns.h"
#include "plugins/host/tests/unit/NxPlugTestGraph.h"

namespace {

const UINT kTestDialog = 100;

// A frame's site that counts what it is told.
class CTestSite final : public IPropertyPageSite
{
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  // The site is a member of the fixture and is not deleted at zero. The count starts at 1, so a
  // test that reads 1 again knows the wrapper has returned each reference it took.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
  HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override
  {
    lastStatus = flags;
    ++changes;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override
  {
    *locale = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** out) override
  {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

  int refs = 1;
  int changes = 0;
  DWORD lastStatus = 0;
};

// Gives each test a single-threaded apartment and a popup window that stays hidden, in which the
// page's dialog is created. The log records what the wrapper asked of the test page.
class PropertyPage : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    parent = CreateWindowExW(0, L"STATIC", L"Page frame", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
  }
  void TearDown() override
  {
    DestroyWindow(parent);
    WithdrawProgramFactories();
    CoUninitialize();
  }

  // A wrapper page from a factory of dialog, null with *hr on failure.
  IPropertyPage* MakePage(UINT dialog = kTestDialog, HRESULT* hr = nullptr)
  {
    // Each call makes a new factory. The vector keeps it until the fixture is destroyed, so it
    // outlives its entry in the host's tables; the plain pointer names the latest one.
    factory = new CTestPageFactory(30, L"Test page", &log, GetModuleHandleW(nullptr), dialog);
    factories.emplace_back(factory);
    EXPECT_EQ(S_OK, CActiveMovieManager::AddFactory(factory));
    IClassFactory* classFactory = nullptr;
    HRESULT result = CActiveMovieManager::DllGetClassObject(*factory->GetCLSID(), IID_IClassFactory,
                                                            reinterpret_cast<void**>(&classFactory));
    IPropertyPage* page = nullptr;
    if (SUCCEEDED(result)) {
      result = classFactory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&page));
      classFactory->Release();
    }
    if (hr)
      *hr = result;
    // Withdrawn as soon as the page is made, because a test may call MakePage again and register
    // another factory under the same number 30.
    WithdrawProgramFactories();
    return page;
  }

  HWND parent = nullptr;
  // Declared before the factories, which hold its address, and so destroyed after them.
  SPageLog log;
  CTestSite site;
  CTestPageFactory* factory = nullptr;
  std::vector<std::unique_ptr<CTestPageFactory>> factories;
  RECT rect = {10, 10, 210, 110};
};

// Follows the dirty state through a page's life: dirty when new, clean after Apply, and dirty
// again once the page calls SetDirty on its site, which the wrapper passes on to the frame's site
// as a status change. With offerPage off, the page is the kind that is given a site.
TEST_F(PropertyPage, IsDirtyUntilAppliedAndAgainWhenThePageSaysSo)
{
  log.offerPage = false;
  IPropertyPage* page = MakePage();
  ASSERT_NE(nullptr, page);
  IUnknown* object = page;
  EXPECT_EQ(S_OK, page->IsPageDirty());
  EXPECT_EQ(S_OK, page->SetPageSite(&site));
  EXPECT_EQ(S_OK, page->SetObjects(1, &object));
  // A site and an object are not enough: Apply needs an active page, and fails the same way again
  // after Deactivate.
  EXPECT_EQ(E_UNEXPECTED, page->Apply());
  ASSERT_EQ(S_OK, page->Activate(parent, &rect, FALSE));
  EXPECT_EQ(1, log.activates);
  EXPECT_EQ(1, log.setSites);
  ASSERT_NE(nullptr, log.site);
  EXPECT_EQ(S_OK, page->Apply());
  EXPECT_EQ(S_FALSE, page->IsPageDirty());
  log.site->SetDirty();
  EXPECT_EQ(S_OK, page->IsPageDirty());
  EXPECT_EQ(static_cast<DWORD>(PROPPAGESTATUS_DIRTY), site.lastStatus);
  EXPECT_EQ(S_OK, page->Deactivate());
  // Deactivate takes the site away from the page, so no pointer to it remains in the log.
  EXPECT_EQ(nullptr, log.site);
  EXPECT_EQ(E_UNEXPECTED, page->Apply());
  EXPECT_EQ(0u, page->Release());
  EXPECT_EQ(1, site.refs);
}

TEST_F(PropertyPage, ASecondActivateMakesNoSecondDialog)
{
  IPropertyPage* page = MakePage();
  ASSERT_NE(nullptr, page);
  ASSERT_EQ(S_OK, page->Activate(parent, &rect, FALSE));
  // The count of one activation below shows that the refusal comes before the page is touched.
  EXPECT_EQ(E_UNEXPECTED, page->Activate(parent, &rect, FALSE));
  EXPECT_EQ(1, log.activates);
  // Tried while the page is active, so these errors come from the arguments and not from the
  // page's state.
  EXPECT_EQ(E_POINTER, page->Move(nullptr));
  EXPECT_EQ(E_INVALIDARG, page->Show(SW_MAXIMIZE));
  EXPECT_EQ(S_OK, page->Deactivate());
  // Without a dialog the same calls fail for their order instead, whatever their arguments.
  EXPECT_EQ(E_UNEXPECTED, page->Deactivate());
  EXPECT_EQ(E_UNEXPECTED, page->Show(SW_SHOW));
  page->Release();
}

// offerPage and offerPageV1 both keep their defaults here. Such a page is neither told of Show nor
// given a site, but the messages of its dialog still reach it.
TEST_F(PropertyPage, APageWithBothInterfacesGetsNeitherShowNorSite)
{
  IPropertyPage* page = MakePage();
  ASSERT_NE(nullptr, page);
  ASSERT_EQ(S_OK, page->Activate(parent, &rect, FALSE));
  EXPECT_EQ(S_OK, page->Show(SW_HIDE));
  EXPECT_EQ(S_OK, page->Deactivate());
  EXPECT_EQ(0, log.shows);
  EXPECT_EQ(0, log.setSites);
  EXPECT_GT(log.messages, 0);
  page->Release();
}

TEST_F(PropertyPage, AShowThePageRefusesFailsTheActivation)
{
  log.offerPage = false;
  const struct
  {
    BOOL show;
    HRESULT expected;
  } cases[] = {{TRUE, S_OK}, {FALSE, E_FAIL}};
  for (const auto& c : cases) {
    log.showResult = c.show;
    IPropertyPage* page = MakePage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.expected, page->Activate(parent, &rect, FALSE));
    // Deactivate succeeds after the failed activation too: the dialog is still there at that point
    // and has to be taken down this way.
    EXPECT_EQ(S_OK, page->Deactivate());
    page->Release();
  }
}

// The real dialog is wider than 100 and lower than 100, so its size cannot be mistaken for the
// default of 100 by 100 that is reported for dialog 999.
TEST_F(PropertyPage, PageInfoTakesTheDialogsSizeOr100By100)
{
  const struct
  {
    UINT dialog;
    bool defaultSize;
  } cases[] = {{kTestDialog, false}, {999, true}};
  for (const auto& c : cases) {
    IPropertyPage* page = MakePage(c.dialog);
    ASSERT_NE(nullptr, page);
    PROPPAGEINFO info = {};
    EXPECT_EQ(S_OK, page->GetPageInfo(&info));
    EXPECT_STREQ(L"Test page", info.pszTitle);
    if (c.defaultSize) {
      EXPECT_EQ(100, info.size.cx);
      EXPECT_EQ(100, info.size.cy);
    } else {
      EXPECT_GT(info.size.cx, 100);
      EXPECT_LT(info.size.cy, 100);
    }
    // GetPageInfo allocates the title for the caller.
    CoTaskMemFree(info.pszTitle);
    page->Release();
  }
}

TEST_F(PropertyPage, ObjectsAndSitesAreCheckedAndDroppedAtTheLastRelease)
{
  IPropertyPage* page = MakePage();
  ASSERT_NE(nullptr, page);
  IUnknown* none = nullptr;
  EXPECT_EQ(E_POINTER, page->SetObjects(1, &none));
  EXPECT_EQ(E_POINTER, page->SetObjects(1, nullptr));
  // The page stands in as its own object. The 0 from its last Release further down requires that
  // this leaves no extra count on it.
  IUnknown* two[2] = {page, page};
  EXPECT_EQ(E_UNEXPECTED, page->SetObjects(2, two));
  EXPECT_EQ(S_OK, page->SetPageSite(&site));
  // A site is already set, and a second one is refused even though it is the same.
  EXPECT_EQ(E_UNEXPECTED, page->SetPageSite(&site));
  EXPECT_EQ(S_OK, page->SetObjects(1, two));
  ASSERT_EQ(S_OK, page->Activate(parent, &rect, FALSE));
  // Released while active: the page still drops its object.
  EXPECT_EQ(0u, page->Release());
  EXPECT_EQ(1, log.releaseObjects);
  EXPECT_EQ(0, log.alive);
  EXPECT_EQ(1, site.refs);
}

// With both page interfaces switched off, creation ends with E_NOINTERFACE and a null page, and
// the page object made on the way must be destroyed again, which the alive count of 0 confirms.
TEST_F(PropertyPage, APageObjectWithoutPageInterfacesIsNotWrapped)
{
  log.offerPage = false;
  log.offerPageV1 = false;
  HRESULT hr = S_OK;
  EXPECT_EQ(nullptr, MakePage(kTestDialog, &hr));
  EXPECT_EQ(E_NOINTERFACE, hr);
  EXPECT_EQ(0, log.alive);
}

}  // namespace
