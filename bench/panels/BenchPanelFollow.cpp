// Times following playback: per Now step, the panel counts what has played
// on each of 64 tracks of a song of 1,000,000 controller events and its
// 64 faders take their tracks' newest volume, beside a plain scan of the
// same events to the same time keeping each track's last value; prints
// both and the ratio. Usage: bench_panel_follow [events] (default 1000000).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/PanelPlayback.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace
{
constexpr int kTracks = 64;
CSeq* g_song = nullptr;
volatile long g_sink;

class FollowingPanel : public CPanelModel
{
public:
    int GetTrackPlayback(int track, CMultiStream** stream, int* played) override
    {
        return playback.GetTrackPlayback(track, stream, played);
    }
    CPanelPlayback playback;
};

CTrack* lookup(int number)
{
    CTrack* track = nullptr;
    return g_song->GetTracks()->Lookup(number, &track) ? track : nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    const long events = argc > 1 ? std::atol(argv[1]) : 1000000;
    g_song = CSeq::Create();
    PanelHost host;
    host.LookupTrack = lookup;
    host.EnsureTrack = [](int number) { return lookup(number) ? 1 : 0; };
    SetPanelHost(host);
    const long perTrack = events / kTracks;
    for (int t = 0; t < kTracks; ++t)
    {
        CTrack* track = CTrack::Create(g_song, t);
        track->SetChan(0);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        for (long i = 0; i < perTrack; ++i)
        {
            CEvent event(CEvent::Control, 7, static_cast<int>(i & 127));
            event.SetMidiChan(0);
            event.SetTime(i * 10);
            stream->InsertAt(stream->GetLength(), event);
        }
    }
    FollowingPanel panel;
    panel.SetLive(0); // following sends nothing
    for (int t = 0; t < kTracks; ++t)
    {
        CWidget* fader = CreateWidgetOfKind(WidgetSlider, &panel, panel.GetRootCluster());
        fader->mainAction.Compile(ActionControl, nullptr, "7", "V", 0, 0);
        fader->SetTrackNumber(t + 1);
    }
    panel.playback.Rebuild(g_song);
    const long end = perTrack * 10;
    // One Now hint every 10 ms of a 120 BPM song at 480 ticks a quarter:
    // about 10 ticks.
    long now = 0;
    panel.playback.Update(panel, 0, 1);
    const double follow = SecondsPerCall([&] {
        now = now + 10 >= end ? 0 : now + 10;
        panel.playback.Update(panel, now, 0);
    });
    std::vector<int> position(kTracks, 0), last(kTracks, 0);
    long plainNow = 0;
    const double plain = SecondsPerCall([&] {
        plainNow = plainNow + 10 >= end ? 0 : plainNow + 10;
        for (int t = 0; t < kTracks; ++t)
        {
            CStream* stream = lookup(t)->GetStreams()->GetAt(0);
            int& i = position[static_cast<size_t>(t)];
            if (plainNow == 0)
                i = 0;
            while (i < stream->GetLength() && stream->GetAt(i).GetTime() <= plainNow)
                last[static_cast<size_t>(t)] = stream->GetAt(i++).GetCtrlVal();
        }
        g_sink = last[0];
    });
    std::printf("follow per Now hint, %d tracks, %ld events: %.3f us\n", kTracks, perTrack * kTracks, follow * 1e6);
    std::printf("plain scan of the same events to the same time: %.3f us\n", plain * 1e6);
    std::printf("ratio: %.1f\n", plain > 0 ? follow / plain : 0.0);
    CSeq::Destroy(g_song);
    return 0;
}
