// CAppView: what every window showing the song (track view, event list,
// piano roll, staff, audio, panels...) offers the shell. The object enters
// LiveViews when constructed and leaves it when destroyed; the window
// answers WM_GETAPPVIEW with it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/views/ViewLoadProblem.h"
#include "util/containers/TypedSet.h"

class CAppViewFactory;
class CFile;
class CTrack;
class CTrkEvtSelection;

class CAppView
{
public:
    CAppView();
    virtual ~CAppView();

    virtual CAppViewFactory* GetFactory() = 0;
    virtual HWND GetHwnd() = 0;
    // 1 when Close All, song loading and layout loading may close it.
    virtual int CanCloseAll() { return 1; }
    // Help context for F1; -1 for none.
    virtual long GetHelpId() = 0;
    // The keyboard's view kinds: 0 event list, 1 piano roll, 2 track view.
    virtual int IsViewKind(int) { return 0; }
    virtual CTrkEvtSelection* GetSelection() = 0;
    virtual int WantsPlainKeys() { return 0; }
    // Commands the view runs itself instead of the frame.
    virtual int HandlesCommand(UINT) { return 0; }
    virtual int IsViewCommandEnabled(UINT) { return 0; }
    virtual int ExecuteCommand(UINT) { return 0; }
    // all 0: the view's current track; all 1: every track it works on.
    virtual int CollectTracks(int, CSet<CTrack*>*) { return 0; }
    // The numbers of CollectTracks (all), else the track view's.
    virtual int GetSelectedTrackNumbers(int ignored, CSet<int>* numbers);
    virtual int BelongsInPanelFile(int) { return 0; }
    // The view's record data; 0 means failure.
    virtual int SaveState(CFile*) { return 1; }
    // fromLayout 1: a layout file or the registry; 0: the song's window data.
    virtual int LoadState(CFile*, const GUID*, long, int) { return 1; }
    // Why the last LoadState refused its data, and in *window the name the
    // user knows the window by (left empty when its caption names it well
    // enough).
    virtual ViewLoadProblem LoadProblem(std::string* /*window*/) const { return ViewLoadProblem::Damaged; }
    virtual int CanPrint() { return 0; }
    virtual int Print() { return 0; }
    virtual int PrintPreview() { return 0; }
    virtual void BeforeSave() {}
    virtual void SelectAllTracks() {}
    virtual void SelectNoTracks() {}
    // The type's last state in the registry ("View Data", named by the
    // class GUID).
    virtual void SaveViewData();
    virtual void LoadViewData();

    // Applies a saved placement, kept inside the MDI client.
    void RestorePlacement(const WINDOWPLACEMENT* placement);
    // The state of a view that saves only its window's placement: its 44
    // bytes written, and read back (any other length, or a short read, is
    // refused and nothing is applied).
    int SavePlacementState(CFile* file);
    int LoadPlacementState(CFile* file, long length);
    // 1 restore and activate, 2 minimise and activate, 3 restore and
    // maximise, any other value activate.
    void ShowViewWindow(int mode);

private:
    CAppView(const CAppView&) = delete;
    CAppView& operator=(const CAppView&) = delete;
};

// Every constructed view, by address.
extern CSet<CAppView*> LiveViews;
