// The effects view ("EFFECTS.1"): the song's effects loops and track insert
// chains in the left tree, the audio driver's effect plug-ins in the right
// one, arranged by dragging between and within them. At most one is open.
// Its factory is in no view registry and no menu command opens it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"

class CNodeLoopRoot;
class CNodeTrkRoot;
class CNodeFxRoot;

extern const char kEffectsViewClass[]; // "EFFECTS.1"

// The trees' control ids.
enum EffectsTree
{
    EffectsLeftTree = 0,
    EffectsRightTree = 1
};

class CEffectsView : public CBaseWindow, public CAppView
{
public:
    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override;
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    // The window's placement, 44 bytes.
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

    // Builds the trees in the new window; false when a tree cannot be made.
    bool Create(HWND window);
    // The messages the view handles itself; the rest go to the view default.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Deletes every node and the image list.
    void Destroy();

    HWND LeftTree() const { return m_hLeft; }
    HWND RightTree() const { return m_hRight; }

private:
    void Layout(int width, int height);
    LRESULT OnNotify(NMHDR* header);
    void OnContextMenu(LPARAM lParam);
    void OnCommand(UINT id);
    void OnHint(unsigned code, LPARAM value);
    void RepopulateTracks();
    void RemoveTrack(int number);

    HWND m_hLeft = nullptr;
    HWND m_hRight = nullptr;
    CNodeLoopRoot* m_pLoopRoot = nullptr;
    CNodeTrkRoot* m_pTrkRoot = nullptr;
    CNodeFxRoot* m_pFxRoot = nullptr;
};

class CEffectsViewFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
};

CEffectsViewFactory& GetEffectsViewFactory();

// Opens the view (or activates the open one) and shows it as a view command
// would; nothing in the program calls it, since no menu reaches the view.
CAppView* OpenEffectsView();
// The open view, or null.
CEffectsView* GetEffectsView();
