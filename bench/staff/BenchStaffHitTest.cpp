// The hit test that every mouse move of a staff tool runs, on the first page
// of a long score (500 measures on 16 staves, as the layout bench fills it):
// a sweep of pointer positions over the whole page, with and without the
// element search and with snapping, beside the x of a time, the cheapest
// question the tools ask of the same page.
#include <cstdio>

#include "bench/BenchTiming.h"
#include "bench/staff/StaffLongScore.h"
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
} // namespace

int main()
{
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    FillLongScore(song, Measures, Staves, 4);
    FixedWidths host;
    StaffLayoutView view;
    SetUpLongScoreView(view, song, &host, Staves);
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
