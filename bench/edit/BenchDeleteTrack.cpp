// The track view's Delete Track and its Undo on a track of 1,000,000 events
// beside the same on a track of 10,000 events, in one song of ten tracks:
// the ratio of the two shows whether the step grows with the size of what
// it removes (its snapshot should only hand the clips over, not copy their
// events). Each figure is the best of a few rounds, every round on a fresh
// song. A first argument sets the size of the large track.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/track/TrackNumbering.h"

namespace {

const int kRounds = 3;
const int kDeleted = 3; // the current track, deleted
const long kSpacing = 10;

void FillTrack(CSeq* song, int number, long events)
{
    CTrack* track = CTrack::Create(song, number);
    CStream* clip = track ? CStream::Create(track, events, CStream::RecordInTrack) : nullptr;
    for (long i = 0; clip && i < events; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetKey(40 + static_cast<int>(i % 40));
        note.SetVel(100);
        note.SetTime(i * kSpacing);
        note.SetDur(5);
        clip->BulkAppend(note);
    }
    if (clip)
        clip->EndBulkAppend();
}

struct Result
{
    double deleteMs = 1e30, undoMs = 1e30;
    bool ok = true;
};

Result Measure(long events)
{
    Result result;
    for (int round = 0; round < kRounds && result.ok; ++round)
    {
        CEditTestFrame frame;
        for (int number = 0; number < 10; ++number)
            FillTrack(frame.m_song, number, number == kDeleted ? events : 100);
        result.deleteMs = std::min(result.deleteMs, TimeMs([&] { DeleteTrackAt(kDeleted); }));
        CTrack* moved = LookupTrack(frame.m_song, kDeleted);
        result.ok = result.ok && GetUndoActionCount() == 1 && moved && moved->GetLength() == 100;
        result.undoMs = std::min(result.undoMs, TimeMs([&] { result.ok = UndoOneStep() && result.ok; }));
        CTrack* back = LookupTrack(frame.m_song, kDeleted);
        result.ok = result.ok && back && back->GetLength() == events;
        ClearUndoHistory();
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const long large = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long small = 10000;
    CurrentTrackNumber = [] { return kDeleted; };
    const Result big = Measure(large);
    const Result little = Measure(small);
    std::printf("Delete Track, %ld events: %.3f ms, Undo %.3f ms\n", large, big.deleteMs, big.undoMs);
    std::printf("Delete Track, %ld events: %.3f ms, Undo %.3f ms\n", small, little.deleteMs, little.undoMs);
    std::printf("ratio %ld / %ld events: Delete %.2f, Undo %.2f (events ratio %.0f)\n", large, small,
                big.deleteMs / std::max(little.deleteMs, 1e-6), big.undoMs / std::max(little.undoMs, 1e-6),
                static_cast<double>(large) / small);
    if (!big.ok || !little.ok)
    {
        std::printf("FAILED: a step did not leave the song as expected\n");
        return 1;
    }
    return 0;
}
