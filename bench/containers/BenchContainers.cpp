// Times the library's containers beside the standard ones on the same data:
// array append, insertion in the middle and removal; sorted-set inserts and
// lookups; dictionary adds and lookups. Usage: bench_containers [size]
// (default 50000 elements; the middle insertions and removals use a quarter).
// Build it optimised (RelWithDebInfo or Release) for meaningful numbers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "bench/BenchTiming.h"
#include "util/containers/PtrArray.h"
#include "util/containers/PtrSet.h"
#include "util/containers/PtrToPtrDict.h"

namespace {

// Keeps results observable so that no timed loop is optimised away.
volatile intptr_t g_sink;

// Prints one result row. The last column is ours divided by standard, so 3.0 ms against 2.0 ms
// prints 1.50 and a value above 1 means the library's container was slower. A standard time of
// zero, too short for the clock to see, prints 0.00 instead of dividing by it.
void Report(const char* what, int n, double ours, double standard)
{
    BenchCountReport();
    std::printf("%-28s %8d %12.3f %12.3f %8.2f\n", what, n, ours, standard,
        standard > 0.0 ? ours / standard : 0.0);
}

// Makes a pointer out of a plain number, so that the pointer containers can hold the same integers
// as the standard ones. The result points at nothing and must not be dereferenced; P(0) is null
// and is used as an element like the others.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

void BenchArray(int n)
{
    // A vector moves about half its elements at each insertion in the middle, so the work grows
    // with the square of the count: 12,500 insertions already move some 39 million elements. The
    // max keeps one element for sizes below 4, where n / 4 is 0.
    const int middle = std::max(1, n / 4);

    // Both containers are built and destroyed inside the timed lambda, and neither reserves room,
    // so growth and release count towards the figure.
    double ours = TimeMs([&] {
        CPtrArray array;
        for (int i = 0; i < n; ++i)
            array.InsertAt(-1, P(i));
        g_sink = array.GetCount();
    });
    double standard = TimeMs([&] {
        std::vector<void*> vector;
        for (int i = 0; i < n; ++i)
            vector.push_back(P(i));
        g_sink = static_cast<intptr_t>(vector.size());
    });
    Report("array append", n, ours, standard);

    // The index follows the growing count: at counts 0, 1, 2, 3 it is 0, 0, 1, 1, which leaves the
    // values in the order 1, 3, 2, 0.
    ours = TimeMs([&] {
        CPtrArray array;
        for (int i = 0; i < middle; ++i)
            array.InsertAt(array.GetCount() / 2, P(i));
        g_sink = array.GetCount();
    });
    standard = TimeMs([&] {
        std::vector<void*> vector;
        for (int i = 0; i < middle; ++i)
            vector.insert(vector.begin() + vector.size() / 2, P(i));
        g_sink = static_cast<intptr_t>(vector.size());
    });
    Report("array insert in middle", middle, ours, standard);

    // Filled outside the timed lambdas, so that the row below shows removal alone.
    CPtrArray array;
    std::vector<void*> vector;
    for (int i = 0; i < middle; ++i) {
        array.InsertAt(-1, P(i));
        vector.push_back(P(i));
    }
    // While an element is left, half the count is below the count, so the index stays valid down
    // to the last removal at index 0.
    ours = TimeMs([&] {
        while (array.GetCount() > 0)
            array.RemoveAt(array.GetCount() / 2);
    });
    standard = TimeMs([&] {
        while (!vector.empty())
            vector.erase(vector.begin() + vector.size() / 2);
    });
    Report("array remove from middle", middle, ours, standard);

    // The filling is timed along with the ten passes of reads. The sum goes to g_sink so that the
    // reads cannot be dropped.
    ours = TimeMs([&] {
        intptr_t sum = 0;
        CPtrArray filled;
        for (int i = 0; i < n; ++i)
            filled.InsertAt(-1, P(i));
        for (int round = 0; round < 10; ++round)
            for (int i = 0; i < filled.GetCount(); ++i)
                sum += reinterpret_cast<intptr_t>(filled.GetAt(i));
        g_sink = sum;
    });
    standard = TimeMs([&] {
        intptr_t sum = 0;
        std::vector<void*> filled;
        for (int i = 0; i < n; ++i)
            filled.push_back(P(i));
        for (int round = 0; round < 10; ++round)
            for (size_t i = 0; i < filled.size(); ++i)
                sum += reinterpret_cast<intptr_t>(filled[i]);
        g_sink = sum;
    });
    Report("array fill + 10 reads", n, ours, standard);
}

// The three steps share the two sets and depend on their order: the lookups need the inserted keys
// and the removals empty the sets again. The keys may repeat, so n counts operations and not the
// elements held.
void BenchSet(const std::vector<intptr_t>& keys)
{
    const int n = static_cast<int>(keys.size());
    CPtrSet set;
    std::set<intptr_t> standardSet;

    double ours = TimeMs([&] {
        for (intptr_t k : keys)
            set.Include(P(k));
    });
    double standard = TimeMs([&] {
        for (intptr_t k : keys)
            standardSet.insert(k);
    });
    Report("set insert (random)", n, ours, standard);

    // Round 0 finds each key; rounds 1 to 3 ask for k + 1 to k + 3, which are present only if they
    // happened to be drawn too. The row therefore mixes hits and misses, and for n = 50000 it
    // times 200,000 lookups.
    ours = TimeMs([&] {
        intptr_t hits = 0;
        for (int round = 0; round < 4; ++round)
            for (intptr_t k : keys)
                hits += set.Contains(P(k + round));
        g_sink = hits;
    });
    standard = TimeMs([&] {
        intptr_t hits = 0;
        for (int round = 0; round < 4; ++round)
            for (intptr_t k : keys)
                hits += static_cast<intptr_t>(standardSet.count(k + round));
        g_sink = hits;
    });
    Report("set lookup (4 per key)", n, ours, standard);

    // A repeated key is already gone when its turn comes again, so some of the removals time a
    // search that finds nothing.
    ours = TimeMs([&] {
        for (intptr_t k : keys)
            set.Remove(P(k));
    });
    standard = TimeMs([&] {
        for (intptr_t k : keys)
            standardSet.erase(k);
    });
    Report("set remove (random)", n, ours, standard);
}

// The dictionary and the map keep their contents from step to step, so the ascending adds at the
// end go into containers that already hold the random keys.
void BenchDict(const std::vector<intptr_t>& keys)
{
    const int n = static_cast<int>(keys.size());
    CPtrToPtrDict dict;
    std::map<intptr_t, intptr_t> standardMap;

    // A repeated key brings the same value, k * 2, so the contents are the same whether an add
    // keeps the old value or replaces it.
    double ours = TimeMs([&] {
        for (intptr_t k : keys)
            dict.Add(P(k), P(k * 2));
    });
    double standard = TimeMs([&] {
        for (intptr_t k : keys)
            standardMap.emplace(k, k * 2);
    });
    Report("dict add (random)", n, ours, standard);

    ours = TimeMs([&] {
        intptr_t sum = 0;
        for (int round = 0; round < 4; ++round) {
            for (intptr_t k : keys) {
                // Left unset on purpose of speed alone: it is read only after Lookup has reported
                // a find.
                void* value;
                if (dict.Lookup(P(k + round), &value))
                    sum += reinterpret_cast<intptr_t>(value);
            }
        }
        g_sink = sum;
    });
    standard = TimeMs([&] {
        intptr_t sum = 0;
        for (int round = 0; round < 4; ++round) {
            for (intptr_t k : keys) {
                auto it = standardMap.find(k + round);
                if (it != standardMap.end())
                    sum += it->second;
            }
        }
        g_sink = sum;
    });
    Report("dict lookup (4 per key)", n, ours, standard);

    // These keys start at n * 8, while the random ones stay below n * 4, so each is new and larger
    // than those before it. For n = 50000 they run from 400,000 to 449,999.
    ours = TimeMs([&] {
        for (int i = 0; i < n; ++i)
            dict.Add(P(n * 8 + i), P(i));
        g_sink = dict.GetCount();
    });
    standard = TimeMs([&] {
        for (int i = 0; i < n; ++i)
            standardMap.emplace(n * 8 + i, i);
        g_sink = static_cast<intptr_t>(standardMap.size());
    });
    Report("dict add (ascending)", n, ours, standard);
}

} // namespace

int main(int argc, char** argv)
{
    int n = 50000;
    if (argc > 1) {
        n = std::atoi(argv[1]);
        // Text that is no number comes out of atoi as 0 and is refused here. The upper limit also
        // keeps the int arithmetic of BenchDict in range: its largest key is then 89,999,999.
        if (n < 1 || n > 10000000) {
            std::fprintf(stderr, "usage: bench_containers [size 1..10000000]\n");
            return 2;
        }
    }

    // Fixed seed: every run times the same data.
    std::mt19937 random(20240601);
    // The keys lie in 0 to 4n - 1, so some values repeat: 50,000 draws give about 44,000 different
    // ones.
    std::vector<intptr_t> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[static_cast<size_t>(i)] = static_cast<intptr_t>(random() % (static_cast<unsigned>(n) * 4u));

    // The column widths are those of the format in Report; change both together.
    std::printf("%-28s %8s %12s %12s %8s\n", "operation", "n", "ours ms", "std ms", "ratio");
    BenchArray(n);
    BenchSet(keys);
    BenchDict(keys);
    return 0;
}
