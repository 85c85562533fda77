// CPlugInPropertyPage: the OLE property page around a plug-in page object
// (IPlugInPage, or IPlugInPageV1 when it has not the first). It makes the
// page's dialog from the template its factory names, sends every dialog
// message to the page, and maps the property-page calls onto the page's
// operations. All calls come on the frame's user-interface thread.
#pragma once

#include "platform/dshow/DsUnknown.h"
#include "plugins/host/PlugInFactories.h"

class CPlugInPropertyPage final : public IPropertyPage, public IPlugInPageSite, public CDsUnknown
{
public:
  // A new page wrapper from factory (E_UNEXPECTED without one), or null.
  static CDsUnknown* CreateInstance(IPropPageFactory* factory, IUnknown* outer, HRESULT* hr);

  DS_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** out) override;
  // The last release drops the site and the edited object first.
  ULONG NonDelegatingRelease() override;

  // IPropertyPage
  HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override;
  HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
  HRESULT STDMETHODCALLTYPE Deactivate() override;
  HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT STDMETHODCALLTYPE Show(UINT command) override;
  HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
  HRESULT STDMETHODCALLTYPE IsPageDirty() override;
  HRESULT STDMETHODCALLTYPE Apply() override;
  HRESULT STDMETHODCALLTYPE Help(LPCOLESTR helpDir) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg) override;

  // IPlugInPageSite
  HRESULT STDMETHODCALLTYPE SetDirty() override;

  HWND GetDialog() const { return m_hDialog; }

private:
  CPlugInPropertyPage(IPropPageFactory* factory, IUnknown* outer, HRESULT* hr);
  ~CPlugInPropertyPage() override;

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The page operations, on whichever page interface is held.
  BOOL PageSetObjects(IUnknown* object);
  BOOL PageReleaseObjects();
  INT_PTR PageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL PageActivate();
  BOOL PageDeactivate();
  BOOL PageApply();
  BOOL PageRefresh();
  // TRUE for a page without these operations.
  BOOL PageShow(UINT command);
  void PageSetSite(IPlugInPageSite* site);

  IPropertyPageSite* m_pSite;
  HWND m_hDialog;
  BOOL m_bDirty;
  IPropPageFactory* m_pFactory;
  IPlugInPageV1* m_pPageV1;
  IPlugInPage* m_pPage;
};
