// A full pitch-wheel ramp (16,384 values over 16,384 ticks) written by the
// series of controllers into the middle of a track of 1,000,000 notes,
// beside inserting the same events at the same places into a std::vector:
// both move the later events once per insertion.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"

namespace {

const int kNotes = 1000000;
const long kSpacing = 10;
const long kFrom = kNotes / 2 * kSpacing;
const long kThru = kFrom + 16383;

} // namespace

int main()
{
    CEditTestFrame frame;
    CTrack* track = CTrack::Create(frame.m_song, 1);
    CStream* clip = CStream::Create(track, kNotes, CStream::RecordInTrack);
    std::vector<CEvent> events;
    events.reserve(kNotes + 16384);
    for (int i = 0; i < kNotes; ++i)
    {
        CEvent note(CEvent::Note, 40 + i % 40, 100);
        note.SetTime(i * kSpacing);
        note.SetDur(5);
        clip->BulkAppend(note);
        events.push_back(note);
    }
    clip->EndBulkAppend();
    CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
    selection.SelectTrack(1, 1);

    CCmdInsertControllers ramp;
    ramp.m_from = kFrom;
    ramp.m_thru = kThru;
    ramp.m_kind = FillWheel;
    ramp.m_begin = -8192;
    ramp.m_end = 8191;
    bool done = false;
    const double rampMs = TimeMs([&] { done = ramp.Execute(&selection); });
    if (!done)
    {
        std::printf("the ramp failed\n");
        return 1;
    }
    const double vectorMs = TimeMs([&] {
        for (int v = 0; v < 16384; ++v)
        {
            CEvent wheel(CEvent::Wheel, v);
            wheel.SetTime(kFrom + v);
            auto at = std::lower_bound(events.begin(), events.end(), wheel.GetTime(),
                                       [](const CEvent& e, long t) { return e.GetTime() < t; });
            events.insert(at, wheel);
        }
    });
    std::printf("wheel ramp of 16384 events into %d: command %.1f ms, std::vector insert %.1f ms, ratio %.2f\n",
                kNotes, rampMs, vectorMs, rampMs / vectorMs);
    return 0;
}
