/*
 * Applies a gain envelope in place, one piece of audio at a time. The key copies the segments and
 * sums their weights; Process spreads them over the context's range, m_lStart to m_lEnd, and works
 * out from m_lPos which of them the piece touches. No state is kept between pieces, so the gain
 * depends only on the position within the range.
 */
#include "audio/engine/effects/stock/FadeImp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/mixing/WaveMixFade.h"
#include "util/module/MulDiv32.h"

CAudFxFadeKey::CAudFxFadeKey(const AudFadeParams* segments) : m_count(0), m_weightSum(0), m_pSegments(nullptr)
{
  while (segments && segments[m_count].weight != 0)
    ++m_count;
  if (m_count == 0)
    return;
  // The copy keeps the list's zero-weight end, so it can be cloned in turn.
  m_pSegments = static_cast<AudFadeParams*>(std::calloc(static_cast<size_t>(m_count) + 1, sizeof(AudFadeParams)));
  if (!m_pSegments)
    return;
  std::memcpy(m_pSegments, segments, static_cast<size_t>(m_count) * sizeof(AudFadeParams));
  for (int i = 0; i < m_count; ++i)
    m_weightSum += m_pSegments[i].weight;
}

CAudFxFadeKey::~CAudFxFadeKey()
{
  std::free(m_pSegments);
}

CAudFxImp* CAudFxFadeKey::CloneParams()
{
  CAudFxFadeKey* key = new CAudFxFadeKey(m_pSegments ? m_pSegments : nullptr);
  if (key && !key->IsValid()) {
    key->Delete(1);
    return nullptr;
  }
  return key;
}

// Only a constant gain gives the same result wherever it is applied.
int CAudFxFadeKey::CanMemo()
{
  // Several segments are refused even if all have the same constant gain.
  return m_count == 1 && m_pSegments[0].startLevel == m_pSegments[0].endLevel;
}

int CAudFxFadeKey::IsSameParams(CAudFxImp* other)
{
  if (other->GetKind() != AudFxKindFade)
    return 0;
  const CAudFxFadeKey* key = static_cast<CAudFxFadeKey*>(other);
  if (!m_count || !key->m_count)
    return m_count == key->m_count;
  // The first start level and scale are enough because only single constant gains are remembered.
  // Equal ratios with different scales, such as 1/2 and 2/4, do not match, which only costs a new
  // computation.
  return key->m_pSegments[0].startLevel == m_pSegments[0].startLevel &&
         key->m_pSegments[0].scale == m_pSegments[0].scale;
}

int CAudFxFadeImp::Process(CFxCtx* ctx)
{
  CFxBuffer* buffer = ctx->m_pIn->pBuffer;
  ctx->m_pOut->pBuffer->SetCount(buffer->GetCount());
  if (m_count == 0 || m_weightSum == 0)
    return 1;
  long cur = ctx->m_lPos;
  long remaining = buffer->GetCount();
  long segStart = ctx->m_lStart;
  long weight = 0;
  for (int i = 0; i < m_count && remaining > 0; ++i) {
    const AudFadeParams& seg = m_pSegments[i];
    weight += seg.weight;
    // Taking each end from the summed weights keeps rounding from piling up, and the last segment
    // ends exactly at m_lEnd. Over 0..900, nine equal weights end at 100, 200 and so on.
    const long segEnd = ctx->m_lStart + MulDiv32(ctx->m_lEnd - ctx->m_lStart, weight, m_weightSum);
    if (segEnd < cur) {
      segStart = segEnd;
      continue;
    }
    if (segStart > cur)
      break;
    const long length = segEnd - segStart;
    // An empty segment must be passed over, as its length is the divisor below.
    if (length == 0) {
      segStart = segEnd;
      continue;
    }
    const long off = cur - segStart;
    const long d = seg.endLevel - seg.startLevel;
    // Enters the ramp partway. For levels 0 to 100 over 1000 samples and a piece starting 250 in,
    // m is 25, the gain starts at 25 and error is 100 * 250 - 26 * 1000 = -1000. The products are
    // 64-bit because level times offset can pass 32 bits on long ranges.
    const long m = MulDiv32(d, off, length);
    const long count = std::min(length - off, remaining);
    if (count > 0) {
      WaveMixFade fade;
      fade.divisor = seg.scale;
      fade.step = d;
      fade.period = length;
      fade.gain = seg.startLevel + m;
      fade.error = static_cast<int32_t>(static_cast<int64_t>(std::labs(d)) * off -
                                        (static_cast<int64_t>(std::labs(m)) + 1) * length);
      fade.pSamples = buffer->GetSamples() + (cur - ctx->m_lPos);
      fade.nSamples = count;
      WaveMix_Fade(&fade);
    }
    remaining -= std::max(count, 0L);
    // If the piece ended inside this segment, remaining is now 0 and the loop stops, so the jump
    // to the segment's end does no harm.
    cur = segStart = segEnd;
  }
  return 1;
}
