#include "plugins/effectrix/Pages/EffectPage.h"

#include <commctrl.h>

#include <cstring>

CEffectPage::CEffectPage() : m_hDialog(nullptr), m_pParams(nullptr), m_nRefs(0), m_pSite(nullptr), m_nMode(0)
{
}

CEffectPage::~CEffectPage()
{
    if (m_pParams)
        m_pParams->Release();
}

HRESULT STDMETHODCALLTYPE CEffectPage::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPlugInPageV1)) {
        *out = static_cast<IPlugInPageV1*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CEffectPage::AddRef()
{
    return static_cast<ULONG>(++m_nRefs);
}

ULONG STDMETHODCALLTYPE CEffectPage::Release()
{
    const LONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

BOOL STDMETHODCALLTYPE CEffectPage::SetObjects(IUnknown* object)
{
    if (!object)
        return FALSE;
    ReleaseObjects();
    void* params = nullptr;
    if (FAILED(object->QueryInterface(IID_IPlugInParams, &params)) || !params)
        return FALSE;
    m_pParams = static_cast<IPlugInParams*>(params);
    SynchroniseTab();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEffectPage::ReleaseObjects()
{
    if (m_pParams) {
        m_pParams->Release();
        m_pParams = nullptr;
    }
    return TRUE;
}

INT_PTR STDMETHODCALLTYPE CEffectPage::DialogProc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        m_hDialog = window;
    // A trackbar moved by the user (setting positions from code sends no
    // scroll message): the host learns that the page holds an edit, so that
    // it forgets the preset chosen last and counts the change.
    else if (message == WM_HSCROLL && m_pSite)
        m_pSite->SetDirty();
    return FALSE;
}

BOOL STDMETHODCALLTYPE CEffectPage::Activate()
{
    if (!m_pParams)
        return TRUE;
    m_pParams->put_ReverbOrChorus(PageMode());
    if (m_hDialog)
        SetUpControls();
    // No effect of this system answers the change-notification interface;
    // a page that got one would register with it here.
    void* notify = nullptr;
    if (SUCCEEDED(m_pParams->QueryInterface(IID_IPlugInChangeNotify, &notify)) && notify)
        static_cast<IUnknown*>(notify)->Release();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEffectPage::Deactivate()
{
    if (m_pParams && m_hDialog)
        WriteBack();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEffectPage::Show(UINT command)
{
    if ((command == SW_SHOW || command == SW_SHOWNORMAL) && m_hDialog)
        PostMessageA(m_hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_hDialog, FirstControl())), TRUE);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEffectPage::Apply()
{
    if (m_pParams && m_hDialog)
        WriteBack();
    if (m_pParams)
        SynchroniseTab();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEffectPage::Refresh()
{
    return Activate();
}

BOOL STDMETHODCALLTYPE CEffectPage::SetSite(IPlugInPageSite* site)
{
    m_pSite = site;
    return TRUE;
}

void CEffectPage::SetUpTrackbar(int id, int minimum, int maximum, int pageSize, int tickStep, int position)
{
    HWND trackbar = GetDlgItem(m_hDialog, id);
    if (!trackbar)
        return;
    SendMessageA(trackbar, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, maximum);
    SendMessageA(trackbar, TBM_SETPAGESIZE, 0, pageSize);
    SendMessageA(trackbar, TBM_SETLINESIZE, 0, 1);
    if (tickStep > 0)
        SendMessageA(trackbar, TBM_SETTICFREQ, tickStep, 0);
    // A trackbar places its thumb only when the position changes (so under
    // Wine a new range alone leaves it where position 0 was): step away
    // first, without drawing, so that the position given always moves it.
    SendMessageA(trackbar, TBM_SETPOS, FALSE, position == minimum ? maximum : minimum);
    SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
}

int CEffectPage::GetTrackbarPosition(int id) const
{
    return static_cast<int>(SendDlgItemMessageA(m_hDialog, id, TBM_GETPOS, 0, 0));
}

BOOL CALLBACK CEffectPage::SelectTab(HWND window, LPARAM mode)
{
    char name[32];
    if (GetClassNameA(window, name, sizeof name) && std::strcmp(name, "SysTabControl32") == 0) {
        SendMessageA(window, TCM_SETCURSEL, static_cast<WPARAM>(mode), 0);
        return FALSE;
    }
    return TRUE;
}

void CEffectPage::SynchroniseTab()
{
    long mode = 0;
    double ignored = 0;
    m_pParams->get_ReverbOrChorus(&mode);
    m_pParams->get_ReverbDecay(&ignored);
    m_pParams->get_ReverbWetMix(&ignored);
    m_pParams->get_ChorusModulationRate(&ignored);
    m_pParams->get_ChorusModulationDepth(&ignored);
    m_pParams->get_ChorusWetMix(&ignored);
    m_nMode = mode;
    HWND parent = m_hDialog ? GetParent(m_hDialog) : nullptr;
    if (!parent)
        return;
    EnumChildWindows(parent, SelectTab, mode);
    // The frame acts on the code and on its tab control's selection.
    NMHDR header{};
    header.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessageA(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}
