// CPtrList: index results, cursor walking, removal, search, the spare slot and
// the process-wide node pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>
#include "util/containers/PtrArray.h"
#include "util/containers/PtrList.h"

namespace {

// Drives CPtrList through its public calls, using small integers cast to pointers as values that
// are compared but never dereferenced. Lists are filled by appending and read back by index into a
// vector, which is compared with the expected content. The node pool, the spare slot and the
// head-walk counter are shared by the whole process, so tests compare differences in the counters
// or drain the pool first, and do not expect fixed totals. A last test runs random operations on a
// list and a vector side by side.
void* V(intptr_t n) { return reinterpret_cast<void*>(n); }

// Reads through GetAt and so moves the list's cursor; check the cursor before calling this.
std::vector<intptr_t> Contents(const CPtrList& list)
{
    std::vector<intptr_t> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(reinterpret_cast<intptr_t>(list.GetAt(i)));
    return out;
}

// Index -1 appends. A failing ASSERT leaves only this helper; the calling test goes on.
void Fill(CPtrList& list, const std::vector<intptr_t>& values)
{
    for (intptr_t v : values)
        ASSERT_TRUE(list.InsertAt(-1, V(v)));
}

// Takes every free node out of the pool (into the list) so that the next
// insertion must allocate a block.
void DrainPool(CPtrList& holder)
{
    // Read once before the loop, because each insertion takes a node and lowers the count.
    const int free = CPtrList::Node::GetFreeCount();
    for (int i = 0; i < free; ++i)
        ASSERT_TRUE(holder.InsertAt(-1, V(i)));
    ASSERT_EQ(0, CPtrList::Node::GetFreeCount());
}

} // namespace

TEST(PtrList, InsertAtIndexes)
{
    struct Case
    {
        int index;
        BOOL wantResult;
        std::vector<intptr_t> want;
    };
    // With three values, -1 and 3 both append, while 4 and -2 lie outside and must leave the list
    // as it was.
    const Case cases[] = {
        {-1, 1, {1, 2, 3, 9}},
        {3, 1, {1, 2, 3, 9}},
        {0, 1, {9, 1, 2, 3}},
        {2, 1, {1, 2, 9, 3}},
        {4, 0, {1, 2, 3}},
        {-2, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CPtrList list;
        Fill(list, {1, 2, 3});
        EXPECT_EQ(c.wantResult, list.InsertAt(c.index, V(9)));
        EXPECT_EQ(c.want, Contents(list));
        EXPECT_EQ(static_cast<int>(c.want.size()), list.GetCount());
    }
    CPtrList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.InsertAt(0, V(4)));
    EXPECT_FALSE(list.IsEmpty());
}

TEST(PtrList, WalkingUpAndDownWalksFromTheHeadOnce)
{
    CPtrList list;
    std::vector<intptr_t> values;
    for (intptr_t i = 0; i < 50; ++i)
        values.push_back(i * 3);
    Fill(list, values);

    // The counter covers all lists of the process, so only its growth says something about this
    // one.
    const int walksBefore = CPtrList::GetHeadWalkCount();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(V(values[i]), list.GetAt(i));
    for (int i = 49; i >= 0; --i)
        EXPECT_EQ(V(values[i]), list.GetAt(i));
    // Each index is at most one step from the one before, also at the turn where 49 is read twice,
    // so the cursor can follow the links. At most the first access may start at the head.
    EXPECT_LE(CPtrList::GetHeadWalkCount() - walksBefore, 1);

    // A jump walks from the head again.
    list.GetAt(30);
    EXPECT_EQ(30, list.GetCursorIndex());
    EXPECT_EQ(V(values[10]), list.GetAt(10));
    EXPECT_EQ(10, list.GetCursorIndex());
}

TEST(PtrList, InsertKeepsTheCursorOnItsNode)
{
    CPtrList list;
    Fill(list, {10, 20, 30, 40});
    list.GetAt(2);
    ASSERT_TRUE(list.InsertAt(1, V(15)));
    // The insertion looks up index 1 and so puts the cursor on the node with 20. The new node in
    // front shifts that node to 2, and the cursor index must follow. The node with 30, where the
    // cursor was before, is now at 3.
    EXPECT_EQ(2, list.GetCursorIndex()) << "the node at 1 moved to 2";
    ASSERT_TRUE(list.InsertAt(-1, V(50)));
    // A cursor whose index and node had drifted apart would give a neighbouring value here.
    EXPECT_EQ(V(20), list.GetAt(2));
    EXPECT_EQ(V(30), list.GetAt(3));
    EXPECT_EQ((std::vector<intptr_t>{10, 15, 20, 30, 40, 50}), Contents(list));
}

TEST(PtrList, RemoveAtThenGetAtGivesTheFollowingValue)
{
    struct Case
    {
        int index;
        BOOL wantResult;
        intptr_t wantAtIndex;  // GetAt(index) after the removal; 0 for null
        std::vector<intptr_t> want;
    };
    // Removing index 2 from 1, 2, 3, 4 moves 4 into its place, so a loop that removes must not
    // advance its index afterwards. After the last value is removed nothing follows and GetAt
    // gives null.
    const Case cases[] = {
        {0, 1, 2, {2, 3, 4}},
        {2, 1, 4, {1, 2, 4}},
        {3, 1, 0, {1, 2, 3}},
        {4, 0, 0, {1, 2, 3, 4}},
        {-1, 0, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CPtrList list;
        Fill(list, {1, 2, 3, 4});
        EXPECT_EQ(c.wantResult, list.RemoveAt(c.index));
        EXPECT_EQ(V(c.wantAtIndex), list.GetAt(c.index));
        EXPECT_EQ(c.want, Contents(list));
        list.RemoveAll();
    }
}

TEST(PtrList, OutsideIndexesGiveNullOrTheSpareSlot)
{
    CPtrList list;
    Fill(list, {1, 2});
    EXPECT_EQ(nullptr, list.GetAt(-1));
    EXPECT_EQ(nullptr, list.GetAt(list.GetCount()));
    // A lookup outside the list leaves no cursor, which is reported as -1.
    EXPECT_EQ(-1, list.GetCursorIndex());

    // ElementAt must return a reference even for an index outside, so it hands out a slot that
    // belongs to no list.
    void*& spare = list.ElementAt(list.GetCount());
    CPtrList other;
    EXPECT_EQ(&spare, &other.ElementAt(0)) << "one slot for the whole process";
    CPtrArray array;
    EXPECT_EQ(&spare, &array.ElementAt(5));
    spare = V(77);
    // What one list's caller writes there shows up through the others, so the slot's content means
    // nothing. The list itself is unchanged, as the next check shows.
    EXPECT_EQ(V(77), other.ElementAt(-3));
    EXPECT_EQ((std::vector<intptr_t>{1, 2}), Contents(list));

    // The non-const operator gives a reference into the node, so the assignment changes the stored
    // value.
    list[0] = V(5);
    const CPtrList& readOnly = list;
    EXPECT_EQ(V(5), readOnly[0]);
    list.RemoveAll();
}

TEST(PtrList, FindResults)
{
    CPtrList empty;
    // Goes in as the start index and comes back as the place of the match.
    int index = 3;
    EXPECT_FALSE(empty.Find(V(1), &index));
    EXPECT_EQ(3, index) << "unchanged for an empty list";

    CPtrList list;
    Fill(list, {5, 7, 5, 9, 5});
    index = 0;
    EXPECT_FALSE(list.Find(V(8), &index));
    EXPECT_EQ(5, index) << "the count when not found";
    index = 7;
    EXPECT_FALSE(list.Find(V(5), &index));
    EXPECT_EQ(7, index) << "unchanged for a start outside the list";

    std::vector<int> found;
    index = 0;
    // The increment makes the next search start behind the last match. After the one at 4 the
    // start is 5, the count, and Find returns false, which ends the loop.
    while (list.Find(V(5), &index))
        found.push_back(index++);
    EXPECT_EQ((std::vector<int>{0, 2, 4}), found);

    EXPECT_TRUE(list.Remove(V(5)));
    EXPECT_FALSE(list.Remove(V(8)));
    // One call removes only the first match: the 5 at index 0 is gone, the other two stay.
    EXPECT_EQ((std::vector<intptr_t>{7, 5, 9, 5}), Contents(list));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(PtrList, PoolGrowsInBlocksOf64AndReusesNodes)
{
    // Keeps the drained nodes in use until the end; giving them back earlier would let the
    // insertions below do without a new block.
    CPtrList holder;
    DrainPool(holder);
    const int blocks = CPtrList::Node::GetBlockCount();

    CPtrList list;
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(list.InsertAt(-1, V(i)));
    // With no free node left, the first insertion allocates a block, and its 64 nodes serve
    // exactly these 64 values.
    EXPECT_EQ(blocks + 1, CPtrList::Node::GetBlockCount());
    ASSERT_TRUE(list.InsertAt(-1, V(64)));
    EXPECT_EQ(blocks + 2, CPtrList::Node::GetBlockCount()) << "the 65th value needs a second block";

    list.RemoveAll();
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(list.InsertAt(0, V(i)));
    EXPECT_EQ(blocks + 2, CPtrList::Node::GetBlockCount()) << "freed nodes are reused";

    // Another list takes the nodes this one gives back.
    list.RemoveAll();
    CPtrList second;
    // The two blocks hold 128 nodes, so this takes all of them without needing a third.
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(second.InsertAt(-1, V(i)));
    EXPECT_EQ(blocks + 2, CPtrList::Node::GetBlockCount());
    second.RemoveAll();
    holder.RemoveAll();
}

TEST(PtrList, DestroyingAListReturnsItsNodes)
{
    const int freeBefore = CPtrList::Node::GetFreeCount();
    const int blocksBefore = CPtrList::Node::GetBlockCount();
    {
        CPtrList list;
        Fill(list, {1, 2, 3});
    }
    // Filling may have allocated a block if the pool was nearly empty. With 2 nodes free, three
    // insertions add a block of 64, and after the list is gone 2 + 64 = 66 are free.
    const int newNodes = (CPtrList::Node::GetBlockCount() - blocksBefore) * CPtrList::Node::kBlockNodes;
    EXPECT_EQ(freeBefore + newNodes, CPtrList::Node::GetFreeCount());

    // Deleting through the base class must still run the list's own destructor, or the node would
    // not return to the pool.
    CCollection* collection = new CPtrList;
    ASSERT_NE(nullptr, collection);
    static_cast<CPtrList*>(collection)->InsertAt(-1, V(1));
    // Counted after the insertion, so a block allocated by it is already included and the
    // difference is exactly one node.
    const int free = CPtrList::Node::GetFreeCount();
    delete collection;
    EXPECT_EQ(free + 1, CPtrList::Node::GetFreeCount());
}

TEST(PtrList, AgreesWithAVectorUnderMixedOperations)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    CPtrList list;
    std::vector<intptr_t> model;
    for (int step = 0; step < 5000; ++step) {
        const int count = static_cast<int>(model.size());
        // Covers -1 to count + 1, that is every valid index and one past the appending position.
        // For an empty list these are -1, 0 and 1.
        const int index = static_cast<int>(random() % (count + 3)) - 1;
        // Only 50 different values, so duplicates are frequent and Find has to return the first
        // one.
        const intptr_t value = static_cast<intptr_t>(random() % 50);
        // Two of the five outcomes insert and one removes, so the list tends to grow while still
        // shrinking at times.
        switch (random() % 5) {
        case 0:
        case 1: {
            const bool ok = index == -1 || (index >= 0 && index <= count);
            ASSERT_EQ(ok ? 1 : 0, list.InsertAt(index, V(value)));
            if (ok)
                model.insert(index == -1 ? model.end() : model.begin() + index, value);
            break;
        }
        case 2: {
            // Unlike insertion, removal accepts neither -1 nor the count.
            const bool ok = index >= 0 && index < count;
            ASSERT_EQ(ok ? 1 : 0, list.RemoveAt(index));
            if (ok)
                model.erase(model.begin() + index);
            break;
        }
        case 3: {
            const bool ok = index >= 0 && index < count;
            ASSERT_EQ(ok ? V(model[index]) : nullptr, list.GetAt(index));
            break;
        }
        default: {
            int at = 0;
            const BOOL found = list.Find(V(value), &at);
            int want = 0;
            // Stops at the first match or at the count, which is also what Find reports when
            // nothing matches.
            while (want < count && model[want] != value)
                ++want;
            ASSERT_EQ(want < count ? 1 : 0, found);
            // An empty list leaves the index untouched, so there is no position to compare.
            if (count > 0) {
                ASSERT_EQ(want, at);
            }
            break;
        }
        }
        ASSERT_EQ(static_cast<int>(model.size()), list.GetCount());
    }
    // Only the counts are compared at each step; the whole order is checked once here.
    ASSERT_EQ(model, Contents(list));
    list.RemoveAll();
}
