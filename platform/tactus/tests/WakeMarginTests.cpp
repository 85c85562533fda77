// How early the timer thread stops sleeping before an entry: it follows the
// lateness its sleeps show, at once upwards and slowly downwards, within its
// floor and ceiling.
#include "platform/tactus/WakeMargin.h"

#include <gtest/gtest.h>

#include <vector>

using tactus::WakeMargin;

namespace {

struct MarginCase {
    const char* name;
    std::vector<double> lateness;  // of the sleeps, in order
    double low, high;              // where the margin must lie after them
};

std::vector<double> Repeated(double us, int times, std::vector<double> after = {})
{
    std::vector<double> values(static_cast<size_t>(times), us);
    values.insert(values.end(), after.begin(), after.end());
    return values;
}

} // namespace

TEST(WakeMargin, FollowsTheLatenessOfTheSleeps)
{
    const std::vector<MarginCase> cases = {
        {"before any sleep: a whole 1 ms timer period and a half", {}, 1500, 1500},
        {"punctual sleeps bring it down to the floor", Repeated(0, 2000), WakeMargin::kFloorUs,
         WakeMargin::kFloorUs},
        {"sleeps 1.2 ms late keep it just above their lateness", Repeated(1200, 2000), 1340, 1360},
        {"one late sleep raises it at once", Repeated(50, 2000, {1500}), 1650, 1650},
        {"and it falls back slowly", Repeated(50, 2000, Repeated(1500, 1, Repeated(50, 10))), 1300, 1650},
        {"a stall longer than the ceiling is not followed", Repeated(50, 2000, {30000}), WakeMargin::kCeilingUs,
         WakeMargin::kCeilingUs},
        {"sleeps that end early count as punctual", Repeated(-500, 2000), WakeMargin::kFloorUs,
         WakeMargin::kFloorUs},
    };
    for (const MarginCase& c : cases) {
        WakeMargin margin;
        for (double us : c.lateness)
            margin.NoteLateness(us);
        EXPECT_GE(margin.Us(), c.low) << c.name;
        EXPECT_LE(margin.Us(), c.high) << c.name;
    }
}
