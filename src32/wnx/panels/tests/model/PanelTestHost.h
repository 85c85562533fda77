// A fixture for the panels' model: a real song with tracks, installed as the
// panels' host, which records what the actions send (the engine's ports are
// not part of these tests) and the hints, Solo and audio input routing
// they ask for.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelModel.h"

struct SentEvent
{
    int track; // -1 for a port
    int port;
    CEvent event;
};

class PanelTestHost : public ::testing::Test
{
public:
    static PanelTestHost*& Current()
    {
        static PanelTestHost* current = nullptr;
        return current;
    }

    void SetUp() override
    {
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        Current() = this;
        PanelHost host;
        host.GetSong = [] { return Current()->song; };
        host.GetNow = [] { return Current()->now; };
        host.RenderEvent = [](CTrack* track, const CEvent& event) {
            Current()->sent.push_back({track->GetTrackNumber(), -1, event});
        };
        host.RenderMidiEvent = [](int port, const CEvent& event) { Current()->sent.push_back({-1, port, event}); };
        host.LookupTrack = [](int number) {
            CTrack* track = nullptr;
            return Current()->song->GetTracks()->Lookup(number, &track) ? track : nullptr;
        };
        host.EnsureTrack = [](int number) {
            PanelTestHost* self = Current();
            CTrack* track = nullptr;
            if (!self->song->GetTracks()->Lookup(number, &track))
            {
                if (!self->createMissing)
                    return 0;
                track = CTrack::Create(self->song, number);
            }
            if (track && track->GetStreams()->GetCount() == 0)
                CStream::Create(track, 1, CStream::RecordInTrack);
            return track ? 1 : 0;
        };
        host.GetSoloTrack = [](int* number) {
            *number = Current()->soloTrack;
            return Current()->soloTrack >= 0 ? 1 : 0;
        };
        host.SoloTrack = [](int number) { Current()->soloTrack = number; };
        host.UnsoloTracks = [] { Current()->soloTrack = -1; };
        host.UpdateAllViews = [](unsigned hint, long value) { Current()->hints.push_back({hint, value}); };
        host.IsPlaying = [] { return Current()->playing; };
        host.GetAudioInputCount = [] { return Current()->audioInputs; };
        host.GetInputTrack = [](int input) {
            auto it = Current()->routes.find(input);
            return it == Current()->routes.end() ? -1 : it->second;
        };
        host.SetInputTrack = [](int input, int track) { Current()->routes[input] = track; };
        host.Beep = [] { ++Current()->beeps; };
        host.RunCommand = [](unsigned command) { Current()->commands.push_back(command); };
        oldHost = SetPanelHost(host);
        panel.reset(new CPanelModel);
    }

    void TearDown() override
    {
        panel.reset();
        SetPanelHost(oldHost);
        Current() = nullptr;
        CSeq::Destroy(song);
    }

    // The song's track of the 0-based number, made with one stream.
    CTrack* Track(int number, int channel = -1)
    {
        CTrack* track = nullptr;
        if (!song->GetTracks()->Lookup(number, &track))
        {
            track = CTrack::Create(song, number);
            EXPECT_NE(nullptr, track);
            CStream::Create(track, 1, CStream::RecordInTrack);
        }
        track->SetChan(channel);
        return track;
    }

    // The song's track of the number as it is, or null.
    CTrack* Existing(int number)
    {
        CTrack* track = nullptr;
        return song->GetTracks()->Lookup(number, &track) ? track : nullptr;
    }

    CSeq* song = nullptr;
    long now = 0;
    std::unique_ptr<CPanelModel> panel;
    std::vector<SentEvent> sent;
    std::vector<std::pair<unsigned, long>> hints;
    std::vector<unsigned> commands;
    std::map<int, int> routes;
    int soloTrack = -1;
    int playing = 0;
    int audioInputs = 0;
    int beeps = 0;
    bool createMissing = false;

private:
    PanelHost oldHost;
};
