// Cooking play buffers from a dense song: 64 tracks of 20,000 events each
// (a note or a controller every 24 ticks), PPQ 480, 250 beats per minute.
// Every buffer of two quarter notes is cooked in turn, as the play thread
// does while the song plays; the time of each buffer (p50, p99, max) is
// printed beside a plain merge of the same events of each window into a
// vector (gather, then a stable sort by tick), and the ratios of the two.
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/CookOutput.h"
#include "seqeng/realtime/transport/PlayBufferCook.h"
#include "seqeng/realtime/transport/PlayingList.h"
#include "seqeng/tests/FakeSeqCore.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

const int kTracks = 64;
const int kEvents = 20000;
const int kPpq = 480;
// At PPQ 480 a step of 24 ticks puts 20 events in each quarter note, so a window of 960 ticks
// holds 40 events per track and 2,560 over the 64 tracks.
const int kStep = 24;
const long kWindow = 2L * kPpq;

// Accepts what cooking sends out and does nothing with it, so the measured times hold no output
// work. The song's ports 0 to 3 become devices 1 to 4.
class NullOutput : public ICookOutput
{
public:
    unsigned long DeviceFor(int port) override { return 1 + static_cast<unsigned long>(port); }
    void RenderNow(CTrack*, const CEvent&) override {}
    int Defer(long, const CEvent*, int) override { return 1; }
};

struct Stats
{
    double p50, p99, max;
};

// Sorts its own copy, so the caller's times keep their order; needs at least one value. With 501
// values p50 is index 250 and p99 is index 501 * 99 / 100 = 495.
Stats Summarise(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

struct Plain
{
    int32_t tick;
    uint32_t data;
    uint16_t track;
};

} // namespace

int main()
{
    typedef std::chrono::steady_clock Clock;
    CSeq* song = CSeq::Create();
    song->SetPPQ(kPpq);
    // One tempo holds for the whole song: at 250 beats per minute a window of two beats lasts 0.48
    // s of playing time.
    song->GetTempoMap()->Clear(CTempo(0, 25000));
    std::vector<std::vector<Plain>> plain(kTracks);
    for (int t = 0; t < kTracks; ++t)
    {
        CTrack* track = CTrack::Create(song, t + 1);
        track->SetPort(t % 4);
        CStream* stream = CStream::Create(track, kEvents, CStream::RecordInTrack);
        for (int i = 0; i < kEvents; ++i)
        {
            // The offset shifts the tracks against each other: track 0 has events at 0, 24, 48 and
            // track 1 at 1, 25, 49. It wraps after 24 tracks, so tracks 0, 24 and 48 share their
            // ticks.
            const long tick = static_cast<long>(i) * kStep + t % kStep;
            CEvent e = (i % 4 == 3) ? CEvent(CEvent::Control, 1, i % 128) : CEvent(CEvent::Note);
            if (e.GetType() == CEvent::Note)
            {
                e.SetKey(36 + i % 60);
                e.SetVel(100);
                // Shorter than the step of 24, so a note ends before the next event of its track.
                e.SetDur(20);
            }
            e.SetTime(tick);
            stream->Append(e);
            plain[t].push_back({static_cast<int32_t>(tick), 0x90u | static_cast<uint32_t>(i % 128) << 8,
                                static_cast<uint16_t>(t + 1)});
        }
    }
    // 480,024, while the last event lies at 19,999 * 24 + 23 = 479,999. The merge therefore runs
    // 501 windows, the last of them empty.
    const long end = static_cast<long>(kEvents) * kStep + kStep;

    CPlayingList list;
    FakeSeqCore core;
    NullOutput output;
    // Declared outside the loop because the context points at them: their values carry over from
    // one buffer to the next.
    int ixTempo = 0, ixMeter = 0;
    const CookContext context = {song, &list, &core, &output, &ixTempo, &ixMeter};
    std::unique_ptr<seqcore::PlayBuffer> buffer(new seqcore::PlayBuffer());
    std::vector<double> cookUs;
    long entries = 0;
    for (long first = 0; first < end;)
    {
        buffer->firstTick = static_cast<int32_t>(first);
        buffer->endTick = static_cast<int32_t>(first + kWindow);
        // Set for the first buffer only; the later ones continue the same run.
        buffer->restart = first == 0;
        buffer->loopRestart = 0;
        buffer->loopEnd = 0;
        buffer->count = 0;
        const Clock::time_point start = Clock::now();
        CookPlayBuffer(context, *buffer);
        // The clock is read before push_back runs, so growth of the vector is not timed.
        cookUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        entries += buffer->count;
        // Read back after cooking, so the next buffer starts at the end tick the cook left in this
        // one.
        first = buffer->endTick;
    }

    std::vector<double> mergeUs;
    // Each track's cursor moves only forwards, which works because a track's ticks ascend; an
    // event is gathered once, in the window that holds it.
    std::vector<size_t> next(kTracks, 0);
    std::vector<Plain> merged;
    // Reserved before any timing; clear() keeps the room for the following windows.
    merged.reserve(seqcore::kMaxPlayEntries);
    long mergedCount = 0;
    for (long first = 0; first < end; first += kWindow)
    {
        const Clock::time_point start = Clock::now();
        merged.clear();
        for (int t = 0; t < kTracks; ++t)
            while (next[t] < plain[t].size() && plain[t][next[t]].tick < first + kWindow)
                merged.push_back(plain[t][next[t]++]);
        // Events were gathered track by track, so stability keeps equal ticks in track order.
        std::stable_sort(merged.begin(), merged.end(), [](const Plain& a, const Plain& b) { return a.tick < b.tick; });
        mergeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        mergedCount += static_cast<long>(merged.size());
    }

    const Stats cook = Summarise(cookUs);
    const Stats merge = Summarise(mergeUs);
    std::printf("cooking: %zu buffers, %ld entries; per buffer p50 %.1f us, p99 %.1f us, max %.1f us\n",
                cookUs.size(), entries, cook.p50, cook.p99, cook.max);
    std::printf("plain merge into a vector: %zu windows, %ld events; per window p50 %.1f us, p99 %.1f us, max %.1f us\n",
                mergeUs.size(), mergedCount, merge.p50, merge.p99, merge.max);
    // These are ratios of the two percentiles, not percentiles of a ratio taken window by window.
    std::printf("cooking beside the plain merge: p50 %.1f times, p99 %.1f times\n", cook.p50 / merge.p50,
                cook.p99 / merge.p99);
    list.RemoveAll();
    CSeq::Destroy(song);
    return 0;
}
