// The meter/key view (View > Meter/Key, command 307): the song's meter and
// key signature changes as a list with Add, Delete, Confirm and Change; at
// most one is open. Window class "METER.1".
#pragma once

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"

class CMeterViewFactory : public CAppViewFactory
{
public:
    // {14646785-F781-11CF-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
};

CMeterViewFactory& GetMeterViewFactory();

class CMeterView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override { return &GetMeterViewFactory(); }
    HWND GetHwnd() override;
    long GetHelpId() override { return 307; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
};

// The open view's window, null when there is none.
HWND MeterViewWindow();
// Fills the open view's list again (nothing when it is closed).
void RefillMeterView();
