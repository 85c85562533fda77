// The typed templates CArray, CSet, CDict and CList over integers, enums,
// handles and pointers: values travel unchanged and order as signed numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include "util/containers/TypedArray.h"
#include "util/containers/TypedDict.h"
#include "util/containers/TypedList.h"
#include "util/containers/TypedSet.h"

namespace {

// Element type for the pointer cases: the tests compare addresses and never read id.
struct Widget
{
    int id;
};

// A window-handle-like type: a pointer to an opaque struct.
struct Handle__;
typedef Handle__* HANDLE_LIKE;

// One value is negative so that storage which lost the sign would show up when the enum is read
// back.
enum Kind { kKindA = 3, kKindB = -2 };

// The entries sit in one array so that their addresses rise with the index, which the ordering
// tests rely on. Samples go up to index 4, within the 8 entries.
Widget gWidgets[8];

// Distinct values of each element type, ascending in signed order.
template <class T>
struct Samples;

// Steps of 1000 from -3000: index 0 gives -3000, index 3 gives 0 and index 4 gives 1000, so the
// order crosses from negative to zero within the samples used.
template <>
struct Samples<int>
{
    static int Get(int i) { return i * 1000 - 3000; }
};

// 0x80000000 is -2147483648 when read as signed, so it sorts before 1, 2 and 3; an unsigned
// comparison would put it last and fail the order checks.
template <>
struct Samples<unsigned>
{
    // The first value has the top bit set: as a signed number it is lowest.
    static unsigned Get(int i) { return i == 0 ? 0x80000000u : static_cast<unsigned>(i); }
};

template <>
struct Samples<Widget*>
{
    static Widget* Get(int i) { return &gWidgets[i]; }
};

template <>
struct Samples<const Widget*>
{
    static const Widget* Get(int i) { return &gWidgets[i]; }
};

// Made-up addresses 4 apart, such as 0x1008 for index 2. They are compared but must never be
// dereferenced, as nothing lives there.
template <>
struct Samples<HANDLE_LIKE>
{
    static HANDLE_LIKE Get(int i) { return reinterpret_cast<HANDLE_LIKE>(static_cast<intptr_t>(0x1000 + i * 4)); }
};

template <class T>
class TypedContainers : public testing::Test
{
};

typedef testing::Types<int, unsigned, Widget*, const Widget*, HANDLE_LIKE> ElementTypes;
TYPED_TEST_SUITE(TypedContainers, ElementTypes);

} // namespace

TYPED_TEST(TypedContainers, ArrayKeepsInsertionOrder)
{
    typedef Samples<TypeParam> S;
    CArray<TypeParam> array;
    // Index -1 appends. The three inserts give {2}, then {0, 2}, then {0, 1, 2}, which covers the
    // end, the front and the middle.
    ASSERT_TRUE(array.InsertAt(-1, S::Get(2)));
    ASSERT_TRUE(array.InsertAt(0, S::Get(0)));
    ASSERT_TRUE(array.InsertAt(1, S::Get(1)));
    ASSERT_EQ(3, array.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(S::Get(i), array[i]);

    int index = 0;
    EXPECT_TRUE(array.Find(S::Get(1), &index));
    EXPECT_EQ(1, index);
    // ElementAt gives a reference, so the assignment changes the stored element: the array is now
    // samples {0, 3, 2}.
    array.ElementAt(1) = S::Get(3);
    EXPECT_EQ(S::Get(3), array.GetAt(1));
    EXPECT_TRUE(array.Remove(S::Get(0)));
    // The value was there once, so a second removal finds nothing. The later elements have moved
    // down, which puts sample 3 at index 0.
    EXPECT_FALSE(array.Remove(S::Get(0)));
    EXPECT_EQ(S::Get(3), array[0]);
}

TYPED_TEST(TypedContainers, SetOrdersAsSignedValues)
{
    typedef Samples<TypeParam> S;
    CSet<TypeParam> set;
    // Added out of order, so the ascending result below must come from the set and not from the
    // order of the calls.
    for (int i : {3, 0, 2, 1})
        ASSERT_TRUE(set.Add(S::Get(i)));
    // Add reports a duplicate as FALSE, while Include returns TRUE for a value already present.
    // Neither may store it again: the count stays 4.
    EXPECT_FALSE(set.Add(S::Get(2)));
    EXPECT_TRUE(set.Include(S::Get(2)));
    ASSERT_EQ(4, set.GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(S::Get(i), set.GetAt(i));
    EXPECT_EQ(2, set.IndexOf(S::Get(2)));
    EXPECT_TRUE(set.Contains(S::Get(0)));
    EXPECT_TRUE(set.Remove(S::Get(0)));
    EXPECT_FALSE(set.Contains(S::Get(0)));
}

TYPED_TEST(TypedContainers, DictMapsInKeyOrder)
{
    typedef Samples<TypeParam> S;
    CDict<TypeParam, int> dict;
    for (int i : {2, 0, 1})
        ASSERT_TRUE(dict.Add(S::Get(i), i * 10));
    // Add and Set are opposites: Add refuses a key that exists, Set refuses one that does not.
    // Sample 3 therefore stays absent for the failed lookup below.
    EXPECT_FALSE(dict.Add(S::Get(1), 99));
    EXPECT_FALSE(dict.Set(S::Get(3), 30));
    EXPECT_TRUE(dict.Set(S::Get(1), 11));

    int value = -1;
    EXPECT_TRUE(dict.Lookup(S::Get(1), &value));
    EXPECT_EQ(11, value);
    // A null result pointer turns Lookup into a plain test for the key.
    EXPECT_TRUE(dict.Lookup(S::Get(2), nullptr));
    // Reset so that a failed lookup which wrote to its result would be noticed.
    value = -1;
    EXPECT_FALSE(dict.Lookup(S::Get(3), &value));
    EXPECT_EQ(-1, value);

    for (int i = 0; i < 3; ++i) {
        TypeParam key;
        int v;
        dict.GetAt(i, &key, &v);
        EXPECT_EQ(S::Get(i), key);
        // Keys were added as 2, 0, 1 but come back ascending, with the values 0, 11 and 20; the 11
        // is from Set.
        EXPECT_EQ(i == 1 ? 11 : i * 10, v);
    }
    dict.ElementAt(0) = -5;
    EXPECT_EQ(-5, dict[0]);
    EXPECT_TRUE(dict.Remove(S::Get(0)));
    // Once key 0 is gone, index 0 is key 1, so this leaves key 2 alone.
    EXPECT_TRUE(dict.RemoveAt(0));
    EXPECT_EQ(1, dict.GetCount());
    dict.RemoveAll();
    EXPECT_TRUE(dict.IsEmpty());
}

TYPED_TEST(TypedContainers, ListKeepsInsertionOrder)
{
    typedef Samples<TypeParam> S;
    CList<TypeParam> list;
    ASSERT_TRUE(list.InsertAt(-1, S::Get(2)));
    ASSERT_TRUE(list.InsertAt(0, S::Get(0)));
    ASSERT_TRUE(list.InsertAt(1, S::Get(1)));
    ASSERT_EQ(3, list.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(S::Get(i), list.GetAt(i));
    int index = 0;
    EXPECT_TRUE(list.Find(S::Get(2), &index));
    EXPECT_EQ(2, index);
    list.ElementAt(0) = S::Get(4);
    EXPECT_EQ(S::Get(4), list[0]);
    // The list is samples {4, 1, 2} here. Removing index 1 leaves {4, 2}, and removing sample 4 by
    // value leaves {2}.
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_TRUE(list.Remove(S::Get(4)));
    EXPECT_EQ(S::Get(2), list.GetAt(0));
    list.RemoveAll();
}

TEST(ContainersTyped, PointerValuedDictionaryAndSmallKeys)
{
    CDict<int, Widget*> tracks;
    ASSERT_TRUE(tracks.Add(7, &gWidgets[1]));
    ASSERT_TRUE(tracks.Add(-1, &gWidgets[2]));
    Widget* found = nullptr;
    EXPECT_TRUE(tracks.Lookup(7, &found));
    EXPECT_EQ(&gWidgets[1], found);
    EXPECT_EQ(&gWidgets[2], tracks.GetAt(0)) << "key -1 comes first";

    CDict<unsigned short, const char*> names;
    // An unsigned short key must widen to 65535. Were it sign-extended to -1, "high" would come
    // before key 1 and land at index 0.
    ASSERT_TRUE(names.Add(0xFFFF, "high"));
    ASSERT_TRUE(names.Add(1, "low"));
    unsigned short key = 0;
    const char* name = nullptr;
    names.GetAt(1, &key, &name);
    EXPECT_EQ(0xFFFF, key);
    EXPECT_STREQ("high", name);
}

TEST(ContainersTyped, EnumsAndNegativeIntegersRoundTrip)
{
    CArray<Kind> kinds;
    kinds.InsertAt(-1, kKindA);
    kinds.InsertAt(-1, kKindB);
    EXPECT_EQ(kKindA, kinds[0]);
    EXPECT_EQ(kKindB, kinds[1]);

    CSet<long> edges;
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit
    // long before the minus is applied.
    edges.Add(-2147483647L - 1);
    edges.Add(2147483647L);
    edges.Add(0L);
    EXPECT_EQ(-2147483647L - 1, edges[0]);
    EXPECT_EQ(2147483647L, edges[2]);
}

TEST(ContainersTyped, DeletedThroughTheCollectionBase)
{
    // The order here fixes the casts below: each index must be cast back to the very type created
    // at that place.
    std::vector<CCollection*> all = {new CArray<int>(4), new CSet<Widget*>, new CDict<int, int>,
                                     new CList<HANDLE_LIKE>};
    for (CCollection* c : all)
        ASSERT_NE(nullptr, c);
    static_cast<CArray<int>*>(all[0])->InsertAt(-1, 5);
    static_cast<CSet<Widget*>*>(all[1])->Add(&gWidgets[0]);
    static_cast<CDict<int, int>*>(all[2])->Add(1, 2);
    // A null handle is stored as an ordinary element.
    static_cast<CList<HANDLE_LIKE>*>(all[3])->InsertAt(-1, nullptr);
    // Deleting through the base pointer needs a virtual destructor in CCollection. Each collection
    // holds one element by now, so the destructors run on filled containers.
    for (CCollection* c : all)
        delete c;
}
