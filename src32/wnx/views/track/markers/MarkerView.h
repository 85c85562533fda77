// The marker view (View > Markers, command 308): the song's markers as a
// list with their SMPTE time, lock mark, measure:beat:tick time and name,
// and the Add, Delete, Change and Locked buttons; at most one is open.
// Window class "MV.1".
#pragma once

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"

class CMarkerViewFactory : public CAppViewFactory
{
public:
    // {14646789-F781-11CF-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
};

CMarkerViewFactory& GetMarkerViewFactory();

class CMarkerView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override { return &GetMarkerViewFactory(); }
    HWND GetHwnd() override;
    long GetHelpId() override { return 308; }
    CTrkEvtSelection* GetSelection() override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    int CanPrint() override { return 1; }
    int Print() override;
    int PrintPreview() override;
};

// The open view's window, null when there is none.
HWND MarkerViewWindow();
// While the view prints its paints are skipped; at the end one repaint.
void SetMarkerViewPrinting(bool printing);
