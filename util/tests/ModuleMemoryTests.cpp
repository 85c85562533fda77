// MulDiv32, GMemSet and GMemMove.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "util/module/MemoryOps.h"
#include "util/module/MulDiv32.h"

namespace {

// Runs MulDiv32, GMemSet and GMemMove over tables of cases. Quotients are compared with literal
// results, fills with the expected bytes between two guard bytes, and moves with what memmove does
// to an identical buffer. A trace in each loop shows which row failed, so a new case needs only a
// new row.
struct MulDivCase
{
    long a, b, c;
    long expected;
};

// 7 * 3 / 2 is 10.5 and gives 10. 2147483647 * 4 is 8589934588, too large for the result, so the
// largest long comes back. The smallest long is spelled as a subtraction because 2147483648 alone
// does not fit a long.
const MulDivCase kMulDivCases[] = {
    { 7, 3, 2, 10 },
    { -7, 3, 2, -10 },                 // truncated toward zero, not rounded
    { 7, -3, -2, 10 },
    { 100000, 100000, 1000, 10000000 }, // the product needs 64 bits
    { 2147483647, 2147483647, 2147483647, 2147483647 },
    { -2147483647 - 1, 1, 1, -2147483647 - 1 },
    { 2147483647, 4, 1, 2147483647 },        // quotient clamped
    { -2147483647 - 1, 4, 1, -2147483647 - 1 },
    { 5, 5, 0, 0 },                    // division by zero gives 0
};

TEST(ModuleMemoryTest, MulDiv32)
{
    for (const MulDivCase& c : kMulDivCases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(c.expected, MulDiv32(c.a, c.b, c.c));
    }
}

struct FillCase
{
    unsigned long count;
    std::vector<unsigned char> expected;
};

// Pattern bytes 11 22 33 44 in memory order; the byte after count must stay.
const FillCase kFillCases[] = {
    { 0, {} },
    { 1, { 0x11 } },
    { 4, { 0x11, 0x22, 0x33, 0x44 } },
    { 6, { 0x11, 0x22, 0x33, 0x44, 0x11, 0x22 } },
    { 11, { 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33 } },
};

TEST(ModuleMemoryTest, GMemSetRepeatsTheLittleEndianPattern)
{
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.count);
        // The fill starts at index 1, so a guard byte lies on either side. The longest case fills
        // indexes 1 to 11 and leaves 12 as the guard, well inside the 16 bytes.
        std::vector<unsigned char> buffer(16, 0xEE);
        GMemSet(buffer.data() + 1, 0x44332211ul, c.count);
        EXPECT_EQ(0xEE, buffer[0]);
        EXPECT_EQ(c.expected, std::vector<unsigned char>(buffer.begin() + 1, buffer.begin() + 1 + c.count));
        EXPECT_EQ(0xEE, buffer[1 + c.count]);
    }
}

struct MoveCase
{
    const char* name;
    // Offsets into the 32-byte buffer; offset plus count must stay within it. The furthest row
    // ends at 16 + 9 = 25.
    int source;
    int destination;
    unsigned long count;
};

// Moving bytes 2 to 8 one place up in ascending order would overwrite byte 3 before it was read,
// so upward overlaps must run from the end and downward ones from the start.
const MoveCase kMoveCases[] = {
    { "seven bytes one up", 2, 3, 7 },
    { "seven bytes one down", 3, 2, 7 },
    { "overlapping far up", 0, 5, 11 },
    { "overlapping far down", 5, 0, 11 },
    { "apart", 0, 16, 9 },
    { "same place", 4, 4, 8 },
    { "nothing", 1, 9, 0 },
};

TEST(ModuleMemoryTest, GMemMoveHandlesOverlapInBothDirections)
{
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        unsigned char buffer[32];
        unsigned char expected[32];
        // The values 1 to 32 are all different, so a byte from a wrong place shows up.
        for (int i = 0; i < 32; ++i)
            buffer[i] = expected[i] = static_cast<unsigned char>(i + 1);
        std::memmove(expected + c.destination, expected + c.source, c.count);
        GMemMove(buffer + c.destination, buffer + c.source, c.count);
        // Compares all 32 bytes, so writes outside the destination range fail too.
        EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof buffer));
    }
}

} // namespace
