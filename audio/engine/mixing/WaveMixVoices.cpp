// Voice summing of the mixer: WaveMix_Stereo and WaveMix_Mono.
//
// Each call first fits a small plan from the level table (one multiplier
// and shift per voice and side, which is cheap next to the samples), then
// mixes in blocks from the end of the output to its start: per block every
// voice is added into 32-bit accumulators, then the block is clamped or cut
// to 16 bits and stored. Working voice by voice keeps the inner loops
// straight runs over one buffer; on processors with SSE2 they take eight
// samples a step (MixSimd.h). The results are exactly those of the
// per-sample rule: c = floor(s x g(level)), and the quieter side of a
// panned voice floor(c x f(distance)).
//
// The rule leaves open whether the routine is fitted once per level change
// or per call; fitting costs a few operations per voice, so it is done on
// every call and the record's changed flag is only cleared.
#include "audio/engine/mixing/WaveMix.h"

#include "audio/engine/mixing/MixLevels.h"
#include "audio/engine/mixing/MixSimd.h"

namespace {

#define MIX_INLINE inline __attribute__((always_inline))
// The code sits in sections that the linker sorts by name: WaveMix_Stereo,
// then WaveMix_Mono, then the helpers both use, then the two end markers.
// So [WaveMix_Stereo, WaveMix_StereoEND) and [WaveMix_Mono, WaveMix_MonoEND)
// each hold all the code the routine runs.
#define MIX_SECTION(name) __attribute__((section(".text$vlwmix" name), noinline))
#define MIX_HELPER MIX_SECTION("2")

// Output may be one of the voice buffers, seen through another type.
typedef int16_t __attribute__((may_alias)) WaveMixVoicesAliasSample;
typedef uint32_t __attribute__((may_alias)) WaveMixVoicesAliasFrame;

// Samples per block: the sums of a block and the plans stay within one page
// of stack.
const int kBlock = 192;

enum SideKind { kSideNone, kSideFull, kSidePart };

// How one voice enters the mix.
struct VoicePlan
{
    const int16_t* samples;  // sample 0 of the call
    int32_t mult;            // level gain: c = (s x mult) >> shift
    int32_t shift;
    int32_t louderIsRight;   // 0: c goes left, 1: c goes right
    int32_t otherKind;       // SideKind of the quieter side
    int32_t otherMult;       // quieter side: (c x otherMult) >> otherShift
    int32_t otherShift;
    int32_t narrow;          // the level gain is at most 1, so c fits 16 bits
};

// Fits the plan of every voice that sounds; returns how many there are.
MIX_INLINE int FitVoices(const WaveMix* mix, bool stereo, VoicePlan* plans)
{
    const int nVoices = mix->nVoices > kWaveMixMaxVoices ? kWaveMixMaxVoices : mix->nVoices;
    int nPlans = 0;
    for (int v = 0; v < nVoices; ++v) {
        const uint32_t entry = mix->pLevels[v];
        const MixGain level = MixLevelGain(MixEntryLevel(entry));
        if (level.mult == 0)
            continue;
        VoicePlan& plan = plans[nPlans++];
        const intptr_t stridesBack = static_cast<intptr_t>(nVoices - 1 - v) * mix->voiceStride;
        plan.samples = reinterpret_cast<const int16_t*>(
                           reinterpret_cast<const char*>(mix->pRead) - stridesBack)
                       - (mix->nSamples - 1);
        plan.mult = level.mult;
        plan.shift = level.shift;
        plan.narrow = level.mult <= (1 << level.shift);
        plan.louderIsRight = 0;
        plan.otherKind = kSideNone;
        plan.otherMult = 0;
        plan.otherShift = 0;
        if (!stereo)
            continue;
        int pan = MixEntryPan(entry);
        if (pan > kMixPanRight)
            pan = kMixPanRight;
        if (pan == kMixPanCentre) {
            plan.otherKind = kSideFull;
            continue;
        }
        plan.louderIsRight = pan > kMixPanCentre;
        // The quieter side's distance from its edge; hard right counts as
        // distance 0 like hard left.
        const int distance = pan < kMixPanCentre ? pan : (pan == kMixPanRight ? 0 : 128 - pan);
        const MixGain other = MixPanGain(distance);
        if (other.mult != 0) {
            plan.otherKind = kSidePart;
            plan.otherMult = other.mult;
            plan.otherShift = other.shift;
        }
    }
    return nPlans;
}

#if defined(VLW_MIX_SSE2)
// Low 32 bits of a x b per lane (b the same in every lane).
VLW_SSE2_TARGET MIX_INLINE __m128i MulLow32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), b);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
#endif

// Adds samples [from, n) of one voice, scaled, into the accumulators: c
// into louder, the quieter side's share into other (null for mono).
MIX_INLINE void AddVoiceScalar(const VoicePlan& plan, const int16_t* s, int from, int n,
                               int32_t* louder, int32_t* other)
{
    for (int i = from; i < n; ++i) {
        const int32_t c = (s[i] * plan.mult) >> plan.shift;
        louder[i] += c;
        if (plan.otherKind == kSideFull)
            other[i] += c;
        else if (plan.otherKind == kSidePart)
            other[i] += (c * plan.otherMult) >> plan.otherShift;
    }
}

#if defined(VLW_MIX_SSE2)
// As AddVoiceScalar over [0, n), eight samples a step, for one kind of
// quieter side (Kind, a SideKind). Narrow says that the scaled samples c fit
// 16 bits, where one pair of 16-bit multiplies gives c x otherMult for eight
// samples in place of four 32-bit ones.
template <int Kind, bool Narrow>
VLW_SSE2_TARGET MIX_INLINE void AddVoiceSse2Loop(const VoicePlan& plan, const int16_t* s, int n,
                                                 int32_t* louder, int32_t* other)
{
    const __m128i mult = _mm_set1_epi16(static_cast<int16_t>(plan.mult));
    const __m128i shift = _mm_cvtsi32_si128(plan.shift);
    const __m128i otherMult = _mm_set1_epi32(plan.otherMult);
    const __m128i otherMult16 = _mm_set1_epi16(static_cast<int16_t>(plan.otherMult));
    const __m128i otherShift = _mm_cvtsi32_si128(plan.otherShift);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // s x mult needs up to 20 bits: rebuild it from the 16-bit halves.
        const __m128i lo = _mm_mullo_epi16(x, mult);
        const __m128i hi = _mm_mulhi_epi16(x, mult);
        const __m128i c0 = _mm_sra_epi32(_mm_unpacklo_epi16(lo, hi), shift);
        const __m128i c1 = _mm_sra_epi32(_mm_unpackhi_epi16(lo, hi), shift);
        __m128i* l = reinterpret_cast<__m128i*>(louder + i);
        _mm_storeu_si128(l, _mm_add_epi32(_mm_loadu_si128(l), c0));
        _mm_storeu_si128(l + 1, _mm_add_epi32(_mm_loadu_si128(l + 1), c1));
        if (Kind == kSideNone)
            continue;
        __m128i d0 = c0, d1 = c1;
        if (Kind == kSidePart && Narrow) {
            // c packs to 16 bits unchanged; c x otherMult needs up to 20.
            const __m128i c = _mm_packs_epi32(c0, c1);
            const __m128i plo = _mm_mullo_epi16(c, otherMult16);
            const __m128i phi = _mm_mulhi_epi16(c, otherMult16);
            d0 = _mm_sra_epi32(_mm_unpacklo_epi16(plo, phi), otherShift);
            d1 = _mm_sra_epi32(_mm_unpackhi_epi16(plo, phi), otherShift);
        } else if (Kind == kSidePart) {
            d0 = _mm_sra_epi32(MulLow32(c0, otherMult), otherShift);
            d1 = _mm_sra_epi32(MulLow32(c1, otherMult), otherShift);
        }
        __m128i* o = reinterpret_cast<__m128i*>(other + i);
        _mm_storeu_si128(o, _mm_add_epi32(_mm_loadu_si128(o), d0));
        _mm_storeu_si128(o + 1, _mm_add_epi32(_mm_loadu_si128(o + 1), d1));
    }
    AddVoiceScalar(plan, s, i, n, louder, other);
}

// As AddVoiceScalar over [0, n), by the loop fitted to the voice's plan.
MIX_HELPER VLW_SSE2_TARGET void AddVoiceSse2(const VoicePlan& plan, const int16_t* s, int n,
                                  int32_t* louder, int32_t* other)
{
    switch (plan.otherKind) {
    case kSideFull:
        AddVoiceSse2Loop<kSideFull, false>(plan, s, n, louder, other);
        break;
    case kSidePart:
        if (plan.narrow)
            AddVoiceSse2Loop<kSidePart, true>(plan, s, n, louder, other);
        else
            AddVoiceSse2Loop<kSidePart, false>(plan, s, n, louder, other);
        break;
    default:
        AddVoiceSse2Loop<kSideNone, false>(plan, s, n, louder, other);
        break;
    }
}
#endif

MIX_INLINE int32_t Narrow(int32_t sum, bool clip)
{
    if (clip)
        return sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum);
    return static_cast<int16_t>(static_cast<uint16_t>(sum & 0xFFFF));
}

MIX_INLINE void StoreStereoScalar(const int32_t* left, const int32_t* right, int from, int n,
                                  bool clip, WaveMixVoicesAliasFrame* out)
{
    for (int i = from; i < n; ++i)
        out[i] = (static_cast<uint32_t>(Narrow(right[i], clip)) << 16)
                 | (static_cast<uint32_t>(Narrow(left[i], clip)) & 0xFFFFu);
}

MIX_INLINE void StoreMonoScalar(const int32_t* sums, int from, int n, bool clip, WaveMixVoicesAliasSample* out)
{
    for (int i = from; i < n; ++i)
        out[i] = static_cast<int16_t>(Narrow(sums[i], clip));
}

#if defined(VLW_MIX_SSE2)
VLW_SSE2_TARGET MIX_INLINE __m128i Pack16(__m128i a, __m128i b, bool clip)
{
    if (!clip) {
        // Sign-extend the low halves first so that packing keeps them as
        // they are.
        a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
        b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
    }
    return _mm_packs_epi32(a, b);
}

MIX_HELPER VLW_SSE2_TARGET void StoreStereoSse2(const int32_t* left, const int32_t* right, int n, bool clip,
                                     WaveMixVoicesAliasFrame* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i l = Pack16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i + 4)), clip);
        const __m128i r = Pack16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i + 4)), clip);
        __m128i* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(l, r));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(l, r));
    }
    StoreStereoScalar(left, right, i, n, clip, out);
}

MIX_HELPER VLW_SSE2_TARGET void StoreMonoSse2(const int32_t* sums, int n, bool clip, WaveMixVoicesAliasSample* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i m = Pack16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i + 4)), clip);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), m);
    }
    StoreMonoScalar(sums, i, n, clip, out);
}
#endif

// A loop the compiler keeps as it is rather than calling the C runtime, so
// that the routines run no code outside their own sections.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
MIX_HELPER void ClearSums(int32_t* sums, int n)
{
    for (int i = 0; i < n; ++i)
        sums[i] = 0;
}

MIX_INLINE void MixVoices(WaveMix* mix, bool stereo)
{
    VoicePlan plans[kWaveMixMaxVoices];
    const int nPlans = mix->nVoices > 0 ? FitVoices(mix, stereo, plans) : 0;
    mix->bChanged = 0;
    const bool clip = mix->bClip != 0;
    const bool sse2 = MixHasSse2();

    alignas(16) int32_t left[kBlock];
    alignas(16) int32_t right[kBlock];
    // From the last block to the first: a block's output overwrites only
    // voice samples at or beyond its own start, all read already.
    for (int end = mix->nSamples; end > 0; end -= kBlock) {
        const int start = end > kBlock ? end - kBlock : 0;
        const int n = end - start;
        ClearSums(left, n);
        if (stereo)
            ClearSums(right, n);
        for (int p = 0; p < nPlans; ++p) {
            const VoicePlan& plan = plans[p];
            int32_t* louder = plan.louderIsRight ? right : left;
            int32_t* other = stereo ? (plan.louderIsRight ? left : right) : nullptr;
#if defined(VLW_MIX_SSE2)
            if (sse2) {
                AddVoiceSse2(plan, plan.samples + start, n, louder, other);
                continue;
            }
#endif
            AddVoiceScalar(plan, plan.samples + start, 0, n, louder, other);
        }
        WaveMixVoicesAliasFrame* frames = static_cast<WaveMixVoicesAliasFrame*>(mix->pOut) + start;
        WaveMixVoicesAliasSample* samples = static_cast<WaveMixVoicesAliasSample*>(mix->pOut) + start;
#if defined(VLW_MIX_SSE2)
        if (sse2) {
            if (stereo)
                StoreStereoSse2(left, right, n, clip, frames);
            else
                StoreMonoSse2(left, n, clip, samples);
            continue;
        }
#endif
        if (stereo)
            StoreStereoScalar(left, right, 0, n, clip, frames);
        else
            StoreMonoScalar(left, 0, n, clip, samples);
    }
}

}  // namespace

extern "C" {

MIX_SECTION("0") void WaveMix_Stereo(WaveMix* mix) { MixVoices(mix, true); }
MIX_SECTION("1") void WaveMix_Mono(WaveMix* mix) { MixVoices(mix, false); }
MIX_SECTION("3") void WaveMix_StereoEND(void) {}
MIX_SECTION("3") void WaveMix_MonoEND(void) {}

}
