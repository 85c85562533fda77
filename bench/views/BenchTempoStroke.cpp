// A freehand tempo stroke over 1,000 pixel columns, each column on a new
// row (the worst case: one tempo change a column), applied as the tempo
// view's tool applies it (changes worked out from the columns, a snapshot
// of the tempo map, the range cut, the changes added, one undo step
// committed), beside inserting the same changes in tick order into a
// std::vector. Prints both times per stroke and their ratio.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/grid/GridMapping.h"
#include "src32/wnx/views/track/tempo/TempoSteps.h"
#include "src32/wnx/views/track/tempo/TempoTools.h"

namespace {

const int kColumns = 1000;

} // namespace

int main()
{
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    CurrentSeq = song;

    GridGeometry view;
    view.tickLeft = 0;
    view.zoomTime = 50;
    view.topValue = 25000;
    view.valuePerPixel = 100;
    view.ppq = 480;
    std::vector<int> columns(kColumns);
    for (int x = 0; x < kColumns; ++x)
        columns[static_cast<size_t>(x)] = 1 + (x % 2 ? 100 : 120) + static_cast<int>(40 * std::sin(x / 30.0));
    const long from = view.XToTick(0), thru = view.XToTick(kColumns - 1);

    size_t changes = 0;
    bool ok = true;
    const double stroke = SecondsPerCall([&] {
        const std::vector<CTempo> tempos = FreeDrawTempos(columns.data(), 0, kColumns - 1, view);
        changes = tempos.size();
        ok = ok && DrawTempos(from, thru, tempos) == 1;
    });
    const std::vector<CTempo> tempos = FreeDrawTempos(columns.data(), 0, kColumns - 1, view);
    const double plain = SecondsPerCall([&] {
        std::vector<CTempo> map(1, CTempo(0, 12000));
        for (const CTempo& tempo : tempos)
        {
            auto at = std::lower_bound(map.begin(), map.end(), tempo,
                                       [](const CTempo& a, const CTempo& b) { return a.GetTime() < b.GetTime(); });
            if (at != map.end() && at->GetTime() == tempo.GetTime())
                *at = tempo;
            else
                map.insert(at, tempo);
        }
    });
    if (!ok)
    {
        std::printf("the stroke failed\n");
        return 1;
    }
    std::printf("tempo stroke over %d columns (%u changes, one undo step): %.3f ms\n", kColumns,
                static_cast<unsigned>(changes), stroke * 1e3);
    std::printf("the same changes inserted into a std::vector: %.3f ms\n", plain * 1e3);
    std::printf("ratio stroke / vector: %.1f\n", plain > 0 ? stroke / plain : 0.0);
    std::printf("tempo changes in the song after the strokes: %d\n", song->GetTempoMap()->GetLength());
    ClearUndoHistory();
    CurrentSeq = nullptr;
    CSeq::Destroy(song);
    return 0;
}
