// Small routines over arrays of 16-bit samples. The ones the driver runs on
// its streaming thread (interleave, peak scan) take eight samples a step on
// processors with SSE2 (MixSimd.h).
#include "audio/engine/mixing/SampleRoutines.h"

#include "audio/engine/mixing/MixSimd.h"

namespace {

// Routines that may work in place see the same memory as samples and as
// frames.
typedef int16_t __attribute__((may_alias)) AliasSample;
typedef uint32_t __attribute__((may_alias)) AliasFrame;

inline int16_t LeftOf(uint32_t frame) { return static_cast<int16_t>(frame & 0xFFFFu); }
inline int16_t RightOf(uint32_t frame) { return static_cast<int16_t>(frame >> 16); }
inline uint32_t MakeFrame(int16_t left, int16_t right)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(right)) << 16) | static_cast<uint16_t>(left);
}
inline uint16_t SwapBytes(uint16_t w) { return static_cast<uint16_t>((w << 8) | (w >> 8)); }
inline int ClampShift(int shift) { return shift < 0 ? 0 : (shift > 31 ? 31 : shift); }
inline int32_t Magnitude(int32_t s) { return s < 0 ? -s : s; }

// The extremes of each side over some frames.
struct SideRange
{
    int32_t maxL, minL, maxR, minR;
};

#if defined(VLW_MIX_SSE2)
// Widens range over the frames four at a time; returns the frames taken.
VLW_SSE2_TARGET int ScanRangeSse2(const uint32_t* frames, int n, SideRange& range)
{
    __m128i hi = _mm_setzero_si128();
    __m128i lo = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + i));
        hi = _mm_max_epi16(hi, x);
        lo = _mm_min_epi16(lo, x);
    }
    int16_t h[8], l[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l), lo);
    for (int k = 0; k < 8; k += 2) {
        range.maxL = h[k] > range.maxL ? h[k] : range.maxL;
        range.minL = l[k] < range.minL ? l[k] : range.minL;
        range.maxR = h[k + 1] > range.maxR ? h[k + 1] : range.maxR;
        range.minR = l[k + 1] < range.minR ? l[k + 1] : range.minR;
    }
    return i;
}

// Interleaves eight frames at a time; returns the frames made.
VLW_SSE2_TARGET int InterleaveSse2(uint32_t* frames, const int16_t* left, const int16_t* right, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frames + i), _mm_unpacklo_epi16(l, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frames + i + 4), _mm_unpackhi_epi16(l, r));
    }
    return i;
}
#endif

}  // namespace

extern "C" {

int FractCmp(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Both products fit in 64 bits; their difference may not, so compare.
    const int64_t ad = static_cast<int64_t>(a) * d;
    const int64_t cb = static_cast<int64_t>(c) * b;
    return ad > cb ? 1 : (ad < cb ? -1 : 0);
}

int Log2(uint32_t x)
{
    return x == 0 ? -1 : 31 - __builtin_clz(x);
}

int SumAbs_16S(uint32_t sums[2], const uint32_t* frames, int n)
{
    uint32_t left = 0, right = 0;
    int full = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t l = Magnitude(LeftOf(frames[i]));
        const int32_t r = Magnitude(RightOf(frames[i]));
        left += static_cast<uint32_t>(l);
        right += static_cast<uint32_t>(r);
        if (l >= 32767)
            full |= 1;
        if (r >= 32767)
            full |= 2;
    }
    sums[0] = left;
    sums[1] = right;
    return full;
}

uint32_t ScanPeaks_16S(const uint32_t* frames, int n)
{
    // Track the largest and the smallest sample per side; the peak is the
    // larger magnitude of the two, which keeps -32768 apart from 32767.
    SideRange range = { 0, 0, 0, 0 };
    int i = 0;
#if defined(VLW_MIX_SSE2)
    if (n >= 4 && MixHasSse2())
        i = ScanRangeSse2(frames, n, range);
#endif
    for (; i < n; ++i) {
        const int32_t l = LeftOf(frames[i]);
        const int32_t r = RightOf(frames[i]);
        range.maxL = l > range.maxL ? l : range.maxL;
        range.minL = l < range.minL ? l : range.minL;
        range.maxR = r > range.maxR ? r : range.maxR;
        range.minR = r < range.minR ? r : range.minR;
    }
    const uint32_t peakL = static_cast<uint32_t>(range.maxL > -range.minL ? range.maxL : -range.minL);
    const uint32_t peakR = static_cast<uint32_t>(range.maxR > -range.minR ? range.maxR : -range.minR);
    return (peakR << 16) | peakL;
}

void MemSwapWord(void* buffer, int byteCount)
{
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    for (int i = byteCount / 2 - 1; i >= 0; --i) {
        const unsigned char first = bytes[2 * i];
        bytes[2 * i] = bytes[2 * i + 1];
        bytes[2 * i + 1] = first;
    }
}

void WaveMix_Interleave(uint32_t* frames, const int16_t* in, int n)
{
    const int16_t* right = in + (n > 0 ? n : 0);
    int i = 0;
#if defined(VLW_MIX_SSE2)
    if (n >= 8 && MixHasSse2())
        i = InterleaveSse2(frames, in, right, n);
#endif
    for (; i < n; ++i)
        frames[i] = MakeFrame(in[i], right[i]);
}

void WaveMix_Deinterleave(const uint32_t* frames, int16_t* out, int n, int stride)
{
    int16_t* right = out + stride;
    for (int i = 0; i < n; ++i) {
        const uint32_t frame = frames[i];
        out[i] = LeftOf(frame);
        right[i] = RightOf(frame);
    }
}

void WaveMix_Stereo2Mono(const uint32_t* frames, int16_t* out, int n)
{
    const AliasFrame* in = frames;
    AliasSample* mono = out;
    // Sample i lies before frame i + 1: forward is safe in place.
    for (int i = 0; i < n; ++i) {
        const uint32_t frame = in[i];
        mono[i] = static_cast<int16_t>((LeftOf(frame) + RightOf(frame)) >> 1);
    }
}

void WaveMix_Mono2Stereo(uint32_t* frames, const int16_t* in, int n)
{
    AliasFrame* out = frames;
    const AliasSample* mono = in;
    // Frame i covers samples 2i and 2i + 1: backward is safe in place.
    for (int i = n - 1; i >= 0; --i) {
        const int16_t s = mono[i];
        out[i] = MakeFrame(s, s);
    }
}

void WaveMix_Sum(int16_t* inout, const int16_t* in, int n)
{
    for (int i = 0; i < n; ++i)
        inout[i] = static_cast<int16_t>(static_cast<uint16_t>(inout[i] + in[i]));
}

void WaveMix_SumX(int32_t* acc, const int16_t* in, int n, int k)
{
    if (k == 0)
        return;
    for (int i = 0; i < n; ++i)
        acc[i] += in[i] * k;
}

void WaveMix_ScaleX(int16_t* out, const int32_t* in, int n, int shift)
{
    shift = ClampShift(shift);
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>((in[i] >> shift) & 0xFFFF));
}

void WaveMix_ScaleXSwap(int16_t* out, const int32_t* in, int n, int shift)
{
    shift = ClampShift(shift);
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(SwapBytes(static_cast<uint16_t>((in[i] >> shift) & 0xFFFF)));
}

void WaveMix_Reverse(int16_t* out, const int16_t* in, int n)
{
    if (out == in) {
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            const int16_t s = out[i];
            out[i] = out[j];
            out[j] = s;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        out[n - 1 - i] = in[i];
}

}
