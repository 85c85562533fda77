/*
 * Scales audio by a constant gain in two stages. BeginClip takes the larger magnitude of the
 * range's minimum and maximum into m_lPeak, and Process then applies 32767 / m_lPeak to the
 * samples in the input buffer; a peak of 16384 gives a gain of about 2.
 */
#include "audio/engine/effects/stock/NormalizeImp.h"

#include <algorithm>
#include <cstdlib>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/mixing/WaveMixFade.h"

int CAudFxNormalizeImp::BeginClip(long, CAudEvent* clip, long from, long to)
{
  int minimum = 0;
  int maximum = 0;
  if (!clip->GetMinMax(from, to, &minimum, &maximum))
    return 0;
  m_lPeak = std::max(std::labs(minimum), std::labs(maximum));
  return 1;
}

int CAudFxNormalizeImp::Process(CFxCtx* ctx)
{
  CFxBuffer* buffer = ctx->m_pIn->pBuffer;
  ctx->m_pOut->pBuffer->SetCount(buffer->GetCount());
  // Silence leaves a peak of 0, which cannot serve as a divisor.
  if (m_lPeak == 0)
    return 1;
  WaveMixFade fade;
  fade.gain = 32767;
  fade.divisor = m_lPeak;
  fade.step = 0;
  fade.period = std::max(ctx->m_lEnd - ctx->m_lStart, 1L);
  fade.error = -fade.period;
  fade.pSamples = buffer->GetSamples();
  fade.nSamples = buffer->GetCount();
  WaveMix_Fade(&fade);
  return 1;
}
