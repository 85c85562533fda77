// A song for the script tests: track 1 of a new current song with the
// events a test gives, all of them selected through the active view, and
// the language prepared as at start-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/qsl/core/QslEventKinds.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/views/AppViews.h"

inline CEvent note(long time, int key, int vel, int chan = 0, int dur = 120)
{
    CEvent event(CEvent::Note);
    event.SetTime(time);
    event.SetKey(key);
    event.SetVel(vel);
    event.SetDur(static_cast<uint16_t>(dur));
    event.SetMidiChan(chan);
    return event;
}

inline CEvent twoByte(CEvent::Type type, long time, int a, int b, int chan = 0)
{
    CEvent event(type, a, b);
    event.SetTime(time);
    event.SetMidiChan(chan);
    return event;
}

// A song with track 1 holding the given events, every one selected through
// the active view, and the language prepared as at start-up.
class QslSongFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        PrepareQslLanguage();
        newSong();
    }
    // Starts over with a new song and an empty undo history.
    void newSong()
    {
        ClearUndoHistory();
        m_frame.reset();
        m_frame.reset(new CEditTestFrame);
        m_track = CTrack::Create(m_frame->m_song, 1);
        m_stream = CStream::Create(m_track, 8, CStream::RecordInTrack);
    }
    void TearDown() override
    {
        ClearUndoHistory();
        m_frame.reset();
        qsl::SetQslHost(nullptr);
        ::EvalQslText = EvalQslTextNotAvailable;
        ::IsQslRunning = IsQslRunningNever;
        ShellSandbox::TearDown();
    }

    void fill(const std::vector<CEvent>& events)
    {
        for (const CEvent& event : events)
            m_stream->Append(event);
        CLoggingView* view = m_frame->OpenView();
        ASSERT_NE(nullptr, view);
        ActiveViewWindow = view->m_window;
        view->m_selection->SetTickRange(0, 100000);
        view->m_selection->SelectTrack(1, 1);
    }

    std::string run(const char* program)
    {
        char buffer[128] = "unset";
        EXPECT_EQ(1, ::EvalQslText(program, buffer, sizeof buffer, 0, nullptr));
        return buffer;
    }
    static std::string lastBox() { return s_boxes.empty() ? std::string() : s_boxes.back().text; }

    // The track's events now, one "time kind channel bytes" text each.
    std::vector<std::string> events()
    {
        std::vector<std::string> texts;
        CStreamPtrArray* streams = m_track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                const CEvent event = stream->GetAt(i);
                char text[64];
                std::snprintf(text, sizeof text, "%ld %s %d %d %d %d", event.GetTime(),
                              qsl::QslEventKindName(qsl::EventTypeToQslKind(event.GetType())), event.GetMidiChan(),
                              event.GetWheelLSB(), event.GetWheelMSB(), event.GetDur());
                texts.push_back(text);
            }
        }
        return texts;
    }

    std::unique_ptr<CEditTestFrame> m_frame;
    CTrack* m_track = nullptr;
    CStream* m_stream = nullptr;
};

