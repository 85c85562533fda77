// A view that hands a new view its tracks, as the track view or the active
// view would: set it as the active view and fill its tracks.
#pragma once

#include <vector>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

class TrackSourceView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override { return nullptr; }
    HWND GetHwnd() override { return window; }
    long GetHelpId() override { return -1; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int CollectTracks(int, CSet<CTrack*>* set) override
    {
        for (CTrack* t : tracks)
            set->Include(t);
        return tracks.empty() ? 0 : 1;
    }
    HWND window = nullptr;
    std::vector<CTrack*> tracks;
};

inline TrackSourceView*& SourceView()
{
    static TrackSourceView* source = nullptr;
    return source;
}

// The window procedure of the source view's window.
inline LRESULT CALLBACK SourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETAPPVIEW)
        return reinterpret_cast<LRESULT>(static_cast<CAppView*>(SourceView()));
    return ::DefWindowProcA(window, message, wParam, lParam);
}
