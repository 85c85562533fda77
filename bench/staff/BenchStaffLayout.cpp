// The staff layout of a long score, 500 measures on 16 staves, laid out page
// after page as the view and printing do, beside a plain pass over the same
// notes that only buckets them into measures and voices (by channel): the
// ratio is what quantising, voicing, splitting into notatable pieces and
// sizing costs over finding the notes.
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/staff/StaffLongScore.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"

namespace
{
const int Measures = 500;
const int Staves = 16;
} // namespace

int main()
{
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    FillLongScore(song, Measures, Staves);
    FixedWidths host;
    StaffLayoutView view;
    SetUpLongScoreView(view, song, &host, Staves);

    int pages = 0;
    const double layoutMs = TimeMs([&] {
        for (int first = 1; first <= Measures;)
        {
            if (LayoutStaffPage(view, -1, first, 1800) != StaffLayoutWholePage || view.page.lastSlot < 1)
                break;
            first += view.page.lastSlot;
            ++pages;
        }
    });

    // The same notes bucketed into measures and channel voices.
    std::vector<int> buckets(static_cast<size_t>(Measures + 1) * Staves * 16);
    const CMeterMap* meters = song->GetMeterMap();
    const double plainMs = TimeMs([&] {
        for (int t = 0; t < Staves; ++t)
        {
            CTrack* track = nullptr;
            song->GetTracks()->Lookup(t, &track);
            CStream* s = track->GetStreams()->GetAt(0);
            for (int i = 0; i < s->GetLength(); ++i)
            {
                long time = 0;
                const CEvent& e = s->GetRefAt(i, &time);
                const int m = meters->Tick2Meas(time);
                ++buckets[(static_cast<size_t>(m) * Staves + t) * 16 + e.GetMidiChan()];
            }
        }
    });
    std::printf("staff layout of %d measures on %d staves, %d pages: %.1f ms\n", Measures, Staves, pages, layoutMs);
    std::printf("plain bucketing of the same notes: %.2f ms\n", plainMs);
    std::printf("ratio layout / bucketing: %.0f\n", plainMs > 0 ? layoutMs / plainMs : 0.0);
    view.heap.FreeAll();
    CSeq::Destroy(song);
    return pages > 0 ? 0 : 1;
}
