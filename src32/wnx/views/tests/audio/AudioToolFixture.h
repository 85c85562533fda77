// The fixture of the audio view's tool tests: a view over tracks 0 and 1
// with a tool handed in, the beat in samples, snap settings, pointer
// gestures sent to a pane and the clips of a track read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/audio/tools/AudioToolSelect.h"
#include "src32/wnx/views/tests/audio/AudioViewFixture.h"


// The select tool with the Alt key held or not, as the test says.
class AltSelectTool : public CAudioToolSelect
{
public:
    explicit AltSelectTool(bool alt) : m_alt(alt) {}

protected:
    bool IsKeyDown(int key) const override { return key == VK_MENU ? m_alt : false; }

private:
    bool m_alt;
};

// Rows are 64 pixels high and a pixel is 512 samples at the view's first
// zoom.

class AudioToolFixture : public AudioViewFixture
{
protected:
    void SetUp() override
    {
        AudioViewFixture::SetUp();
        // Drops go ahead without the options dialog.
        m_keptOptions = DragDropOptions;
        DragDropOptions = DragDropOptionValues();
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
        Beat = Song()->GetTempoMap()->Tick2Sample(480, 44100);
    }
    void TearDown() override
    {
        DragDropOptions = m_keptOptions;
        AudioViewFixture::TearDown();
    }
    DragDropOptionValues m_keptOptions;
    // The samples of one beat at the song's tempo.
    long Beat = 0;

    CAudioView* OpenWithTool(bool alt)
    {
        CAudioView* view = Open({0, 1});
        if (!view)
            return nullptr;
        view->m_time.SetOrigin(0, false);
        view->m_rows.SetOrigin(0, false);
        EXPECT_TRUE(view->SetTool(std::unique_ptr<CAudioTool>(new AltSelectTool(alt))));
        ::UpdateWindow(view->m_wave);
        return view;
    }
    // The snap to whole beats, and the zero-crossing snap on or off.
    static void SnapToBeats(CAudioView* view, bool beats, bool zero)
    {
        view->m_snap.grid = 480;
        view->m_snap.gridPpq = 480;
        view->m_snap.snapOn = beats;
        view->m_snap.SetSnapToZero(zero);
    }
    static void Mouse(HWND window, UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(window, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    static void Drag(HWND pane, POINT from, POINT to, UINT keys = 0)
    {
        Mouse(pane, WM_LBUTTONDOWN, from.x, from.y, keys | MK_LBUTTON);
        Mouse(pane, WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2, keys | MK_LBUTTON);
        Mouse(pane, WM_MOUSEMOVE, to.x, to.y, keys | MK_LBUTTON);
        Mouse(pane, WM_LBUTTONUP, to.x, to.y, keys);
    }
    // (start sample, samples) of every clip on the track, in time order.
    std::vector<std::pair<long, Samples>> ClipAudio(int number)
    {
        std::vector<std::pair<long, Samples>> clips;
        CStreamPtrArray* streams = Track(number)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long start = 0;
                const CEvent& event = stream->GetRefAtSamples(i, &start, nullptr);
                if (CAudEvent* clip = event.GetAudEvent())
                {
                    Samples samples(static_cast<size_t>(clip->GetDuration()));
                    EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data()));
                    clips.push_back({start, samples});
                }
            }
        }
        std::sort(clips.begin(), clips.end(),
                  [](const std::pair<long, Samples>& a, const std::pair<long, Samples>& b) { return a.first < b.first; });
        return clips;
    }
    // (start sample, clip length) of every clip on the track.
    std::vector<std::pair<long, long>> Clips(int number)
    {
        std::vector<std::pair<long, long>> clips;
        CStreamPtrArray* streams = Track(number)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long start = 0, end = 0;
                const CEvent& event = stream->GetRefAtSamples(i, &start, &end);
                if (event.GetAudEvent())
                    clips.push_back({start, end - start});
            }
        }
        return clips;
    }
};
