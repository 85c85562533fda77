// CPtrSet and CPtrToPtrDict: signed ordering, Add against Include, Add/Set/
// Lookup results, and agreement with the standard containers on random data.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>
#include "util/containers/PtrSet.h"
#include "util/containers/PtrToPtrDict.h"

namespace {

// The tests write pointers as signed numbers; Ptr and N convert between the two. Nothing is ever
// read through these pointers.
void* Ptr(intptr_t n) { return reinterpret_cast<void*>(n); }
intptr_t N(void* p) { return reinterpret_cast<intptr_t>(p); }

const intptr_t kTopBit = INTPTR_MIN; // a pointer value with the top bit set

std::vector<intptr_t> Contents(const CPtrSet& set)
{
    std::vector<intptr_t> out;
    for (int i = 0; i < set.GetCount(); ++i)
        out.push_back(N(set.GetAt(i)));
    return out;
}

} // namespace

TEST(ContainersSet, OrdersBySignedValue)
{
    struct Case
    {
        const char* name;
        std::vector<intptr_t> inserted;
        std::vector<intptr_t> want;
    };
    // Comparing as unsigned addresses would put kTopBit and the negative values last. The signed
    // order puts them before 0, and INTPTR_MAX comes at the end.
    const Case cases[] = {
        {"top_bit_first", {1, 2, kTopBit}, {kTopBit, 1, 2}},
        {"descending_input", {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {"negatives_and_zero", {0, -1, INTPTR_MAX, kTopBit, -100}, {kTopBit, -100, -1, 0, INTPTR_MAX}},
        {"duplicates_once", {3, 3, 1, 3, 1}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPtrSet set;
        // The result is not checked here, since including a value that is already present is not
        // an error.
        for (intptr_t v : c.inserted)
            set.Include(Ptr(v));
        EXPECT_EQ(c.want, Contents(set));
    }
}

TEST(ContainersSet, AddRefusesPresentValuesIncludeAcceptsThem)
{
    struct Case
    {
        bool useAdd;
        intptr_t value;
        BOOL wantResult;
        int wantCount;
    };
    // The set holds 1, 2 and 3 before each case. Add reports 0 for the present 2, while Include
    // reports 1 and also leaves the count at 3.
    const Case cases[] = {
        {true, 2, 0, 3},
        {false, 2, 1, 3},
        {true, 4, 1, 4},
        {false, 4, 1, 4},
        {true, kTopBit, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.useAdd ? "Add " : "Include ") << c.value);
        CPtrSet set;
        set.Add(Ptr(1));
        set.Add(Ptr(2));
        set.Add(Ptr(3));
        EXPECT_EQ(c.wantResult, c.useAdd ? set.Add(Ptr(c.value)) : set.Include(Ptr(c.value)));
        EXPECT_EQ(c.wantCount, set.GetCount());
        // The value is in the set afterwards in each case, even when Add returned 0.
        EXPECT_TRUE(set.Contains(Ptr(c.value)));
    }
}

TEST(ContainersSet, LookupAndRemoval)
{
    CPtrSet set;
    for (intptr_t v : {10, 20, 30})
        set.Add(Ptr(v));
    // The index is the position in sorted order.
    EXPECT_EQ(1, set.IndexOf(Ptr(20)));
    EXPECT_EQ(-1, set.IndexOf(Ptr(25)));
    EXPECT_FALSE(set.Contains(Ptr(5)));
    EXPECT_FALSE(set.Remove(Ptr(25)));
    EXPECT_TRUE(set.Remove(Ptr(20)));
    EXPECT_EQ((std::vector<intptr_t>{10, 30}), Contents(set));
    // Two elements are left, so index 2 is already outside.
    EXPECT_FALSE(set.RemoveAt(2));
    EXPECT_TRUE(set.RemoveAt(0));
    // After the first removal the remaining element has moved to index 0.
    EXPECT_TRUE(set.RemoveAt(0));
    EXPECT_EQ(0, set.GetCapacity()) << "removing the last element frees the block";
    EXPECT_EQ(nullptr, set.GetAt(0));
}

TEST(ContainersSet, AgreesWithStdSetOnRandomData)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(1234);
    // Only 601 different values over 4000 steps, so repeated insertions and successful removals
    // both occur often.
    std::uniform_int_distribution<int> value(-300, 300);
    CPtrSet set(8);
    std::set<intptr_t> model;
    for (int step = 0; step < 4000; ++step) {
        const intptr_t v = value(random);
        switch (random() % 3) {
        case 0:
            // The second member of the insert result is true only for a new value, which is
            // exactly when Add must return 1.
            EXPECT_EQ(model.insert(v).second ? 1 : 0, set.Add(Ptr(v)));
            break;
        case 1:
            EXPECT_EQ(1, set.Include(Ptr(v)));
            model.insert(v);
            break;
        default:
            EXPECT_EQ(model.erase(v) ? 1 : 0, set.Remove(Ptr(v)));
            break;
        }
    }
    EXPECT_EQ(std::vector<intptr_t>(model.begin(), model.end()), Contents(set));
    // The range goes one beyond the generated values on both sides, so -301 and 301 test values
    // that were never inserted.
    for (intptr_t v = -301; v <= 301; ++v)
        EXPECT_EQ(model.count(v) ? 1 : 0, set.Contains(Ptr(v))) << v;
}

TEST(ContainersDict, AddSetLookupResults)
{
    CPtrToPtrDict dict;
    ASSERT_TRUE(dict.Add(Ptr(5), Ptr(50)));

    EXPECT_FALSE(dict.Add(Ptr(5), Ptr(51))) << "Add of an existing key";
    // A marker that no entry uses, so the checks below can tell whether Lookup wrote to the
    // output.
    void* value = Ptr(-7);
    EXPECT_TRUE(dict.Lookup(Ptr(5), &value));
    EXPECT_EQ(Ptr(50), value) << "the old value stays";

    // Set only replaces the value of an existing key and never creates a pair, as the unchanged
    // count confirms.
    EXPECT_FALSE(dict.Set(Ptr(6), Ptr(60))) << "Set of a missing key";
    EXPECT_EQ(1, dict.GetCount());

    EXPECT_TRUE(dict.Set(Ptr(5), Ptr(55)));
    EXPECT_TRUE(dict.Lookup(Ptr(5), nullptr)) << "presence test only";
    EXPECT_FALSE(dict.Lookup(Ptr(6), nullptr));

    value = Ptr(-7);
    EXPECT_FALSE(dict.Lookup(Ptr(6), &value));
    EXPECT_EQ(Ptr(-7), value) << "untouched when absent";
    EXPECT_TRUE(dict.Lookup(Ptr(5), &value));
    EXPECT_EQ(Ptr(55), value);
}

TEST(ContainersDict, PairsInSignedKeyOrderByIndex)
{
    CPtrToPtrDict dict;
    const intptr_t keys[] = {3, kTopBit, -2, 100, 0};
    // Each value is its key plus 1, so a value that got separated from its key during sorting
    // would be noticed.
    for (intptr_t k : keys)
        ASSERT_TRUE(dict.Add(Ptr(k), Ptr(k + 1)));
    const intptr_t wantKeys[] = {kTopBit, -2, 0, 3, 100};
    ASSERT_EQ(5, dict.GetCount());
    for (int i = 0; i < 5; ++i) {
        void* key;
        void* value;
        dict.GetAt(i, &key, &value);
        EXPECT_EQ(wantKeys[i], N(key));
        EXPECT_EQ(Ptr(wantKeys[i] + 1), value);
        EXPECT_EQ(value, dict.GetAt(i));
    }
    // Changes only the value at index 1, which belongs to key -2; the key stays, so the order is
    // not affected.
    dict.ElementAt(1) = Ptr(77);
    EXPECT_TRUE(dict.Lookup(Ptr(-2), nullptr));
    EXPECT_EQ(Ptr(77), static_cast<const CPtrToPtrDict&>(dict)[1]);

    // Both outputs start out non-null, which shows that an index past the end really writes null
    // to them. Lookup, in contrast, leaves its output alone when the key is absent.
    void* key = Ptr(1);
    void* value = Ptr(1);
    dict.GetAt(5, &key, &value);
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(nullptr, value);
}

TEST(ContainersDict, Removal)
{
    CPtrToPtrDict dict;
    for (intptr_t k : {1, 2, 3})
        dict.Add(Ptr(k), Ptr(k));
    EXPECT_FALSE(dict.Remove(Ptr(4)));
    EXPECT_TRUE(dict.Remove(Ptr(2)));
    EXPECT_FALSE(dict.RemoveAt(2));
    EXPECT_FALSE(dict.RemoveAt(-1));
    EXPECT_EQ(2, dict.GetCount());
    // Removing from the back keeps index 0 valid for the last pair.
    EXPECT_TRUE(dict.RemoveAt(1));
    EXPECT_TRUE(dict.RemoveAt(0));
    EXPECT_EQ(0, dict.GetCapacity()) << "removing the only pair frees the block";

    CPtrToPtrDict reserved(16, 40);
    reserved.Add(Ptr(1), Ptr(1));
    // The block reserved by the constructor has to go too, not just the pair.
    reserved.RemoveAll();
    EXPECT_TRUE(reserved.IsEmpty());
    EXPECT_EQ(0, reserved.GetCapacity());
}

TEST(ContainersDict, AgreesWithStdMapOnRandomData)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> key(-200, 200);
    CPtrToPtrDict dict(4);
    std::map<intptr_t, intptr_t> model;
    for (int step = 0; step < 4000; ++step) {
        const intptr_t k = key(random);
        // Key and value are drawn before the operation is chosen, so a removal uses up a value as
        // well.
        const intptr_t v = static_cast<intptr_t>(random() % 1000);
        switch (random() % 3) {
        case 0:
            EXPECT_EQ(model.emplace(k, v).second ? 1 : 0, dict.Add(Ptr(k), Ptr(v)));
            break;
        case 1: {
            auto it = model.find(k);
            EXPECT_EQ(it != model.end() ? 1 : 0, dict.Set(Ptr(k), Ptr(v)));
            // The model is updated by hand because std::map's own assignment would insert a
            // missing key, which Set does not do.
            if (it != model.end())
                it->second = v;
            break;
        }
        default:
            EXPECT_EQ(model.erase(k) ? 1 : 0, dict.Remove(Ptr(k)));
            break;
        }
    }
    // Equal counts are required before the walk below, since it indexes the dictionary once for
    // each pair of the model.
    ASSERT_EQ(static_cast<int>(model.size()), dict.GetCount());
    int i = 0;
    // std::map iterates in ascending key order, so position i must hold the same pair in both
    // containers.
    for (const auto& pair : model) {
        void* k;
        void* v;
        dict.GetAt(i++, &k, &v);
        EXPECT_EQ(pair.first, N(k));
        EXPECT_EQ(pair.second, N(v));
    }
}
