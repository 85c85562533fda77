// The selection base: its advise sinks and its walks over the song's tempo,
// meter/key and marker maps, which depend only on From..Thru.
#include <vector>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/Tempo.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/tests/selection/SelectionSong.h"

namespace
{
// A selection that only knows a tick range.
class RangeSelection : public CSelection
{
public:
    explicit RangeSelection(CSeq* song) : CSelection(song) {}
    CSelection* Clone(CSeq*) override { return nullptr; }
    long GetFrom() override { return from; }
    long GetThru() override { return thru; }
    void SelectAll() override {}
    void SelectNone() override {}
    // Keeps both ends exactly as passed, without ordering or clamping them, so a test can read
    // from and thru directly and see what the base class worked out.
    void SetTickRange(long f, long t) override
    {
        from = f;
        thru = t;
    }
    int MakeSnapshot(CDuperSwapper**, CSelection**) override { return 0; }
    void SyncWithMirror(CSelection*, CStream*, CStream*, int) override {}

    long from = 0;
    long thru = 0;
};

// One Visit serves the tempo, meter and marker walks because their visitor interfaces share its
// signature. The list is not cleared between walks, so each walk to be checked needs its own
// recorder.
struct IndexRecorder : IForEachTempo, IForEachMeter, IForEachMarker
{
    int Visit(CSelection*, int index) override
    {
        indexes.push_back(index);
        return VisitNext;
    }
    std::vector<int> indexes;
};

struct MarkerRemover : IForEachMarker
{
    explicit MarkerRemover(CMarkerMap* m) : map(m) {}
    int Visit(CSelection*, int index) override
    {
        indexes.push_back(index);
        // After a removal the next marker slides into this same index. VisitRemoved tells the walk
        // so, and it must then come back to index instead of stepping past it. A failed removal
        // ends the walk.
        return map->RemoveAt(index) ? VisitRemoved : VisitStop;
    }
    CMarkerMap* map;
    std::vector<int> indexes;
};

// Advises or unadvises itself while the selection dies.
struct ReenteringSink : ISelectionAdviseSink
{
    void OnSelectionDestroyed(CSelection* sel) override
    {
        ++calls;
        adviseResult = sel->Advise(this);
        unadviseResult = sel->Unadvise(this);
    }
    int calls = 0;
    // Both results start at -1, which neither call is expected to return, so a 0 read later proves
    // that the call was made and refused.
    int adviseResult = -1;
    int unadviseResult = -1;
};

using SelectionBase = SelectionSong;

TEST_F(SelectionBase, AnEmptyMapHasNothingSelectedAndItsWalkSucceeds)
{
    CMarkerMap* markers = song->GetMarkerMap();
    markers->Clear();
    RangeSelection sel(song);
    sel.SetTickRange(0, 1000);
    EXPECT_EQ(0, sel.HasMarkers());
    IndexRecorder walk;
    // A walk with nothing to visit still reports 1; 0 is kept for a walk that was stopped.
    EXPECT_EQ(1, sel.ForEachMarker(&walk));
    EXPECT_TRUE(walk.indexes.empty());
}

TEST_F(SelectionBase, EveryItemAtFromIsVisitedAndThruIsInclusive)
{
    CMarkerMap* markers = song->GetMarkerMap();
    markers->Clear();
    // The indexes are 0 for tick 50, 1 to 3 for the three at 100, 4 for 200 and 5 for 201. The
    // walk has to back up from index 3 to 1 to catch all that sit at From.
    for (long t : {50L, 100L, 100L, 100L, 200L, 201L})
        ASSERT_TRUE(markers->Add(CMarker(t, 0, "m")));
    // The search lands on the last of the three at From.
    ASSERT_EQ(3, markers->IndexForTime(100));
    RangeSelection sel(song);
    sel.SetTickRange(100, 200);
    EXPECT_EQ(1, sel.HasMarkers());
    IndexRecorder walk;
    EXPECT_EQ(1, sel.ForEachMarker(&walk));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), walk.indexes);
    EXPECT_EQ(0, sel.IsMarkerSelected(0));
    EXPECT_EQ(1, sel.IsMarkerSelected(4));
    EXPECT_EQ(0, sel.IsMarkerSelected(5));

    MarkerRemover remover(markers);
    EXPECT_EQ(1, sel.ForEachMarker(&remover));
    // Four removals all happen at index 1, as each one pulls the next marker down. What stays is
    // 50 and 201, both outside 100..200.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), remover.indexes);
    EXPECT_EQ(2, markers->GetLength());
    EXPECT_EQ(0, sel.HasMarkers());
}

TEST_F(SelectionBase, TempoAndMeterWalksFollowTheRange)
{
    CTempoMap* tempos = song->GetTempoMap();
    ASSERT_TRUE(tempos->Add(CTempo(480, 12000)));
    ASSERT_TRUE(tempos->Add(CTempo(481, 9000)));
    RangeSelection sel(song);
    sel.SetTickRange(1, 480);
    IndexRecorder walk;
    EXPECT_EQ(1, sel.ForEachTempo(&walk));
    // Index 0 belongs to the tempo the song already has, which lies before tick 1. The added ones
    // are 1 and 2, and 481 is one tick too late.
    EXPECT_EQ((std::vector<int>{1}), walk.indexes);
    EXPECT_EQ(1, sel.HasTempos());
    // The tempo set at 481 still governs these ticks, but a tempo counts as selected only if its
    // own position lies in the range.
    sel.SetTickRange(482, 900);
    EXPECT_EQ(0, sel.HasTempos());

    // The default meter sits at tick 0.
    sel.SetTickRange(0, 0);
    EXPECT_EQ(1, sel.HasMeters());
    EXPECT_EQ(1, sel.IsMeterSelected(0));
    sel.SetTickRange(1, 100);
    EXPECT_EQ(0, sel.HasMeters());
}

TEST_F(SelectionBase, ASampleRangeBecomesTheTicksOfItsEnds)
{
    RangeSelection sel(song);
    const long from = Sample(240) + 5, thru = Sample(960) + 3;
    sel.SetSampleRange(from, thru);
    EXPECT_EQ(Tick(from), sel.from);
    EXPECT_EQ(Tick(thru), sel.thru);
}

TEST_F(SelectionBase, SinksHearTheEndAndCannotReenter)
{
    // The sinks are declared outside the block so that they outlive the selection, which calls
    // them as it is destroyed.
    ReenteringSink sink, other;
    {
        RangeSelection sel(song);
        EXPECT_NE(0, sel.Advise(&sink));
        // Advising the same sink twice succeeds both times, yet it hears the end just once.
        EXPECT_NE(0, sel.Advise(&sink));
        EXPECT_NE(0, sel.Advise(&other));
        EXPECT_NE(0, sel.Unadvise(&other));
    }
    EXPECT_EQ(1, sink.calls);
    EXPECT_EQ(0, sink.adviseResult);
    EXPECT_EQ(0, sink.unadviseResult);
    EXPECT_EQ(0, other.calls);
}
} // namespace
