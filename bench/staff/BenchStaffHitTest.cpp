// The hit test that every mouse move of a staff tool runs, on the first page
// of a long score (500 measures on 16 staves, as the layout bench fills it):
// a sweep of pointer positions over the whole page, with and without the
// element search and with snapping, beside the x of a time, the cheapest
// question the tools ask of the same page.
#include <cstdio>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"

namespace
{
const int Measures = 500;
const int Staves = 16;
const int Width = 1800;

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
            s->InsertAt(s->GetLength(), note);
            if (i % 4 == 0)
            {
                CEvent lyric(CEvent::Lyric, "la");
                lyric.SetTime(time);
                s->InsertAt(s->GetLength(), lyric);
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
    if (LayoutStaffPage(view, -1, 1, Width) != StaffLayoutWholePage || view.page.lastSlot < 1)
    {
        std::printf("the page was not laid out\n");
        return 1;
    }
    // The lanes as painting would place them.
    const int sp = view.staffSpace();
    for (int s = 0; s < Staves; ++s)
    {
        view.page.staves[s].upperMarkY = view.page.staves[s].topLineY - sp;
        view.page.staves[s].lowerMarkY = view.page.staves[s].topLineY + 5 * sp;
    }
    const StaffRecord& last = view.page.staves[Staves - 1];
    const int height = last.topLineY + last.spaceBelow + 8 * sp;

    StaffHitQuery query;
    query.paneWidth = Width;
    query.paneHeight = height;
    query.snapTicks = 120;
    query.snapEnabled = true;
    int points = 0, found = 0;
    auto sweep = [&](bool findElements, bool snap) {
        points = found = 0;
        query.findElements = findElements;
        query.snap = snap;
        StaffHit hit;
        for (int y = 0; y < height; y += 5)
            for (int x = 0; x < Width; x += 7)
            {
                query.x = x;
                query.y = y;
                const int kind = HitTestStaff(view, query, hit);
                found += kind == HitNote || kind == HitLyric;
                ++points;
            }
    };
    const double elements = SecondsPerCall([&] { sweep(true, false); });
    const int elementHits = found;
    const double places = SecondsPerCall([&] { sweep(false, true); });
    long t = 0;
    const double xOfTime = SecondsPerCall([&] {
        for (int i = 0; i < points; ++i)
            t += TimeToStaffX(view, (i * 37L) % (8L * 4 * 480), Width) & 1;
    });
    std::printf("staff hit test on a page of %d staves and %d measures, %d pointer positions\n", Staves,
                view.page.lastSlot, points);
    std::printf("with the element search: %.2f us per move (%d on notes or lyrics)\n", elements * 1e6 / points,
                elementHits);
    std::printf("places with snapping: %.2f us per move\n", places * 1e6 / points);
    std::printf("x of a time, for comparison: %.3f us per call\n", xOfTime * 1e6 / points);
    view.heap.FreeAll();
    CSeq::Destroy(song);
    return t < 0 ? 1 : 0;
}
