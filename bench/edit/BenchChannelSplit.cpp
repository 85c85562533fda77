// The channel table's split of a recorded take of 200,000 events on four
// channels into the tracks the table names, beside a plain stable
// partition of the same events by channel (std::stable_partition into
// per-channel vectors), which is what the split does at the least: the
// ratio shows what moving events into streams costs over that.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/SplitTakeByChannel.h"

namespace {

const int kEvents = 200000;
const int kChannels[] = {0, 1, 9, 15};

CEvent EventAt(int i)
{
    CEvent note(CEvent::Note, 40 + i % 40, 100);
    note.SetTime(i * 2);
    note.SetDur(5);
    note.SetMidiChan(kChannels[i % 4]);
    return note;
}

// A song with the take in track 1 and the channel table on.
CSeq* SongWithTake(CStream** take)
{
    CSeq* song = CSeq::Create();
    CTrack* track = CTrack::Create(song, 1);
    *take = CStream::Create(track, kEvents, CStream::RecordInTrack);
    for (int i = 0; i < kEvents; ++i)
        (*take)->BulkAppend(EventAt(i));
    (*take)->EndBulkAppend();
    CSeqChan2Track* table = song->GetChan2Track();
    table->m_bEnabled = 1;
    for (int c = 0; c < 4; ++c)
        table->m_abTrack[kChannels[c]] = static_cast<unsigned char>(10 + c);
    return song;
}

} // namespace

int main()
{
    double splitMs = 1e30;
    int streams = 0;
    for (int round = 0; round < 3; ++round)
    {
        CStream* take = nullptr;
        CSeq* song = SongWithTake(&take);
        CurrentSeq = song;
        CStreamPtrList list;
        bool all = false;
        splitMs = std::min(splitMs, TimeMs([&] { all = SplitTakeByChannel(take, list); }));
        streams = list.GetCount();
        CurrentSeq = nullptr;
        CSeq::Destroy(song);
        if (!all)
        {
            std::printf("the split failed\n");
            return 1;
        }
    }

    std::vector<CEvent> events;
    for (int i = 0; i < kEvents; ++i)
        events.push_back(EventAt(i));
    double partitionMs = 1e30;
    for (int round = 0; round < 3; ++round)
    {
        std::vector<CEvent> copy = events;
        partitionMs = std::min(partitionMs, TimeMs([&] {
            std::vector<std::vector<CEvent>> byChannel(16);
            auto rest = copy.begin();
            for (int c : kChannels)
            {
                auto end = std::stable_partition(rest, copy.end(), [c](const CEvent& e) { return e.GetMidiChan() == c; });
                byChannel[c].assign(rest, end);
                rest = end;
            }
        }));
    }
    std::printf("channel split of %d events into %d streams: %.2f ms\n", kEvents, streams, splitMs);
    std::printf("stable partition of the same events by channel: %.2f ms\n", partitionMs);
    std::printf("ratio split / partition: %.1f\n", partitionMs > 0 ? splitMs / partitionMs : 0.0);
    return 0;
}
