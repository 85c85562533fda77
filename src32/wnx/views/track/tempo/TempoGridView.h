// The tempo view (View > Tempo, command 306): the song's tempo map as a step
// graph on the grid view, drawn, lined and erased with the grid tools; at
// most one is open. Window classes "TEMPO.1" (the view), "TEMPO.2" (graph),
// "TEMPO.3" (ruler) and "TEMPO.4" (value scale).
#pragma once

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/views/track/grid/GridView.h"
#include "util/window/ToolTip.h"

class CTempoGridViewFactory : public CAppViewFactory
{
public:
    // {604AF580-6980-11D0-9D8D-00AA00A351BE}
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
    int Init() override;
};

CTempoGridViewFactory& GetTempoGridViewFactory();

class CTempoGridView : public CGridView, public CAppView
{
public:
    explicit CTempoGridView(HWND window);
    ~CTempoGridView() override;

    // Makes the panes, the buttons and the first tool; false on failure.
    bool CreatePanes();

    int GetMaxValue() override;
    CAppViewFactory* GetFactory() override { return &GetTempoGridViewFactory(); }
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override { return 306; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

    void OnCommand(int id, int notification);
    void CenterOnValue(int value);
    void OnHint(unsigned code, LPARAM value);
    void PaintGraph(HWND window);
    // The tool button that is on, 4 to 7; -1 when none is.
    int CurrentToolButton() const;

    int m_bSelecting = 0;
    int m_nReserved = 0;
    CToolTip m_toolTip;

private:
    void switchTool(int id);
};

// The open tempo view's window, null when there is none.
extern HWND TempoViewWindow;
