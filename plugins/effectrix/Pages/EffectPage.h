// CEffectPage: what the Reverb and Chorus pages share. A page edits the
// effect through its IPlugInParams with trackbars; the page that is active
// decides the effect's mode (Reverb 0, Chorus 1), and after applying it
// selects its own tab in the host's frame.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/dshow/AudioPlugIn.h"
#include "plugins/effectrix/Effect/PlugInParams.h"

class CEffectPage : public IPlugInPageV1
{
public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IPlugInPageV1
    BOOL STDMETHODCALLTYPE SetObjects(IUnknown* object) override;
    BOOL STDMETHODCALLTYPE ReleaseObjects() override;
    INT_PTR STDMETHODCALLTYPE DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL STDMETHODCALLTYPE Activate() override;
    BOOL STDMETHODCALLTYPE Deactivate() override;
    BOOL STDMETHODCALLTYPE Show(UINT command) override;
    BOOL STDMETHODCALLTYPE Apply() override;
    BOOL STDMETHODCALLTYPE Refresh() override;
    BOOL STDMETHODCALLTYPE SetSite(IPlugInPageSite* site) override;

    virtual ~CEffectPage();

    int GetMode() const { return m_nMode; }

protected:
    CEffectPage();

    // The effect's mode this page stands for.
    virtual long PageMode() const = 0;
    // The trackbar that takes the focus when the page is shown.
    virtual int FirstControl() const = 0;
    // Ranges, steps and positions of the trackbars from the properties.
    virtual void SetUpControls() = 0;
    // The trackbars' values into the properties (the mode first).
    virtual void WriteBack() = 0;

    // A trackbar of the dialog: range (minimum without redrawing, maximum
    // with), page size, line size 1, tick step (0: none set), position.
    void SetUpTrackbar(int id, int minimum, int maximum, int pageSize, int tickStep, int position);
    int GetTrackbarPosition(int id) const;

    HWND m_hDialog;
    IPlugInParams* m_pParams;

private:
    // Reads the properties, keeps the mode, selects the tab of that mode in
    // the frame and tells the frame its selection changed.
    void SynchroniseTab();
    static BOOL CALLBACK SelectTab(HWND window, LPARAM mode);

    LONG m_nRefs;
    IPlugInPageSite* m_pSite;
    long m_nMode;
};
