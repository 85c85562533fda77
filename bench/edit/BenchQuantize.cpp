// Quantize at strength 50 of 1,000,000 notes placed off a sixteenth grid by
// a few ticks each, and its Undo, beside std::stable_sort of the same start
// times (the clip is sorted after the walk): quantize should cost a small
// multiple of the sort.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/quantize/CmdQuantize.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"

namespace {

const int kNotes = 1000000;

// Deterministic jitter of -7..7 ticks around every sixteenth (120 ticks).
long jittered(int i)
{
    const unsigned mixed = static_cast<unsigned>(i) * 2654435761u;
    return 120L * i + 7 + static_cast<long>((mixed >> 16) % 15) - 7;
}

} // namespace

int main()
{
    CEditTestFrame frame;
    frame.m_song->SetPPQ(480);
    CTrack* track = CTrack::Create(frame.m_song, 1);
    CStream* clip = CStream::Create(track, kNotes, CStream::RecordInTrack);
    std::vector<long> times;
    times.reserve(kNotes);
    for (int i = 0; i < kNotes; ++i)
    {
        CEvent note(CEvent::Note, 40 + i % 40, 100);
        note.SetTime(jittered(i));
        note.SetDur(60);
        clip->BulkAppend(note);
        times.push_back(jittered(i));
    }
    clip->EndBulkAppend();
    CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
    selection.SelectStream(clip);

    CCmdQuantize quantize;
    quantize.m_resolution = 120;
    quantize.m_strength = 50;
    bool done = false;
    const double quantizeMs = TimeMs([&] { done = quantize.Execute(&selection); });
    if (!done)
    {
        std::printf("the quantize failed\n");
        return 1;
    }
    const double undoMs = TimeMs([&] { quantize.Undo(); });
    const double sortMs = TimeMs([&] { std::stable_sort(times.begin(), times.end()); });
    std::printf("%d notes: quantize %.1f ms, undo %.1f ms, std::stable_sort of the times %.1f ms\n", kNotes,
                quantizeMs, undoMs, sortMs);
    std::printf("ratios: quantize / sort %.1f, undo / sort %.2f\n", quantizeMs / sortMs, undoMs / sortMs);
    return 0;
}
