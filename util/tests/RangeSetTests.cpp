// CRangeSet: searches, Include, Exclude and Slide on tables of cases, and a
// model check against a plain array of flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <utility>
#include <vector>
#include "util/containers/RangeSet.h"

namespace {

// Pairs of from and to, with to exclusive, as in the set itself: {3, 7} holds the values 3 to 6.
typedef std::vector<std::pair<long, long>> Ranges;

// Walks the set by index and keeps the order it finds, so one vector comparison checks the number
// of ranges, their order and both bounds of each.
Ranges Contents(const CRangeSet& set)
{
    Ranges out;
    for (int i = 0; i < set.GetCount(); ++i)
        out.emplace_back(set.GetAt(i)->from, set.GetAt(i)->to);
    return out;
}

// Expects ranges in the form the set keeps: ascending, non-empty and with a gap between
// neighbours. The last assertion stops anything else, as {0, 5} and {5, 10} would come back as the
// single range {0, 10}.
void Build(CRangeSet& set, const Ranges& ranges)
{
    for (const auto& r : ranges)
        ASSERT_TRUE(set.Include(r.first, r.second));
    ASSERT_EQ(ranges, Contents(set));
}

enum Op { kInclude, kExclude, kSlide };

struct OpCase
{
    const char* name;
    Ranges start;
    Op op;
    // The start of the range for Include and Exclude, the position where values begin to move for
    // Slide.
    long a;
    // The exclusive end of the range for Include and Exclude, the signed distance for Slide.
    long b;
    BOOL wantResult;
    Ranges want;
};

// Ends are exclusive, so including 10 to 20 next to {0, 10} gives {0, 20}, while excluding 10 to
// 20 leaves {0, 10} and {20, 30} alone. An empty range succeeds for Include but returns 0 from
// Exclude. Slide(5, 3) on {0, 10} keeps 0 to 4 and moves the rest up, giving {0, 5} and {8, 13}.
// Slide(8, -6) on {0, 10} and {12, 20} drops 8 to 13, which leaves {0, 8} and {14, 20}; the second
// moves down to {8, 14}, touches the first and joins it as {0, 14}.
const OpCase kOpCases[] = {
    // Include
    {"include_into_empty", {}, kInclude, 3, 7, 1, {{3, 7}}},
    {"include_touching_joins", {{0, 10}}, kInclude, 10, 20, 1, {{0, 20}}},
    {"include_touching_from_below", {{10, 20}}, kInclude, 0, 10, 1, {{0, 20}}},
    {"include_empty_range", {{0, 10}}, kInclude, 5, 5, 1, {{0, 10}}},
    {"include_reversed_range", {{0, 10}}, kInclude, 5, 4, 0, {{0, 10}}},
    {"include_bridges_two", {{0, 10}, {20, 30}}, kInclude, 5, 25, 1, {{0, 30}}},
    {"include_swallows_several", {{2, 3}, {5, 6}, {8, 9}}, kInclude, 0, 20, 1, {{0, 20}}},
    {"include_in_a_gap", {{0, 10}, {20, 30}}, kInclude, 12, 15, 1, {{0, 10}, {12, 15}, {20, 30}}},
    {"include_before_all", {{10, 20}}, kInclude, 0, 5, 1, {{0, 5}, {10, 20}}},
    {"include_after_all", {{10, 20}}, kInclude, 25, 30, 1, {{10, 20}, {25, 30}}},
    {"include_inside_one", {{0, 10}}, kInclude, 2, 8, 1, {{0, 10}}},
    {"include_extends_last_of_many", {{0, 2}, {4, 6}, {8, 10}}, kInclude, 9, 12, 1, {{0, 2}, {4, 6}, {8, 12}}},
    {"include_negative_values", {{-10, -5}}, kInclude, -5, 0, 1, {{-10, 0}}},
    // Exclude
    {"exclude_splits", {{0, 10}}, kExclude, 3, 6, 1, {{0, 3}, {6, 10}}},
    {"exclude_everything", {{0, 10}}, kExclude, 0, 10, 1, {}},
    {"exclude_empty_range", {{0, 10}}, kExclude, 4, 4, 0, {{0, 10}}},
    {"exclude_from_empty_set", {}, kExclude, 4, 8, 1, {}},
    {"exclude_cuts_the_end", {{0, 10}}, kExclude, 5, 15, 1, {{0, 5}}},
    {"exclude_cuts_the_start", {{0, 10}}, kExclude, -5, 5, 1, {{5, 10}}},
    {"exclude_touching_changes_nothing", {{0, 10}, {20, 30}}, kExclude, 10, 20, 1, {{0, 10}, {20, 30}}},
    {"exclude_across_three", {{0, 10}, {20, 30}, {40, 50}}, kExclude, 5, 45, 1, {{0, 5}, {45, 50}}},
    {"exclude_whole_inner_ranges", {{0, 10}, {20, 30}, {40, 50}}, kExclude, 15, 35, 1, {{0, 10}, {40, 50}}},
    {"exclude_ending_at_a_range_end", {{0, 10}, {20, 30}}, kExclude, 5, 30, 1, {{0, 5}}},
    {"exclude_in_a_gap", {{0, 10}, {20, 30}}, kExclude, 12, 18, 1, {{0, 10}, {20, 30}}},
    // Slide with delta >= 0: a gap opens
    {"slide_opens_gap_inside", {{0, 10}}, kSlide, 5, 3, 1, {{0, 5}, {8, 13}}},
    {"slide_at_the_end_changes_nothing", {{0, 10}}, kSlide, 10, 3, 1, {{0, 10}}},
    {"slide_at_the_start_moves_whole", {{0, 10}}, kSlide, 0, 3, 1, {{3, 13}}},
    {"slide_zero_changes_nothing", {{0, 10}}, kSlide, 5, 0, 1, {{0, 10}}},
    {"slide_moves_later_ranges_only", {{0, 4}, {6, 8}, {10, 12}}, kSlide, 5, 10, 1, {{0, 4}, {16, 18}, {20, 22}}},
    {"slide_empty_set", {}, kSlide, 5, 3, 1, {}},
    // Slide with delta < 0: a span closes
    {"slide_joins_two_ranges", {{0, 10}, {12, 20}}, kSlide, 8, -6, 1, {{0, 14}}},
    {"slide_cuts_a_tail", {{0, 10}}, kSlide, 5, -5, 1, {{0, 5}}},
    {"slide_drops_a_range_inside", {{0, 5}, {6, 8}, {10, 20}}, kSlide, 5, -4, 1, {{0, 5}, {6, 16}}},
    {"slide_span_inside_one_range", {{0, 10}, {20, 30}}, kSlide, 2, -3, 1, {{0, 7}, {17, 27}}},
    {"slide_empties_a_whole_range", {{0, 4}, {5, 7}, {8, 10}}, kSlide, 5, -2, 1, {{0, 4}, {6, 8}}},
    {"slide_gap_closes_into_a_join", {{0, 5}, {8, 10}}, kSlide, 5, -3, 1, {{0, 7}}},
    {"slide_span_before_all", {{10, 20}}, kSlide, 0, -5, 1, {{5, 15}}},
    {"slide_span_after_all", {{10, 20}}, kSlide, 20, -5, 1, {{10, 20}}},
    {"slide_span_over_a_start", {{10, 20}}, kSlide, 5, -10, 1, {{5, 10}}},
    {"slide_span_from_a_range_start_drops_it", {{1, 2}, {3, 8}}, kSlide, 1, -4, 1, {{1, 4}}},
    {"slide_span_from_a_start_to_the_next_start", {{0, 1}, {2, 3}, {5, 9}}, kSlide, 2, -3, 1, {{0, 1}, {2, 6}}},
};

} // namespace

TEST(RangeSet, OperationTable)
{
    for (const OpCase& c : kOpCases) {
        SCOPED_TRACE(c.name);
        // A new set for each row keeps a failing row from spoiling the rows after it.
        CRangeSet set;
        Build(set, c.start);
        BOOL result = 0;
        switch (c.op) {
        case kInclude: result = set.Include(c.a, c.b); break;
        case kExclude: result = set.Exclude(c.a, c.b); break;
        case kSlide: result = set.Slide(c.a, c.b); break;
        }
        // Checked apart from the contents, because a refused call must also leave the set as it
        // was: including 5 to 4 returns 0 and {0, 10} stays.
        EXPECT_EQ(c.wantResult, result);
        EXPECT_EQ(c.want, Contents(set));
    }
}

TEST(RangeSet, Searches)
{
    struct Case
    {
        long x;
        // Index of the first range whose end is at or above x. An x of 10 still gives range 0,
        // since the end itself counts; 31 lies above both ends and gives the count, 2.
        int upToGE;
        // Index of the last range that starts at or below x, or -1 when x lies before all of them.
        // It may name a range that ended earlier: 11 gives range 0.
        int fromLE;
        // Index of the range that holds x, or -1. The end is exclusive, so 9 is in range 0 and 10
        // is in none.
        int containing;
    };
    // Ranges {0, 10} and {20, 30}.
    const Case cases[] = {
        {-5, 0, -1, -1}, {0, 0, 0, 0},  {9, 0, 0, 0},  {10, 0, 0, -1}, {11, 1, 0, -1},
        {20, 1, 1, 1},   {29, 1, 1, 1}, {30, 1, 1, -1}, {31, 2, 1, -1},
    };
    CRangeSet set;
    Build(set, {{0, 10}, {20, 30}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.upToGE, set.IndexWithUpToGE(c.x));
        EXPECT_EQ(c.fromLE, set.IndexWithFromLE(c.x));
        EXPECT_EQ(c.containing, set.IndexContaining(c.x));
        EXPECT_EQ(c.containing >= 0, set.Contains(c.x) != 0);
    }

    CRangeSet empty;
    // An empty set answers -1 here, not its count of 0, unlike the search above for a value beyond
    // the last range.
    EXPECT_EQ(-1, empty.IndexWithUpToGE(0));
    EXPECT_EQ(-1, empty.IndexWithFromLE(0));
    EXPECT_FALSE(empty.Contains(0));
    EXPECT_EQ(nullptr, empty.GetAt(0));
}

TEST(RangeSet, SlidePastTheLimitsOfLongFails)
{
    CRangeSet set;
    Build(set, {{0, 10}, {LONG_MAX - 5, LONG_MAX}});
    // Moving the second range up by 10 would carry its end past LONG_MAX. The call must fail
    // before it changes anything: the first range may not be left split at 5 either.
    EXPECT_FALSE(set.Slide(5, 10));
    EXPECT_EQ((Ranges{{0, 10}, {LONG_MAX - 5, LONG_MAX}}), Contents(set));
    // LONG_MIN has no positive counterpart in a long, so the length of the span to close cannot be
    // formed by negating it.
    EXPECT_FALSE(set.Slide(100, LONG_MIN));
    // The span to close would end at LONG_MAX - 2 + 10, which is beyond the type.
    EXPECT_FALSE(set.Slide(LONG_MAX - 2, -10));
    EXPECT_EQ((Ranges{{0, 10}, {LONG_MAX - 5, LONG_MAX}}), Contents(set));
}

TEST(RangeSet, BlockFollowsTheCount)
{
    CRangeSet set;
    // The ranges {0, 5}, {10, 15} up to {40, 45} have gaps between them, so none join and the
    // count reaches five.
    for (long i = 0; i < 5; ++i)
        ASSERT_TRUE(set.Include(i * 10, i * 10 + 5));
    // The capacity runs ahead of the count: five ranges sit in a block with room for eight.
    EXPECT_EQ(8, set.GetCapacity());
    ASSERT_TRUE(set.Exclude(0, 100));
    // Once the last range is gone the block has to be given up too, not kept for reuse.
    EXPECT_EQ(0, set.GetCapacity());
}

TEST(RangeSet, CopiedWholeThroughItsBuffer)
{
    CRangeSet set;
    Build(set, {{1, 2}, {4, 8}});
    CRangeSet copy;
    ASSERT_TRUE(copy.Copy(set));
    EXPECT_EQ(Contents(set), Contents(copy));
}

// Every operation must leave exactly the maximal runs of the values it holds:
// ordered, disjoint, non-empty and never touching.
TEST(RangeSet, AgreesWithAFlagModel)
{
    // The model has one flag for each value from 0 to 79, and the set is held to the same span
    // after each step.
    const long kUniverse = 80;
    // The fixed seed repeats the same sequence on each run, so a step number from a failure can be
    // reached again.
    std::mt19937 random(2024);
    CRangeSet set;
    std::vector<bool> model(kUniverse, false);

    for (int step = 0; step < 3000; ++step) {
        long a = static_cast<long>(random() % kUniverse);
        long b = static_cast<long>(random() % kUniverse);
        if (a > b)
            std::swap(a, b);
        switch (random() % 4) {
        case 0:
            ASSERT_TRUE(set.Include(a, b));
            for (long x = a; x < b; ++x)
                model[x] = true;
            break;
        case 1:
            // Exclude returns 0 for an empty range, which the assertion below would take for a
            // failure. The break leaves the switch, and the comparison after it still runs.
            if (a == b)
                break;
            ASSERT_TRUE(set.Exclude(a, b));
            for (long x = a; x < b; ++x)
                model[x] = false;
            break;
        case 2: {
            const long n = static_cast<long>(random() % 6);
            ASSERT_TRUE(set.Slide(a, n));
            // Opens n clear flags at a and moves the later ones up, as Slide does with the values.
            model.insert(model.begin() + a, n, false);
            model.resize(kUniverse);
            // The set has no upper bound of its own. Values pushed out of the model have to be cut
            // here; with a at most 79 and n at most 5 they reach 84, within the ten excluded.
            set.Exclude(kUniverse, kUniverse + 10);
            break;
        }
        default: {
            // Limited so that the erase below stays inside the model: with a at 78, n is at most
            // 2.
            const long n = std::min<long>(static_cast<long>(random() % 6), kUniverse - a);
            ASSERT_TRUE(set.Slide(a, -n));
            model.erase(model.begin() + a, model.begin() + a + n);
            model.resize(kUniverse, false);
            break;
        }
        }

        Ranges want;
        for (long x = 0; x < kUniverse; ++x) {
            if (!model[x])
                continue;
            // Extends the last run when it ends exactly at x, otherwise starts a new one. Flags 3,
            // 4 and 6 give {3, 5} and {6, 7}, the maximal runs the set must hold.
            if (!want.empty() && want.back().second == x)
                want.back().second = x + 1;
            else
                want.emplace_back(x, x + 1);
        }
        ASSERT_EQ(want, Contents(set)) << "step " << step;
    }
}
