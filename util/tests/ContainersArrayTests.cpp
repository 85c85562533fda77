// CHugeGrowBuf and CPtrArray: growth and shrink steps, index ranges, search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include "util/containers/HugeGrowBuf.h"
#include "util/containers/PtrArray.h"

namespace {

// Makes a recognisable pointer value out of a small number. The tests only store and compare such
// pointers and never dereference them.
void* V(intptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<intptr_t> Contents(const CPtrArray& array)
{
    std::vector<intptr_t> out;
    for (int i = 0; i < array.GetCount(); ++i)
        out.push_back(reinterpret_cast<intptr_t>(array.GetAt(i)));
    return out;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed assertion
// therefore ends Fill but not the test that called it.
void Fill(CPtrArray& array, const std::vector<intptr_t>& values)
{
    for (intptr_t v : values)
        ASSERT_TRUE(array.InsertAt(-1, V(v)));
}

// Test access to the protected length change.
class TestHugeGrowBuf : public CHugeGrowBuf
{
public:
    using CHugeGrowBuf::CHugeGrowBuf;
    using CHugeGrowBuf::resize;
};

struct GrowthStep
{
    int delta;         // elements appended (> 0) or removed from the end (< 0)
    // Capacity in elements expected once the whole step is done, not after each single insert or
    // removal.
    int wantCapacity;
};

struct GrowthCase
{
    const char* name;
    int growStep;
    // Passed to the constructor as a reservation: it sets the first capacity, while the count
    // still starts at 0.
    int initialCount;
    int capacityAfterConstruction;
    std::vector<GrowthStep> steps;
};

// Capacity is the length rounded up to a multiple of the grow step. With step 4, lengths 5, 9 and
// 1 give 8, 12 and 4. A reservation of 100 at step 16 gives 112, but the first insert brings the
// capacity down to 16, because only the real length counts from then on.
const GrowthCase kGrowthCases[] = {
    {"step16_grows_at_17_shrinks_back", 16, 0, 0, {{16, 16}, {1, 32}, {-1, 16}, {-15, 16}, {-1, 0}}},
    {"reservation_given_up_on_first_insert", 16, 100, 112, {{1, 16}, {-1, 0}}},
    {"reservation_exact_multiple", 16, 32, 32, {{40, 48}, {-39, 16}}},
    {"step1_follows_length", 1, 0, 0, {{3, 3}, {-1, 2}, {-2, 0}}},
    {"step4_rounds_up", 4, 5, 8, {{5, 8}, {4, 12}, {-8, 4}}},
    {"step_below_1_is_1", 0, 0, 0, {{2, 2}, {-1, 1}}},
};

} // namespace

TEST(ContainersArray, CapacityFollowsLengthInGrowSteps)
{
    for (const GrowthCase& c : kGrowthCases) {
        SCOPED_TRACE(c.name);
        CPtrArray array(c.growStep, c.initialCount);
        EXPECT_EQ(c.capacityAfterConstruction, array.GetCapacity());
        EXPECT_EQ(0, array.GetCount());
        for (const GrowthStep& step : c.steps) {
            // Only one of the two loops runs for a given step: a negative delta skips this one, a
            // positive delta skips the next.
            for (int i = 0; i < step.delta; ++i)
                ASSERT_TRUE(array.InsertAt(-1, V(i + 1)));
            for (int i = 0; i < -step.delta; ++i)
                ASSERT_TRUE(array.RemoveAt(array.GetCount() - 1));
            EXPECT_EQ(step.wantCapacity, array.GetCapacity()) << "after delta " << step.delta;
        }
    }
}

TEST(ContainersArray, InsertAtIndexes)
{
    struct Case
    {
        int index;
        BOOL wantResult;
        std::vector<intptr_t> want;
    };
    // Index -1 appends, as does an index equal to the count (3). Both 4 and -2 are refused and
    // leave the contents as they were.
    const Case cases[] = {
        {-1, 1, {1, 2, 3, 9}},
        {3, 1, {1, 2, 3, 9}},
        {0, 1, {9, 1, 2, 3}},
        {1, 1, {1, 9, 2, 3}},
        {4, 0, {1, 2, 3}},
        {-2, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CPtrArray array;
        Fill(array, {1, 2, 3});
        EXPECT_EQ(c.wantResult, array.InsertAt(c.index, V(9)));
        EXPECT_EQ(c.want, Contents(array));
    }

    CPtrArray empty;
    EXPECT_TRUE(empty.InsertAt(-1, V(5)));
    EXPECT_EQ(std::vector<intptr_t>{5}, Contents(empty));
    // On an empty array index 1 is already past the end, so nothing is inserted.
    CPtrArray empty2;
    EXPECT_FALSE(empty2.InsertAt(1, V(5)));
    EXPECT_EQ(0, empty2.GetCount());
}

TEST(ContainersArray, RemoveAtRanges)
{
    struct Case
    {
        int index;
        int count;
        BOOL wantResult;
        std::vector<intptr_t> want;
    };
    // The index must name an existing element even when the count is 0: {2, 0} succeeds without a
    // change, while {4, 0} fails on four elements. A range that runs past the end, such as {2, 3},
    // is refused as a whole instead of being cut.
    const Case cases[] = {
        {0, 1, 1, {2, 3, 4}},
        {3, 1, 1, {1, 2, 3}},
        {1, 2, 1, {1, 4}},
        {0, 4, 1, {}},
        {2, 0, 1, {1, 2, 3, 4}},
        {4, 1, 0, {1, 2, 3, 4}},
        {4, 0, 0, {1, 2, 3, 4}},
        {-1, 1, 0, {1, 2, 3, 4}},
        {2, 3, 0, {1, 2, 3, 4}},
        {1, -1, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        CPtrArray array;
        Fill(array, {1, 2, 3, 4});
        EXPECT_EQ(c.wantResult, array.RemoveAt(c.index, c.count));
        EXPECT_EQ(c.want, Contents(array));
    }
}

TEST(ContainersArray, RemovingTheOnlyElementFreesTheBlock)
{
    CPtrArray array;
    ASSERT_TRUE(array.InsertAt(-1, V(7)));
    ASSERT_TRUE(array.RemoveAt(0));
    EXPECT_EQ(0, array.GetCapacity());
    EXPECT_TRUE(array.IsEmpty());

    // A reservation without any elements must be released by RemoveAll as well.
    CPtrArray reserved(16, 100);
    reserved.RemoveAll();
    EXPECT_EQ(0, reserved.GetCapacity());
}

TEST(ContainersArray, FindWalksOccurrencesAndRemoveTakesTheFirst)
{
    CPtrArray array;
    Fill(array, {5, 7, 5, 9, 5});

    std::vector<int> found;
    int index = 0;
    // Find starts at *index and stores the position of the match there. The increment steps past
    // that match, without which the same element would be found forever. The hits are 0, 2 and 4;
    // the search from 5 then fails.
    while (array.Find(V(5), &index))
        found.push_back(index++);
    EXPECT_EQ((std::vector<int>{0, 2, 4}), found);
    EXPECT_EQ(5, index);

    index = 0;
    EXPECT_FALSE(array.Find(V(8), &index));
    // A failed search leaves the index at the element count.
    EXPECT_EQ(5, index);
    // A negative start finds nothing, although the value 5 is in the array, and it too sets the
    // index to the count.
    index = -3;
    EXPECT_FALSE(array.Find(V(5), &index));
    EXPECT_EQ(5, index);
    EXPECT_TRUE(array.Find(V(9), nullptr));

    EXPECT_TRUE(array.Remove(V(5)));
    EXPECT_EQ((std::vector<intptr_t>{7, 5, 9, 5}), Contents(array));
    EXPECT_FALSE(array.Remove(V(8)));
    EXPECT_EQ(4, array.GetCount());
}

TEST(ContainersArray, AccessOutsideTheArrayNeverTouchesIt)
{
    CPtrArray array;
    Fill(array, {1, 2});
    EXPECT_EQ(nullptr, array.GetAt(-1));
    EXPECT_EQ(nullptr, array.GetAt(2));

    CPtrArray other;
    // An index outside the array yields a reference to a spare slot shared by all arrays, so index
    // 2 here and index -1 of the other array have the same address. Writing through it must not
    // change the array's elements.
    void*& spare = array.ElementAt(2);
    EXPECT_EQ(&spare, &other.ElementAt(-1)) << "one spare slot for the process";
    spare = V(99);
    EXPECT_EQ((std::vector<intptr_t>{1, 2}), Contents(array));

    array[1] = V(42);
    const CPtrArray& readOnly = array;
    EXPECT_EQ(V(42), readOnly[1]);
}

TEST(ContainersArray, FreshCapacityReadsZeroReusedCapacityKeepsItsBytes)
{
    // Four-byte elements, a grow step of 16 and no reservation, so the first insert gives room for
    // 16 elements.
    TestHugeGrowBuf buf(4, 16, 0);
    ASSERT_TRUE(buf.InsertAt(0, 3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, *reinterpret_cast<int*>(buf.PtrTo(i)));
    *reinterpret_cast<int*>(buf.PtrTo(2)) = 1234;

    // The capacity stays at 16, so the insert that follows reuses the same bytes and the old 1234
    // shows up again. Code that needs a clean element after an insert has to clear it itself.
    ASSERT_TRUE(buf.RemoveAt(2, 1));
    ASSERT_TRUE(buf.InsertAt(2, 1));
    EXPECT_EQ(1234, *reinterpret_cast<int*>(buf.PtrTo(2)));

    // Growing past the old capacity zero-fills only the new part.
    ASSERT_TRUE(buf.InsertAt(3, 20));
    // 3 + 20 = 23 elements round up to 32.
    EXPECT_EQ(32, buf.GetCapacity());
    EXPECT_EQ(1234, *reinterpret_cast<int*>(buf.PtrTo(2)));
    // Element 22 lies beyond the old capacity of 16, in the part that was zero-filled.
    EXPECT_EQ(0, *reinterpret_cast<int*>(buf.PtrTo(22)));
}

TEST(ContainersArray, HugeGrowBufRangesAndSizes)
{
    TestHugeGrowBuf buf(8, 4, 0);
    EXPECT_FALSE(buf.InsertAt(1, 1));
    EXPECT_FALSE(buf.InsertAt(0, -1));
    // Inserting nothing at the end of an empty buffer succeeds and allocates no block.
    EXPECT_TRUE(buf.InsertAt(0, 0));
    EXPECT_EQ(0, buf.GetCapacity());
    ASSERT_TRUE(buf.InsertAt(0, 5));
    EXPECT_EQ(5, buf.GetLength());
    EXPECT_EQ(40ul, buf.GetSize());
    EXPECT_EQ(24ul, buf.SizeOf(3));
    // The address one past the last element is available as an end pointer: 5 elements of 8 bytes
    // are 40 bytes.
    EXPECT_EQ(buf.PtrTo(0) + 40, buf.PtrTo(5));
    // Index 5 is the end, not an element, so even an empty removal fails there, while index 4 is
    // accepted.
    EXPECT_FALSE(buf.RemoveAt(5, 0));
    EXPECT_TRUE(buf.RemoveAt(4, 0));
    EXPECT_TRUE(buf.resize(0));
    EXPECT_EQ(nullptr, buf.PtrTo(0));
    EXPECT_EQ(0, buf.GetCapacity());
}

TEST(ContainersArray, ImpossibleGrowthFailsAndKeepsTheArray)
{
    TestHugeGrowBuf buf(1 << 20, 1, 0);
    ASSERT_TRUE(buf.InsertAt(0, 2));
    std::fill(buf.PtrTo(0), buf.PtrTo(2), 0x5A);
    // Elements are 1 MiB each, so 2 + 4096 of them need slightly more than 4 GiB.
    EXPECT_FALSE(buf.InsertAt(1, 4096)) << "4 GB cannot be had";
    EXPECT_EQ(2, buf.GetLength());
    EXPECT_EQ(2, buf.GetCapacity());
    // The first byte of the second element shows that the failed insert at 1 has not shifted
    // anything.
    EXPECT_EQ(0x5A, buf.PtrTo(1)[0]);
    // Adding the largest int to a length of 2 exceeds the range of int, so the new length cannot
    // even be expressed.
    EXPECT_FALSE(buf.InsertAt(0, 0x7FFFFFFF));
}
