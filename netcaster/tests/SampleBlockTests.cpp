/*
 * Checks the sample widening and the progress arithmetic with plain numbers, without the library
 * or a file. The percent tests cover both single values near 32-bit limits and a whole run in
 * 4096-byte steps.
 */
#include "netcaster/SampleBlocks.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SampleBlockTest, WidensUnsignedBytesAroundTheMiddle)
{
    const std::vector<uint8_t> in{0, 128, 255, 1, 127};
    std::vector<int16_t> out(in.size());
    netcast::WidenUnsignedBytes(in.data(), static_cast<uint32_t>(in.size()), out.data());
    // Each byte maps to (b - 128) * 256, so 255 gives 127 * 256 = 32512, not 32767.
    EXPECT_EQ(out, (std::vector<int16_t>{-32768, 0, 32512, -32512, -256}));
}

struct PercentCase
{
    uint64_t counted;
    uint32_t total;
    int percent;
};

TEST(SampleBlockTest, ProgressPercentIsTruncatedAndFitsLargeChunks)
{
    // 50,000,000 bytes: counted * 100 no longer fits 32 bits past ~43 MB.
    const PercentCase cases[] = {
        {0, 50000000, 0},          {499999, 50000000, 0},     {500000, 50000000, 1},
        {42949673, 50000000, 85},  {45000000, 50000000, 90},  {49999999, 50000000, 99},
        {50000000, 50000000, 100}, {4096, 4000000000u, 0},    {3999999999u, 4000000000u, 99},
        {1, 3, 33},                {2, 3, 66},
    };
    for (const PercentCase& c : cases)
        EXPECT_EQ(netcast::ProgressPercent(c.counted, c.total), c.percent)
            << c.counted << " of " << c.total;
}

TEST(SampleBlockTest, ProgressOverFiftyMegabytesRisesSteadily)
{
    const uint32_t total = 50000000;
    int last = 0;
    // The bound lies one step past total because 50,000,000 is no multiple of 4096: the last step,
    // 50,003,968, is clamped to total and must give 100.
    for (uint64_t counted = 4096; counted < total + 4096ull; counted += 4096) {
        const int percent = netcast::ProgressPercent(counted < total ? counted : total, total);
        ASSERT_GE(percent, last) << counted;
        ASSERT_LE(percent - last, 1) << counted;
        last = percent;
    }
    EXPECT_EQ(last, 100);
}

} // namespace
