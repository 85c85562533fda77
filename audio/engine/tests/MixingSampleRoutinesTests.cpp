// The small sample routines: fractions, bit index, magnitude sums and peak
// scans, byte swapping, stereo/mono conversions (also in place), summing,
// scaling and reversing, each over its edges, odd lengths and zero length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/mixing/WaveNarrow.h"

namespace {

// The left sample is the low half and the right the high half, as in Frame(-3, 4) = 0x0004FFFD.
// The uint16_t casts keep a negative left sample out of the right half.
uint32_t Frame(int left, int right)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(right)) << 16) | static_cast<uint16_t>(left);
}

// The fractions a/b and c/d, with the sign expected from comparing a x d with c x b.
struct FractCase { int32_t a, b, c, d; int sign; };

TEST(MixingSampleRoutines, FractCmpComparesExactly)
{
    // The sign is that of the cross products, with no correction for negative denominators:
    // INT32_MIN / -1 compares below INT32_MIN / INT32_MAX. In the first large case the products
    // are n x n - 1 and n x n for n = 0x7FFFFFFE, so dropping even the lowest bit would lose the
    // answer.
    const FractCase cases[] = {
        { 1, 2, 2, 4, 0 },
        { 1, 3, 1, 2, -1 },
        { 2, 3, 1, 2, 1 },
        { -1, 2, 1, 2, -1 },
        // Products far beyond 32 bits.
        { 0x7FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFE, 0x7FFFFFFD, -1 },
        { INT32_MIN, 1, INT32_MAX, 1, -1 },
        { INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0 },
        { INT32_MIN, -1, INT32_MIN, INT32_MAX, -1 },
        { INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 1 },
    };
    for (const FractCase& c : cases) {
        // The table is checked against its own rule before the routine is. Telling the closest
        // pair of products apart takes a long double with at least 62 significant bits.
        const long double lhs = static_cast<long double>(c.a) * c.d;
        const long double rhs = static_cast<long double>(c.c) * c.b;
        const int expected = lhs > rhs ? 1 : (lhs < rhs ? -1 : 0);
        EXPECT_EQ(expected, c.sign) << "table entry " << c.a << "/" << c.b << " " << c.c << "/" << c.d;
        EXPECT_EQ(c.sign, FractCmp(c.a, c.b, c.c, c.d)) << c.a << "/" << c.b << " vs " << c.c << "/" << c.d;
    }
}

TEST(MixingSampleRoutines, Log2IsHighestBit)
{
    // The result rounds down, so 1025 still gives 10, and 0 has no set bit and gives -1.
    const struct { uint32_t x; int bit; } cases[] = {
        { 1, 0 }, { 2, 1 }, { 3, 1 }, { 1024, 10 }, { 1025, 10 }, { 0x80000000u, 31 }, { 0xFFFFFFFFu, 31 },
        { 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bit, Log2(c.x)) << c.x;
}

TEST(MixingSampleRoutines, SumAbsSumsSidesAndFlagsFullScale)
{
    // Bit 0 of the flags is for the left side and bit 1 for the right. A side is flagged by a
    // sample of magnitude 32767 or 32768; 32766 does not count. In the fourth case the sums are
    // 32767 + 1 and 32768 + 1, and both bits are set.
    const struct {
        std::vector<uint32_t> frames;
        uint32_t left, right;
        int flags;
    } cases[] = {
        { { Frame(1, -2), Frame(-3, 4) }, 4, 6, 0 },
        { { Frame(-32768, 0) }, 32768, 0, 1 },
        { { Frame(32766, 32767) }, 32766, 32767, 2 },
        { { Frame(32767, -32768), Frame(-1, -1), Frame(0, 0) }, 32768, 32769, 3 },
        { {}, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        // The sums start at 99 to show that they are overwritten, not added to, even for zero
        // frames.
        uint32_t sums[2] = { 99, 99 };
        EXPECT_EQ(c.flags, SumAbs_16S(sums, c.frames.data(), static_cast<int>(c.frames.size())));
        EXPECT_EQ(c.left, sums[0]);
        EXPECT_EQ(c.right, sums[1]);
    }
}

TEST(MixingSampleRoutines, ScanPeaksTakesLargestMagnitudes)
{
    // The peaks are unsigned magnitudes, left in the low half and right in the high half, so
    // -32768 can be reported as 0x8000. Magnitudes 101 and 8 pack to 0x00080065.
    const struct {
        const char* what;
        std::vector<uint32_t> frames;
        uint32_t peaks;
    } cases[] = {
        { "-32768 on the left", { Frame(-32768, 5) }, 0x00058000u },
        { "32767 on the right", { Frame(0, 32767) }, 0x7FFF0000u },
        { "negative beats positive", { Frame(100, 7), Frame(-101, -8) }, 0x00080065u },
        { "silence", { Frame(0, 0), Frame(0, 0), Frame(0, 0) }, 0 },
        { "none", {}, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.peaks, ScanPeaks_16S(c.frames.data(), static_cast<int>(c.frames.size()))) << c.what;

    // Peaks at every place of a long odd run (vector lanes and the tail).
    for (int at = 0; at < 23; ++at) {
        std::vector<uint32_t> frames(23, Frame(3, -4));
        // The peak then changes sides at the same place: first the left is larger, with 0x8000
        // against 20000 = 0x4E20, then the right, with 32767 against 1000 = 0x03E8.
        frames[at] = Frame(-32768, -20000);
        EXPECT_EQ(0x4E208000u, ScanPeaks_16S(frames.data(), 23)) << at;
        frames[at] = Frame(1000, 32767);
        EXPECT_EQ(0x7FFF03E8u, ScanPeaks_16S(frames.data(), 23)) << at;
    }
}

TEST(MixingSampleRoutines, MemSwapWordSwapsWholeWords)
{
    unsigned char bytes[] = { 1, 2, 3, 4, 5 };
    // The count is in bytes. Five bytes hold two whole words, and the odd last byte stays;
    // swapping the first four again restores the start. Counts 0 and 1 hold no whole word and
    // change nothing.
    MemSwapWord(bytes, 5);
    const unsigned char odd[] = { 2, 1, 4, 3, 5 };
    EXPECT_EQ(0, std::memcmp(odd, bytes, 5));
    MemSwapWord(bytes, 4);
    const unsigned char back[] = { 1, 2, 3, 4, 5 };
    EXPECT_EQ(0, std::memcmp(back, bytes, 5));
    MemSwapWord(bytes, 0);
    MemSwapWord(bytes, 1);
    EXPECT_EQ(0, std::memcmp(back, bytes, 5));
}

TEST(MixingSampleRoutines, InterleaveAndDeinterleaveRoundTrip)
{
    for (int n : { 0, 1, 7, 8, 9, 17 }) {
        // The left plane fills the first n samples and the right plane the next n. The extra
        // element keeps the vector from being empty when n is 0.
        std::vector<int16_t> planes(2 * n + 1, 0x5A5A);
        for (int i = 0; i < n; ++i) {
            // The first frame carries both extremes. After it the left side is negative and the
            // right above 100, so swapped sides or a wrong index would show.
            planes[i] = static_cast<int16_t>(i == 0 ? -32768 : -i);
            planes[n + i] = static_cast<int16_t>(i == 0 ? 32767 : 100 + i);
        }
        std::vector<uint32_t> frames(n + 1, 0xCCCCCCCCu);
        WaveMix_Interleave(frames.data(), planes.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(Frame(planes[i], planes[n + i]), frames[i]) << n << " " << i;
        EXPECT_EQ(0xCCCCCCCCu, frames[n]);

        // Split with a stride larger than n: the gap stays as it was.
        const int stride = n + 3;
        // The right plane starts at stride, not at n. The last element, at 2 x stride, is a guard.
        std::vector<int16_t> split(2 * stride + 1, 7);
        WaveMix_Deinterleave(frames.data(), split.data(), n, stride);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(planes[i], split[i]);
            EXPECT_EQ(planes[n + i], split[stride + i]);
        }
        for (int i = n; i < stride; ++i)
            EXPECT_EQ(7, split[i]);
        EXPECT_EQ(7, split[2 * stride]);
    }
}

TEST(MixingSampleRoutines, Stereo2MonoFloorsTheMean)
{
    // The mean is rounded down, not toward zero: -3 and -4 sum to -7 and give -4. Two full-scale
    // samples sum to 65534, so the sum needs more than 16 bits.
    const struct { int left, right, mono; } cases[] = {
        { -1, 0, -1 },
        { 1, 0, 0 },
        { 32767, 32767, 32767 },
        { -32768, -32768, -32768 },
        { 32767, -32768, -1 },
        { -3, -4, -4 },
    };
    std::vector<uint32_t> frames;
    for (const auto& c : cases)
        frames.push_back(Frame(c.left, c.right));
    std::vector<int16_t> mono(frames.size());
    WaveMix_Stereo2Mono(frames.data(), mono.data(), static_cast<int>(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(cases[i].mono, mono[i]) << cases[i].left << "," << cases[i].right;

    // In place: the samples land in the first half of the frames' memory.
    WaveMix_Stereo2Mono(frames.data(), reinterpret_cast<int16_t*>(frames.data()), static_cast<int>(frames.size()));
    // Each 4-byte frame shrinks to 2 bytes, so writing forward stays at or behind the frame being
    // read. The array must have one element per case.
    int16_t inPlace[6];
    std::memcpy(inPlace, frames.data(), sizeof inPlace);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(cases[i].mono, inPlace[i]);
}

TEST(MixingSampleRoutines, Mono2StereoWidensInPlace)
{
    const int n = 9;
    // The samples share the start of the frames' memory. Frame i covers samples 2i and 2i + 1, so
    // a plain forward loop would overwrite sample 1 before reading it. The extra word is a guard.
    std::vector<uint32_t> memory(n + 1, 0xEEEEEEEEu);
    int16_t* samples = reinterpret_cast<int16_t*>(memory.data());
    const int16_t values[n] = { -32768, -1, 0, 1, 32767, 5, 6, 7, 8 };
    std::memcpy(samples, values, sizeof values);
    WaveMix_Mono2Stereo(memory.data(), samples, n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(Frame(values[i], values[i]), memory[i]) << i;
    EXPECT_EQ(0xEEEEEEEEu, memory[n]);
    // With a count of 0 the first frame must keep the value the call before wrote.
    WaveMix_Mono2Stereo(memory.data(), samples, 0);
    EXPECT_EQ(Frame(-32768, -32768), memory[0]);
}

TEST(MixingSampleRoutines, SumWrapsWithoutClipping)
{
    int16_t inout[] = { 30000, -30000, 1, -1, 0 };
    const int16_t in[] = { 10000, -10000, -1, 1, 9 };
    // Only four of the five samples are summed, so the last stays 0 instead of becoming 9. 30000 +
    // 10000 wraps to 40000 - 65536 = -25536.
    WaveMix_Sum(inout, in, 4);
    const int16_t expected[] = { -25536, 25536, 0, 0, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], inout[i]) << i;
}

TEST(MixingSampleRoutines, SumXAccumulatesMultiples)
{
    const int16_t in[] = { -32768, 32767, 3 };
    // A factor of 0 must leave the accumulators alone, and 16 takes them far beyond 16 bits: 100 -
    // 32768 x 16 = -524188. The fourth accumulator lies past the count.
    for (int k : { 0, 1, 7, 16 }) {
        int32_t acc[] = { 100, -100, 5, 42 };
        WaveMix_SumX(acc, in, 3, k);
        EXPECT_EQ(100 - 32768 * k, acc[0]) << k;
        EXPECT_EQ(-100 + 32767 * k, acc[1]) << k;
        EXPECT_EQ(5 + 3 * k, acc[2]) << k;
        EXPECT_EQ(42, acc[3]) << k;
    }
}

TEST(MixingSampleRoutines, ScaleXShiftsAndKeepsLow16Bits)
{
    // The shift keeps the sign and the result is cut to 16 bits, not clamped. -0x12345 is
    // 0xFFFEDCBB: shift 0 leaves 0xDCBB, shift 4 leaves 0xEDCB and shift 16 gives -2.
    const int32_t in[] = { 0x00012345, -0x12345, 65536 * 3 - 1, -1, 0x7FFFFFFF };
    const struct { int shift; int16_t out[5]; } cases[] = {
        { 0, { 0x2345, int16_t(0xDCBB), -1, -1, -1 } },
        { 4, { 0x1234, int16_t(0xEDCB), int16_t(0x2FFF), -1, -1 } },
        { 16, { 1, -2, 2, -1, 0x7FFF } },
        { 31, { 0, -1, 0, -1, 0 } },
        { 40, { 0, -1, 0, -1, 0 } },  // taken as 31
    };
    for (const auto& c : cases) {
        int16_t out[6] = { 0, 0, 0, 0, 0, 77 };
        WaveMix_ScaleX(out, in, 5, c.shift);
        int16_t swapped[6] = { 0, 0, 0, 0, 0, 77 };
        WaveMix_ScaleXSwap(swapped, in, 5, c.shift);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(c.out[i], out[i]) << c.shift << " " << i;
            // The swap is worked out on an unsigned value so that the right shift brings in zeros,
            // not copies of the sign.
            const uint16_t u = static_cast<uint16_t>(c.out[i]);
            EXPECT_EQ(static_cast<int16_t>((u << 8) | (u >> 8)), swapped[i]) << c.shift << " " << i;
        }
        EXPECT_EQ(77, out[5]);
        EXPECT_EQ(77, swapped[5]);
    }
}

TEST(MixingSampleRoutines, ReverseCopiesAndWorksInPlace)
{
    // In place, an odd length has a middle sample that stays put, and lengths 0 and 1 leave
    // nothing to exchange.
    for (int n : { 0, 1, 2, 5, 6 }) {
        std::vector<int16_t> in(n), out(n + 1, 99);
        for (int i = 0; i < n; ++i)
            in[i] = static_cast<int16_t>(i * 1000 - 2000);
        WaveMix_Reverse(out.data(), in.data(), n);
        std::vector<int16_t> same = in;
        WaveMix_Reverse(same.data(), same.data(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(in[n - 1 - i], out[i]) << n;
            EXPECT_EQ(in[n - 1 - i], same[i]) << n;
        }
        EXPECT_EQ(99, out[n]);
    }
}

TEST(MixingSampleRoutines, NarrowKeepsLeftSamplesInPlace)
{
    // Five samples take 10 bytes and end halfway through the third word, so the fourth and fifth
    // words must keep their old contents.
    uint32_t words[] = { Frame(-32768, 1), Frame(2, 3), Frame(32767, -1), Frame(-5, 6), Frame(7, 8) };
    WaveMix_Narrow(words, 5);
    int16_t samples[5];
    std::memcpy(samples, words, sizeof samples);
    const int16_t expected[] = { -32768, 2, 32767, -5, 7 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], samples[i]) << i;
    EXPECT_EQ(Frame(-5, 6), words[3]);  // beyond the samples: as it was
}

}  // namespace
