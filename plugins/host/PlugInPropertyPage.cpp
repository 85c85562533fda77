/*
 * Presents a plug-in's page object as a COM property page. The constructor asks the object for the
 * newer page interface and falls back to the older one, and the Page helpers send each call to
 * whichever was found. The host's calls drive a modeless dialog made from the factory's template,
 * whose messages reach the page through the pointer kept in the window's user data. Activate
 * creates that dialog and Deactivate destroys it; Show, Move and Apply fail without it.
 */
#include "plugins/host/PlugInPropertyPage.h"

#include <cwchar>
#include <new>

namespace {
// Width and height in pixels, reported when the dialog cannot be created for measuring.
const int kDefaultPageSize = 100;
}

CDsUnknown* CPlugInPropertyPage::CreateInstance(IPropPageFactory* factory, IUnknown* outer, HRESULT* hr)
{
  if (!factory) {
    *hr = E_UNEXPECTED;
    return nullptr;
  }
  *hr = S_OK;
  CPlugInPropertyPage* page = new (std::nothrow) CPlugInPropertyPage(factory, outer, hr);
  if (!page) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  if (FAILED(*hr)) {
    delete page;
    return nullptr;
  }
  return page;
}

CPlugInPropertyPage::CPlugInPropertyPage(IPropPageFactory* factory, IUnknown* outer, HRESULT* hr)
    : CDsUnknown(outer), m_pSite(nullptr), m_hDialog(nullptr), m_bDirty(TRUE), m_pFactory(factory),
      m_pPageV1(nullptr), m_pPage(nullptr)
{
  IUnknown* object = factory->CreatePage();
  if (!object) {
    *hr = E_OUTOFMEMORY;
    return;
  }
  // The object arrives with count 0, so this reference keeps it alive through both queries. The
  // Release below leaves it to the interface found, or lets it go when neither is offered.
  object->AddRef();
  *hr = object->QueryInterface(IID_IPlugInPage, reinterpret_cast<void**>(&m_pPage));
  if (FAILED(*hr)) {
    m_pPage = nullptr;
    *hr = object->QueryInterface(IID_IPlugInPageV1, reinterpret_cast<void**>(&m_pPageV1));
    if (FAILED(*hr))
      m_pPageV1 = nullptr;
  }
  object->Release();
}

CPlugInPropertyPage::~CPlugInPropertyPage()
{
  // The window goes first, because destroying it still sends messages through DialogProc to the
  // page object released below.
  if (m_hDialog)
    DestroyWindow(m_hDialog);
  if (m_pSite)
    m_pSite->Release();
  if (m_pPage)
    m_pPage->Release();
  if (m_pPageV1)
    m_pPageV1->Release();
}

HRESULT CPlugInPropertyPage::NonDelegatingQueryInterface(REFIID iid, void** out)
{
  if (IsEqualIID(iid, IID_IPropertyPage))
    return GetInterface(static_cast<IPropertyPage*>(this), out);
  return CDsUnknown::NonDelegatingQueryInterface(iid, out);
}

ULONG CPlugInPropertyPage::NonDelegatingRelease()
{
  // The last release is caught before the count reaches 0. Without the extra reference, an AddRef
  // and Release pair made during the cleanup could bring the count to 0 early and destroy the page
  // twice.
  if (GetRefCount() == 1) {
    // Held alive while the page lets go of the site and its object.
    CDsUnknown::NonDelegatingAddRef();
    SetPageSite(nullptr);
    SetObjects(0, nullptr);
    CDsUnknown::NonDelegatingRelease();
  }
  return CDsUnknown::NonDelegatingRelease();
}

BOOL CPlugInPropertyPage::PageSetObjects(IUnknown* object)
{
  // A page that CreateInstance returned holds exactly one of the two interfaces, so the older one
  // needs no null test here or in the helpers below.
  return m_pPage ? m_pPage->SetObjects(object) : m_pPageV1->SetObjects(object);
}

BOOL CPlugInPropertyPage::PageReleaseObjects()
{
  return m_pPage ? m_pPage->ReleaseObjects() : m_pPageV1->ReleaseObjects();
}

INT_PTR CPlugInPropertyPage::PageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  return m_pPage ? m_pPage->DialogProc(window, message, wParam, lParam)
                 : m_pPageV1->DialogProc(window, message, wParam, lParam);
}

BOOL CPlugInPropertyPage::PageActivate()
{
  return m_pPage ? m_pPage->Activate() : m_pPageV1->Activate();
}

BOOL CPlugInPropertyPage::PageDeactivate()
{
  return m_pPage ? m_pPage->Deactivate() : m_pPageV1->Deactivate();
}

BOOL CPlugInPropertyPage::PageApply()
{
  return m_pPage ? m_pPage->Apply() : m_pPageV1->Apply();
}

BOOL CPlugInPropertyPage::PageRefresh()
{
  return m_pPage ? m_pPage->Refresh() : m_pPageV1->Refresh();
}

BOOL CPlugInPropertyPage::PageShow(UINT command)
{
  // Only the older interface is told of showing; for the newer one TRUE lets Show report success.
  return m_pPage ? TRUE : m_pPageV1->Show(command);
}

void CPlugInPropertyPage::PageSetSite(IPlugInPageSite* site)
{
  if (!m_pPage)
    m_pPageV1->SetSite(site);
}

INT_PTR CALLBACK CPlugInPropertyPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // Nothing may leave a dialog procedure by an exception.
  try {
    if (message == WM_INITDIALOG) {
      // Activate passes the page as lParam. The probe dialog of GetPageInfo passes 0, so none of
      // its messages reach the plug-in's page.
      SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
      if (!lParam)
        return TRUE;
    }
    // Messages that come before WM_INITDIALOG find no pointer yet and stop here.
    CPlugInPropertyPage* page = reinterpret_cast<CPlugInPropertyPage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!page)
      return TRUE;
    return page->PageDialogProc(window, message, wParam, lParam);
  } catch (...) {
    return FALSE;
  }
}

HRESULT CPlugInPropertyPage::SetPageSite(IPropertyPageSite* site)
{
  // A site is taken only when none is held and dropped only when one is, so changing sites needs a
  // call with null in between.
  if (site && !m_pSite) {
    m_pSite = site;
    m_pSite->AddRef();
    return S_OK;
  }
  if (!site && m_pSite) {
    m_pSite->Release();
    m_pSite = nullptr;
    return S_OK;
  }
  return E_UNEXPECTED;
}

HRESULT CPlugInPropertyPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
  if (!rect)
    return E_POINTER;
  if (m_hDialog)
    return E_UNEXPECTED;
  // WM_INITDIALOG is sent inside this call, so the page handles it while m_hDialog is still null
  // and before PageSetSite and PageActivate.
  m_hDialog = CreateDialogParamW(m_pFactory->GetModule(), MAKEINTRESOURCEW(m_pFactory->GetDialogId()), parent,
                                 &CPlugInPropertyPage::DialogProc, reinterpret_cast<LPARAM>(this));
  if (!m_hDialog)
    return E_OUTOFMEMORY;
  // Keyboard navigation enters the page's controls.
  SetWindowLongPtrW(m_hDialog, GWL_EXSTYLE, GetWindowLongPtrW(m_hDialog, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  PageSetSite(this);
  PageActivate();
  Move(rect);
  return Show(SW_SHOWNORMAL);
}

HRESULT CPlugInPropertyPage::Deactivate()
{
  if (!m_hDialog)
    return E_UNEXPECTED;
  // A page may refuse to leave; its dialog and site then stay as they were.
  if (!PageDeactivate())
    return E_FAIL;
  PageSetSite(nullptr);
  SetWindowLongPtrW(m_hDialog, GWL_EXSTYLE, GetWindowLongPtrW(m_hDialog, GWL_EXSTYLE) & ~WS_EX_CONTROLPARENT);
  DestroyWindow(m_hDialog);
  m_hDialog = nullptr;
  return S_OK;
}

HRESULT CPlugInPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
  if (!info)
    return E_POINTER;
  HMODULE module = m_pFactory->GetModule();
  const wchar_t* name = m_pFactory->GetName();
  if (!name)
    return E_UNEXPECTED;
  // The size includes the terminating null: a title of four characters takes (4 + 1) * 2 = 10
  // bytes. COM's allocator is used because the caller frees the string.
  const size_t bytes = (wcslen(name) + 1) * sizeof(wchar_t);
  LPOLESTR title = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (!title)
    return E_OUTOFMEMORY;
  memcpy(title, name, bytes);
  info->cb = sizeof *info;
  info->pszTitle = title;
  info->size.cx = kDefaultPageSize;
  info->size.cy = kDefaultPageSize;
  info->pszDocString = nullptr;
  info->pszHelpFile = nullptr;
  info->dwHelpContext = 0;
  // The page's size is its dialog's: made once, measured and destroyed.
  HWND probe = CreateDialogParamW(module, MAKEINTRESOURCEW(m_pFactory->GetDialogId()), GetDesktopWindow(),
                                  &CPlugInPropertyPage::DialogProc, 0);
  if (probe) {
    RECT bounds = {};
    GetWindowRect(probe, &bounds);
    info->size.cx = bounds.right - bounds.left;
    info->size.cy = bounds.bottom - bounds.top;
    DestroyWindow(probe);
  }
  return S_OK;
}

HRESULT CPlugInPropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
  // The page serves one object at a time. No dialog is needed here, so an object can be set and
  // the page refreshed before Activate.
  if (count == 1) {
    if (!objects || !objects[0])
      return E_POINTER;
    if (!PageSetObjects(objects[0]))
      return E_FAIL;
    return PageRefresh() ? S_OK : E_FAIL;
  }
  if (count == 0)
    return PageReleaseObjects() ? S_OK : E_FAIL;
  return E_UNEXPECTED;
}

HRESULT CPlugInPropertyPage::Show(UINT command)
{
  if (!m_hDialog)
    return E_UNEXPECTED;
  if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW)
    return E_INVALIDARG;
  ShowWindow(m_hDialog, static_cast<int>(command));
  InvalidateRect(m_hDialog, nullptr, TRUE);
  // A page's BOOL is its success, not an HRESULT.
  return PageShow(command) ? S_OK : E_FAIL;
}

HRESULT CPlugInPropertyPage::Move(LPCRECT rect)
{
  if (!rect)
    return E_POINTER;
  if (!m_hDialog)
    return E_UNEXPECTED;
  // MoveWindow wants a width and height, not corners: left 10 and right 330 give a width of 320.
  MoveWindow(m_hDialog, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
  return S_OK;
}

HRESULT CPlugInPropertyPage::IsPageDirty()
{
  // The flag starts as TRUE, so a new page counts as dirty until its first successful Apply. Both
  // answers are success codes, so callers must compare with S_OK.
  return m_bDirty ? S_OK : S_FALSE;
}

HRESULT CPlugInPropertyPage::Apply()
{
  if (!m_hDialog || !m_pSite)
    return E_UNEXPECTED;
  // A failed apply leaves the page dirty, so the changes still count as pending.
  if (!PageApply())
    return E_FAIL;
  m_bDirty = FALSE;
  return S_OK;
}

HRESULT CPlugInPropertyPage::Help(LPCOLESTR)
{
  return E_NOTIMPL;
}

HRESULT CPlugInPropertyPage::TranslateAccelerator(MSG*)
{
  return E_NOTIMPL;
}

HRESULT CPlugInPropertyPage::SetDirty()
{
  // Set before the site is told, so a site that asks IsPageDirty from within the notification
  // already gets S_OK.
  m_bDirty = TRUE;
  if (m_pSite)
    m_pSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
  return S_OK;
}
