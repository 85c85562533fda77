// The typed containers of streams and stream observers.
#include <gtest/gtest.h>

#include "seqeng/model/streams/StreamContainers.h"

namespace
{
// The tests use only the addresses of these sinks, so the callback can stay empty.
struct NullSink : IStreamAdviseSink
{
    void OnStreamDestroy(CStream*) override {}
};
}

TEST(StreamContainers, AddOfPresentStreamFailsIncludeSucceedsCountKept)
{
    CStreamPtrSet set;
    // There is no stream at this address. It works as long as the containers only store and
    // compare the pointer and do not follow it.
    CStream* s = reinterpret_cast<CStream*>(0x1000);
    EXPECT_TRUE(set.Add(s));
    EXPECT_FALSE(set.Add(s));
    EXPECT_TRUE(set.Include(s));
    EXPECT_EQ(1, set.GetCount());
    EXPECT_TRUE(set.Contains(s));
    EXPECT_TRUE(set.Remove(s));
    EXPECT_FALSE(set.Remove(s));
}

TEST(StreamContainers, SinksComeBackInAddressOrderWhateverTheAddOrder)
{
    NullSink sinks[2];
    // Elements of one array have ascending addresses, so which sink is lower is certain.
    IStreamAdviseSink* low = &sinks[0];
    IStreamAdviseSink* high = &sinks[1];
    for (int order = 0; order < 2; ++order)
    {
        // Each pass fills a new set, the first with the low address first and the second with the
        // high one first.
        CStreamAdviseSinkPtrSet set;
        set.Add(order ? high : low);
        set.Add(order ? low : high);
        ASSERT_EQ(2, set.GetCount());
        EXPECT_EQ(low, set[0]);
        EXPECT_EQ(high, set.GetAt(1));
    }
}

TEST(StreamContainers, RemoveAllOnEmptyContainersDoesNothing)
{
    CStreamPtrSet set;
    CStreamPtrArray array(128, 0);
    CStreamPtrList list;
    CStreamEventsAdviseSinkPtrSet sinks;
    set.RemoveAll();
    array.RemoveAll();
    list.RemoveAll();
    sinks.RemoveAll();
    EXPECT_TRUE(set.IsEmpty() && array.IsEmpty() && list.IsEmpty() && sinks.IsEmpty());
}

TEST(StreamContainers, ArrayAndListAppendWithMinusOneAndFind)
{
    // The stream added first has the higher address, so a container that sorted by address would
    // put b at index 0 and fail.
    CStream* a = reinterpret_cast<CStream*>(0x2000);
    CStream* b = reinterpret_cast<CStream*>(0x1000);
    CStreamPtrArray array(128, 0);
    CStreamPtrList list;
    ASSERT_TRUE(array.InsertAt(-1, a) && array.InsertAt(-1, b));
    ASSERT_TRUE(list.InsertAt(-1, a) && list.InsertAt(-1, b));
    // Both indexes start at 0 and b is expected at 1, so a Find that does not write its result is
    // caught.
    int ia = 0, il = 0;
    EXPECT_TRUE(array.Find(b, &ia));
    EXPECT_TRUE(list.Find(b, &il));
    EXPECT_EQ(1, ia);
    EXPECT_EQ(1, il);
    EXPECT_EQ(a, array[0]);
    EXPECT_EQ(a, list.GetAt(0));
}
