// Overview decimation. A pair usually spans many samples, so the samples up
// to the next stored pair are taken as one run: how many there are follows
// from the counter, and the run's minimum and maximum are found in a
// straight loop (eight samples a step with SSE2). Short pairs go sample by
// sample.
#include "audio/engine/mixing/Render16M.h"

#include "audio/engine/mixing/MixSimd.h"

namespace {

#if defined(VLW_MIX_SSE2)
// Widens (lo, hi) over the samples eight at a time; returns the samples taken.
VLW_SSE2_TARGET int64_t WidenSse2(const int16_t* s, int64_t n, int32_t& lo, int32_t& hi)
{
    __m128i vlo = _mm_set1_epi16(static_cast<int16_t>(lo));
    __m128i vhi = _mm_set1_epi16(static_cast<int16_t>(hi));
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        vlo = _mm_min_epi16(vlo, x);
        vhi = _mm_max_epi16(vhi, x);
    }
    int16_t l[8], h[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l), vlo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), vhi);
    for (int k = 0; k < 8; ++k) {
        lo = l[k] < lo ? l[k] : lo;
        hi = h[k] > hi ? h[k] : hi;
    }
    return i;
}
#endif

void WidenByRun(const int16_t* s, int64_t n, int32_t& lo, int32_t& hi, bool sse2)
{
    int64_t i = 0;
#if defined(VLW_MIX_SSE2)
    if (sse2 && n >= 16)
        i = WidenSse2(s, n, lo, hi);
#endif
    for (; i < n; ++i) {
        lo = s[i] < lo ? s[i] : lo;
        hi = s[i] > hi ? s[i] : hi;
    }
}

// Pairs of fewer samples than this are not worth a run of their own.
const int64_t kShortPair = 16;

inline uint32_t MakePair(int32_t lo, int32_t hi)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) | static_cast<uint16_t>(lo);
}

}  // namespace

extern "C" void Render_16M(OverviewRender16* render)
{
    const int16_t* s = render->pSource;
    int64_t left = render->nSource > 0 ? render->nSource : 0;
    uint32_t* out = render->pOut;
    const int64_t step = render->step;
    const int64_t period = render->period;
    int64_t counter = render->counter;
    int32_t lo = static_cast<int16_t>(*out & 0xFFFFu);
    int32_t hi = static_cast<int16_t>(*out >> 16);

    if (step <= 0 || period < kShortPair * step) {
        // Short pairs (or a counter that never falls): sample by sample.
        for (; left > 0; --left, ++s) {
            lo = *s < lo ? *s : lo;
            hi = *s > hi ? *s : hi;
            counter -= step;
            if (counter <= 0) {
                *out++ = MakePair(lo, hi);
                lo = 32767;
                hi = -32768;
                counter += period;
            }
        }
    }
    const bool sse2 = MixHasSse2();
    while (left > 0) {
        // The samples up to and including the one that brings the counter
        // to 0 or below; one when it is there already.
        int64_t run = counter > 0 ? (counter + step - 1) / step : 1;
        if (run > left)
            run = left;
        WidenByRun(s, run, lo, hi, sse2);
        s += run;
        left -= run;
        counter -= run * step;
        if (counter <= 0) {
            *out++ = MakePair(lo, hi);
            lo = 32767;
            hi = -32768;
            counter += period;
        }
    }
    *out = MakePair(lo, hi);
    render->pOut = out;
    render->counter = static_cast<int32_t>(counter);
}
