// The panel view tests' fixture: the grid tests' frame (sandbox, MDI frame,
// a current song), tracks in the song, a view of the test's own that is
// active and offers chosen tracks to a new panel, the panel view type
// started, and a panel host that records what the actions send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/view/PanelViewFactory.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"

// A view that offers its tracks to new panels.
class TrackSourceView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override { return nullptr; }
    HWND GetHwnd() override { return window; }
    long GetHelpId() override { return -1; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int CollectTracks(int, CSet<CTrack*>* set) override
    {
        for (CTrack* track : tracks)
            set->Include(track);
        return 1;
    }
    // A view that offers Run QSL (command 266), as the script view would.
    int HandlesCommand(UINT id) override { return offersRunQsl && id == 266; }
    int IsViewCommandEnabled(UINT id) override { return offersRunQsl && id == 266; }
    HWND window = nullptr;
    std::vector<CTrack*> tracks;
    bool offersRunQsl = false;
};

class PanelViewFixture : public GridTestFrame
{
public:
    static PanelViewFixture*& Current()
    {
        static PanelViewFixture* current = nullptr;
        return current;
    }

protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        Current() = this;
        ASSERT_TRUE(GetPanelViewFactory().RegisterClasses());
        ASSERT_TRUE(GetPanelViewFactory().Init());
        oldHost = GetPanelHost();
        PanelHost host = oldHost;
        host.RenderEvent = [](CTrack* track, const CEvent& event) {
            Current()->sent.push_back({track->GetTrackNumber(), event});
        };
        host.Beep = [] { ++Current()->beeps; };
        SetPanelHost(host);
        WNDCLASSA wc = {};
        if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "PanelTrackSource", &wc))
        {
            wc.lpfnWndProc = sourceProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "PanelTrackSource";
            ::RegisterClassA(&wc);
        }
        source.window = ::CreateWindowA("PanelTrackSource", "", WS_CHILD, 0, 0, 10, 10, m_frame, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
        oldActive = ActiveViewWindow;
        ActiveViewWindow = source.window;
    }
    void TearDown() override
    {
        for (CPanelView* view : std::set<CPanelView*>(PanelViews()))
            if (HWND frame = view->GetFrameWindow())
                ::DestroyWindow(frame);
        ActiveViewWindow = oldActive;
        ::DestroyWindow(source.window);
        SetPanelHost(oldHost);
        GetPanelViewFactory().Terminate();
        Current() = nullptr;
        GridTestFrame::TearDown();
    }

    // A track of the 0-based number with one stream; port -1 makes it an
    // audio track.
    CTrack* Track(int number, int port = 0, const char* name = "")
    {
        CTrack* track = CTrack::Create(Song(), number);
        CStream::Create(track, 1, CStream::RecordInTrack);
        track->SetPort(port);
        track->SetChan(0);
        track->SetName(name);
        return track;
    }

    CPanelView* Open(std::vector<CTrack*> tracks)
    {
        source.tracks = std::move(tracks);
        // Activating and closing panels moves the active view on.
        ActiveViewWindow = source.window;
        auto* view = dynamic_cast<CPanelView*>(GetPanelViewFactory().CreateOrActivate());
        if (view)
        {
            view->LoadViewData();
            ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
            ::SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
        }
        return view;
    }

    struct Sent
    {
        int track;
        CEvent event;
    };
    // The controller messages sent, as "number:value".
    std::string Controllers() const
    {
        std::string text;
        for (const Sent& s : sent)
            if (s.event.GetType() == CEvent::Control)
                text += (text.empty() ? "" : " ") + std::to_string(s.event.GetCtrlNum()) + ":" +
                        std::to_string(s.event.GetCtrlVal());
        return text;
    }
    std::vector<Sent> sent;
    int beeps = 0;
    TrackSourceView source;

private:
    static LRESULT CALLBACK sourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_GETAPPVIEW && Current())
            return reinterpret_cast<LRESULT>(static_cast<CAppView*>(&Current()->source));
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    PanelHost oldHost;
    HWND oldActive = nullptr;
};
