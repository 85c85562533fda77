// CGrowBuf (length and capacity rules, Insert, Copy, Delete, the virtual
// slots) and CBits128.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "util/containers/Bits128.h"
#include "util/containers/GrowBuf.h"

namespace {

int At(const CGrowBuf& buf, int index) { return *static_cast<const int*>(buf.GetElement(index)); }

// Returns void so that ASSERT_TRUE can be used. The length is set first because GetElement only
// gives addresses within it.
void SetInts(CGrowBuf& buf, const std::vector<int>& values)
{
    ASSERT_TRUE(buf.SetLength(static_cast<int>(values.size())));
    for (size_t i = 0; i < values.size(); ++i)
        *static_cast<int*>(buf.GetElement(static_cast<int>(i))) = values[i];
}

std::vector<int> Ints(const CGrowBuf& buf)
{
    std::vector<int> out;
    for (int i = 0; i < buf.GetLength(); ++i)
        out.push_back(At(buf, i));
    return out;
}

// Records every length change that goes through the virtual slot.
class CountingBuf : public CGrowBuf
{
public:
    CountingBuf() : CGrowBuf(sizeof(int), 4, 0) {}
    BOOL SetLength(int length) override
    {
        // The length is recorded before the base class acts on it, so a refused request would be
        // listed too.
        lengths.push_back(length);
        return CGrowBuf::SetLength(length);
    }
    std::vector<int> lengths;
};

} // namespace

TEST(ContainersGrowBuf, CapacityRules)
{
    struct Case
    {
        const char* name;
        int growStep;
        int shrink;
        std::vector<int> lengths;
        std::vector<int> wantCapacities;
    };
    // Lengths round up to whole grow steps: with step 8, 9 needs 16 and 17 needs 24. Without the
    // shrink flag the capacity stays at its highest value, 24, even at length 0. With the flag it
    // follows the length down, and length 0 gives 0.
    const Case cases[] = {
        {"grows_in_steps", 8, 0, {1, 8, 9, 17}, {8, 8, 16, 24}},
        {"never_shrinks_without_flag", 8, 0, {20, 3, 0, 5}, {24, 24, 24, 24}},
        {"shrinks_with_flag", 8, 1, {20, 3, 0, 5}, {24, 8, 0, 8}},
        {"same_length_changes_nothing", 4, 1, {5, 5}, {8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGrowBuf buf(4, c.growStep, c.shrink);
        EXPECT_EQ(0, buf.GetCapacity()) << "the constructor allocates nothing";
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            ASSERT_TRUE(buf.SetLength(c.lengths[i]));
            EXPECT_EQ(c.lengths[i], buf.GetLength());
            EXPECT_EQ(c.wantCapacities[i], buf.GetCapacity()) << "length " << c.lengths[i];
        }
    }
}

TEST(ContainersGrowBuf, FlushKeepsTheBlockAndRegrowthReadsZero)
{
    CGrowBuf buf(4, 16, 0);
    ASSERT_TRUE(buf.SetLength(100));
    // Each element gets a non-zero value, so any one that is not cleared later would show up in
    // the comparison with zeros.
    for (int i = 0; i < 100; ++i)
        *static_cast<int*>(buf.GetElement(i)) = i + 1;
    const void* block = buf.GetData();
    ASSERT_TRUE(buf.Flush());
    EXPECT_EQ(112, buf.GetCapacity());
    EXPECT_EQ(0, buf.GetLength());
    ASSERT_TRUE(buf.SetLength(50));
    // The same address proves that the block was reused; the zeros must therefore come from
    // clearing during regrowth, not from a fresh allocation.
    EXPECT_EQ(block, buf.GetData());
    EXPECT_EQ(std::vector<int>(50, 0), Ints(buf));

    // A negative length is refused and the current one stays.
    EXPECT_FALSE(buf.SetLength(-1));
    EXPECT_EQ(50, buf.GetLength());
}

TEST(ContainersGrowBuf, InsertOpensZeroedElements)
{
    struct Case
    {
        int index;
        int count;
        BOOL wantResult;
        std::vector<int> want;
    };
    // Index 3, the length, appends; index 4 is refused. The new elements must read 0 while the
    // ones behind them move up: one element opened at 1 turns 1, 2, 3 into 1, 0, 2, 3.
    const Case cases[] = {
        {0, 2, 1, {0, 0, 1, 2, 3}},
        {1, 1, 1, {1, 0, 2, 3}},
        {3, 2, 1, {1, 2, 3, 0, 0}},
        {2, 0, 1, {1, 2, 3}},
        {4, 1, 0, {1, 2, 3}},
        {-1, 1, 0, {1, 2, 3}},
        {1, -1, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        CGrowBuf buf(4, 2, 0);
        SetInts(buf, {1, 2, 3});
        EXPECT_EQ(c.wantResult, buf.Insert(c.index, c.count));
        EXPECT_EQ(c.want, Ints(buf));
    }
}

TEST(ContainersGrowBuf, CopyRanges)
{
    struct Case
    {
        const char* name;
        bool fromSelf;
        int dstIndex;
        int from;
        int to;
        BOOL wantResult;
        std::vector<int> want;
    };
    // The target holds 1..5; another buffer holds 10..15.
    const Case cases[] = {
        {"empty_range_changes_nothing", false, 0, 2, 2, 1, {1, 2, 3, 4, 5}},
        {"over_the_start", false, 0, 0, 2, 1, {10, 11, 3, 4, 5}},
        {"runs_past_the_end", false, 4, 1, 4, 1, {1, 2, 3, 4, 11, 12, 13}},
        {"past_the_end_leaves_a_zero_gap", false, 6, 0, 1, 1, {1, 2, 3, 4, 5, 0, 10}},
        {"self_overlap_upwards", true, 1, 0, 4, 1, {1, 1, 2, 3, 4}},
        {"self_overlap_downwards", true, 0, 1, 5, 1, {2, 3, 4, 5, 5}},
        {"self_past_the_end", true, 3, 0, 5, 1, {1, 2, 3, 1, 2, 3, 4, 5}},
        {"source_range_outside", false, 0, 4, 7, 0, {1, 2, 3, 4, 5}},
        {"reversed_range", false, 0, 3, 1, 0, {1, 2, 3, 4, 5}},
        {"negative_destination", false, -1, 0, 1, 0, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGrowBuf buf(4, 4, 0);
        SetInts(buf, {1, 2, 3, 4, 5});
        CGrowBuf other(4, 4, 0);
        SetInts(other, {10, 11, 12, 13, 14, 15});
        // With fromSelf the source and the target are the same object, which exercises overlapping
        // ranges.
        EXPECT_EQ(c.wantResult, buf.Copy(c.dstIndex, c.fromSelf ? &buf : &other, c.from, c.to));
        EXPECT_EQ(c.want, Ints(buf));
    }

    CGrowBuf wide(8, 4, 0);
    ASSERT_TRUE(wide.SetLength(2));
    CGrowBuf narrow(4, 4, 0);
    // Range copies need equal element sizes; a mismatch is refused before the target's length
    // changes.
    EXPECT_FALSE(narrow.Copy(0, &wide, 0, 2)) << "elements of another size";
    EXPECT_EQ(0, narrow.GetLength());
}

TEST(ContainersGrowBuf, DeleteRanges)
{
    struct Case
    {
        int index;
        int count;
        BOOL wantResult;
        std::vector<int> want;
    };
    // Count 0 succeeds without a change. A range reaching past the end, such as two elements from
    // index 4 of five, is refused as a whole and not shortened.
    const Case cases[] = {
        {3, 2, 1, {1, 2, 3}},  // reaches the end: only shortens
        {0, 2, 1, {3, 4, 5}},
        {1, 3, 1, {1, 5}},
        {2, 0, 1, {1, 2, 3, 4, 5}},
        {0, 5, 1, {}},
        {4, 2, 0, {1, 2, 3, 4, 5}},
        {-1, 1, 0, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        // The shrink flag is on, so deleting all five elements also takes the path that gives
        // memory back.
        CGrowBuf buf(4, 4, 1);
        SetInts(buf, {1, 2, 3, 4, 5});
        EXPECT_EQ(c.wantResult, buf.Delete(c.index, c.count));
        EXPECT_EQ(c.want, Ints(buf));
    }
}

// Copying a whole buffer replaces the contents, the element size and the shrink flag, but keeps
// the target's grow step. The range form of Copy takes none of these over.
TEST(ContainersGrowBuf, CopyOfAWholeBuffer)
{
    CGrowBuf src(4, 4, 1);
    SetInts(src, {7, 8, 9});
    CGrowBuf dst(4, 16, 0);
    SetInts(dst, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(dst.Copy(src));
    EXPECT_EQ((std::vector<int>{7, 8, 9}), Ints(dst));
    // Three elements at the target's step of 16 need 16; the source's step of 4 would have given
    // 4.
    EXPECT_EQ(16, dst.GetCapacity()) << "the grow step stays the target's own";
    ASSERT_TRUE(dst.SetLength(0));
    EXPECT_EQ(0, dst.GetCapacity()) << "the shrink flag came from the source";

    // Copying a buffer onto itself must not destroy the contents before they are read.
    EXPECT_TRUE(src.Copy(src));
    EXPECT_EQ((std::vector<int>{7, 8, 9}), Ints(src));

    // Another element size: the copy takes it over.
    CGrowBuf bytes(1, 4, 0);
    ASSERT_TRUE(bytes.SetLength(3));
    std::memcpy(bytes.GetData(), "abc", 3);
    CGrowBuf target(4, 4, 0);
    SetInts(target, {1, 2, 3, 4, 5, 6, 7});
    // Before the copy the target holds seven ints, afterwards three bytes. Length and capacity are
    // counted in elements, so they have to be worked out anew with the new element size.
    ASSERT_TRUE(target.Copy(bytes));
    EXPECT_EQ(1, target.GetElementSize());
    EXPECT_EQ(3, target.GetLength());
    EXPECT_EQ(0, std::memcmp(target.GetData(), "abc", 3));
    // Forty one-byte elements need more room than the eight four-byte ones the target had before,
    // so a capacity left over from the old element size would be noticed here.
    ASSERT_TRUE(target.SetLength(40));
    EXPECT_EQ(0, static_cast<const char*>(target.GetData())[39]);
}

TEST(ContainersGrowBuf, LengthChangesGoThroughTheVirtualSlot)
{
    CountingBuf buf;
    ASSERT_TRUE(buf.Insert(0, 3));
    ASSERT_TRUE(buf.Copy(2, &buf, 0, 3));
    ASSERT_TRUE(buf.Delete(0, 1));
    ASSERT_TRUE(buf.Flush());
    // One entry per call: 3 after the insert, 5 because three elements copied to index 2 end
    // there, 4 after the deletion and 0 from Flush. A subclass can rely on seeing each of these
    // changes through its SetLength.
    EXPECT_EQ((std::vector<int>{3, 5, 4, 0}), buf.lengths);
}

TEST(ContainersGrowBuf, ElementAddressesInsideAndAtTheEnd)
{
    CGrowBuf buf(4, 4, 0);
    ASSERT_TRUE(buf.SetLength(3));
    EXPECT_EQ(buf.GetData(), buf.GetElement(0));
    // The address just behind the last element is allowed as an end pointer: 3 elements of 4 bytes
    // are 12 bytes.
    EXPECT_EQ(static_cast<char*>(buf.GetData()) + 12, buf.GetElement(3));
    // The limit is one past the length; anything further gives null.
    EXPECT_EQ(nullptr, buf.GetElement(4));
    EXPECT_EQ(nullptr, buf.GetElement(-1));
}

TEST(ContainersGrowBuf, DeletingThroughTheBaseFreesTheBuffer)
{
    CGrowBuf* buf = new CountingBuf;
    ASSERT_NE(nullptr, buf);
    ASSERT_TRUE(buf->SetLength(10));
    // The static type is the base class, so the virtual destructor is needed to destroy the
    // derived object's vector as well as the buffer.
    delete buf;
}

TEST(ContainersBits128, FlagLayout)
{
    struct Case
    {
        unsigned char flag;
        int byte;
        unsigned char mask;
    };
    // A flag lives in byte flag / 8 at bit flag % 8, counted from the lowest bit. Flag 69 is byte
    // 8, bit 5, hence mask 0x20.
    const Case cases[] = {{0, 0, 0x01}, {7, 0, 0x80}, {8, 1, 0x01}, {69, 8, 0x20}, {127, 15, 0x80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flag));
        CBits128 bits;
        bits.Set(c.flag);
        EXPECT_TRUE(bits.Get(c.flag));
        // Checking all 16 bytes also shows that no neighbouring flag was set.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(i == c.byte ? c.mask : 0, bits.GetBits()[i]) << "byte " << i;
        bits.Clear(c.flag);
        EXPECT_FALSE(bits.Get(c.flag));
    }
}

TEST(ContainersBits128, FlagsAbove127DoNotExist)
{
    CBits128 bits;
    bits.Set(128);
    bits.Set(255);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, bits.GetBits()[i]);
    bits.SetAll();
    // Even with every bit set, a flag beyond the 128 reads as unset instead of reaching past the
    // 16 bytes.
    EXPECT_FALSE(bits.Get(128));
    EXPECT_TRUE(bits.Get(127));
    bits.Clear(200);
    // Clearing 200 must neither write outside the array nor wrap around onto an existing flag; the
    // last byte is still full.
    EXPECT_EQ(0xFF, bits.GetBits()[15]);

    CBits128 copy;
    copy = bits;
    EXPECT_EQ(0, std::memcmp(copy.GetBits(), bits.GetBits(), 16));
    // Clearing the copy leaves the original alone, so the two objects do not share their bits.
    copy.ClearAll();
    EXPECT_FALSE(copy.Get(0));
    EXPECT_TRUE(bits.Get(0));
}
