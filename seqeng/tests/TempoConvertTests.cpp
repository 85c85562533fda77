#include <gtest/gtest.h>

#include "seqeng/model/maps/TempoConvert.h"

// The 64-bit and the 32-bit conversion must give the same value for every
// tempo a Standard MIDI File can carry.
TEST(TempoConvert, BothConversionsAgreeOnEveryInput)
{
    unsigned long firstMismatch = 0;
    for (unsigned long x = 2; x <= 16777215UL; ++x)
    {
        if (MicrosecondsPerQuarter(x) != SmfTempoConvert(x))
        {
            firstMismatch = x;
            break;
        }
    }
    EXPECT_EQ(0UL, firstMismatch);
}

TEST(TempoConvert, KnownTempos)
{
    struct Case
    {
        unsigned long in, out;
    } cases[] = {
        {10000, 600000}, {600000, 10000}, {12000, 500000}, {500000, 12000},
        {2, 3000000000UL}, {7, 857142857}, // 857142857.14 rounds down
        {0, 0}, {1, 0},                    // no tempo: no division by zero
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.out, MicrosecondsPerQuarter(c.in)) << c.in;
        EXPECT_EQ(c.out, SmfTempoConvert(c.in)) << c.in;
    }
}
