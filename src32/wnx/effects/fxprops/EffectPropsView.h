// The effect properties view: an MDI view window that hosts the property
// pages of one effect instance of an effects loop or a track's insert chain,
// modelessly, with a preset bar above them when the plug-in saves its state.
// There is at most one view per plug-in object; asking again activates it.
// The view is its pages' property-page site. Its type is not in the view
// registry: the effects view opens it (OpenEffectPropsFor) and closes it when
// it deletes the instance (CloseEffectPropsFor).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ocidl.h>

#include "audio/engine/driver/FxInterfaces.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "util/containers/TypedDict.h"
#include "util/window/ToolTip.h"

class CEffectPropsView;
class CPresetBar;

extern const char kEffectPropsClass[]; // "EFFECTPROPS.1"

class CEffectPropsViewFactory : public CAppViewFactory
{
public:
    // {55383100-57FE-11D0-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    // A new view window bound to no plug-in (a saved state binds it).
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;

    // The view of the plug-in object: the open one activated, else a new
    // one; null when the object has no pages that can all be shown. The
    // name is not used: the title comes from where the instance sits.
    CAppView* OpenForPlugIn(IUnknown* plugIn, const FxPlugInInfo* info, const char* name, int loop);
    // Posts the destruction of the object's view; 0 when it has none.
    int CloseForPlugIn(IUnknown* plugIn);
};

CEffectPropsViewFactory& EffectPropsViewFactory();

// What the effects view calls: open (or activate) the properties of an
// instance of a loop (loop 1) or of a track's insert chain (loop 0), and
// close them before the instance is deleted. Both register the window
// class on first use.
CAppView* OpenEffectPropsFor(IUnknown* plugIn, const FxPlugInInfo* info, int loop);
int CloseEffectPropsFor(IUnknown* plugIn);
// The open view of a plug-in object, or null.
CEffectPropsView* FindEffectPropsView(IUnknown* plugIn);

// Where an instance sits in the current song: loop index (loop flag 1) or
// track number (loop flag 0), and its position in that chain; both -1 when
// no chain of the song holds it.
struct EffectPlace
{
    int where = -1;
    int position = -1;
    IFxChain* chain = nullptr;
};
EffectPlace FindEffectPlace(IUnknown* plugIn, int loop);

#pragma pack(push, 1)
// The view's saved state.
struct EffectPropsState
{
    WINDOWPLACEMENT placement;
    GUID clsid;
    int32_t loop;
    int32_t where;
    int32_t position;
};
#pragma pack(pop)
static_assert(sizeof(EffectPropsState) == 72, "the saved state is 72 bytes");

class CEffectPropsView : public CBaseWindow, public CAppView, public IPropertyPageSite
{
public:
    explicit CEffectPropsView(HWND window);
    ~CEffectPropsView() override;

    // Binds the view to a plug-in object and builds its pages, tabs and
    // preset bar; 0 when the object has no pages or one cannot be made.
    int Init(IUnknown* plugIn, REFGUID clsid, int loop);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateTitle();

    // CAppView
    CAppViewFactory* GetFactory() override { return &EffectPropsViewFactory(); }
    HWND GetHwnd() override { return m_hWnd; }
    // Opens the plug-in's help itself; always -1.
    long GetHelpId() override;
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int WantsPlainKeys() override { return 1; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

    // IPropertyPageSite: the counts only count; the window owns the view.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_cSiteRef); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_cSiteRef); }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override;
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;

    IUnknown* GetPlugIn() const { return m_pPlugIn; }
    int GetPageCount() const { return m_nPages; }
    int GetCurrentPage() const { return m_nCurPage; }
    CPresetBar* GetPresetBar() const { return m_pPresets; }
    const RECT& GetPageRect() const { return m_rcPage; }
    // Asks the view's window to go (WM_MDIDESTROY posted to the MDI client).
    void Close();

private:
    struct PageEntry
    {
        IPropertyPage* page;
        PROPPAGEINFO info;
    };

    void dropPages();
    int unbind();
    void layOutPresetBar(RECT* tabRect, RECT* pageRect);
    void sizeWindow(int width, int height);
    void onTabChange();
    void onCommand(int id, int code);
    void onDrawItem(const DRAWITEMSTRUCT* item);
    void onHint(unsigned code, LPARAM value);
    void countChange();

    int m_bInitialised = 0;
    int m_cSiteRef = 0;
    IUnknown* m_pPlugIn = nullptr;
    GUID m_clsid = {};
    int m_bLoop = 0;
    IPersistStream* m_pPersist = nullptr;
    CPresetBar* m_pPresets = nullptr;
    CAUUID m_pageClsids = {};
    PageEntry* m_pPages = nullptr;
    int m_nPages = 0;
    int m_nCurPage = 0;
    HWND m_hwndTab = nullptr;
    RECT m_rcPage = {};
    HWND m_hwndCombo = nullptr;
    HWND m_hwndSave = nullptr;
    HWND m_hwndDelete = nullptr;
    CToolTip m_toolTip;
};

// For tests: the open views by plug-in object.
const CDict<IUnknown*, CEffectPropsView*>& OpenEffectPropsViews();
