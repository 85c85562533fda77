// The staff layout of a long score, 500 measures on 16 staves, laid out page
// after page as the view and printing do, beside a plain pass over the same
// notes that only buckets them into measures and voices (by channel): the
// ratio is what quantising, voicing, splitting into notatable pieces and
// sizing costs over finding the notes.
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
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

class FixedWidths : public IStaffLayoutHost
{
public:
    int LyricTextWidth(const char*, int length) override { return 6 * length; }
    void ShowErrorId(int) override {}
    void CloseView() override {}
};

void Fill(CSeq* song)
{
    const int ppq = song->GetPPQ();
    const long lengths[] = {ppq, ppq / 2, ppq / 2, ppq / 4, ppq / 4, ppq / 2, ppq * 2, ppq / 3, ppq / 3, ppq / 3};
    for (int t = 0; t < Staves; ++t)
    {
        CTrack* track = CTrack::Create(song, t);
        CStream* s = CStream::Create(track, Measures * 8, CStream::RecordInTrack);
        long time = 0;
        int i = t;
        const long end = static_cast<long>(Measures) * 4 * ppq;
        while (time < end)
        {
            const long len = lengths[i % 10];
            CEvent note(CEvent::Note);
            note.SetTime(time);
            note.SetKey(48 + (i * 7 + t) % 36);
            note.SetVel(80);
            note.SetDur(static_cast<uint16_t>(len));
            note.SetMidiChan(i % 3 == 0 ? 1 : 0);
            s->InsertAt(s->GetLength(), note);
            if (i % 5 == 0)
            {
                note.SetKey(note.GetKey() + 4);
                s->InsertAt(s->GetLength(), note);
            }
            time += len;
            ++i;
        }
    }
}
} // namespace

int main()
{
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    Fill(song);
    FixedWidths host;
    StaffLayoutView view;
    view.song = song;
    view.ppq = song->GetPPQ();
    view.host = &host;
    view.metrics.blackHead = {10, 8};
    view.metrics.halfHead = {11, 8};
    view.metrics.wholeHead = {14, 8};
    view.metrics.sharp = {7, 22};
    view.metrics.doubleFlat = {12, 20};
    view.metrics.bassClef = {24, 26};
    view.metrics.pedal = {30, 14};
    for (int t = 0; t < Staves; ++t)
    {
        view.page.tracks[t] = {t, t, 0};
        view.page.staves[t].clef = ClefTreble;
        view.page.staves[t].topLineStep = 45;
    }
    view.page.trackCount = view.page.staffCount = Staves;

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
