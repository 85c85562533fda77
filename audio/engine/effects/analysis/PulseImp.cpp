/*
 * Finds sharp rises by comparing the peak of each short block with that of the block before.
 * BeginClip forgets the previous clip's level and last rise; Process then carries both from piece
 * to piece, while the points keep gathering.
 */
#include "audio/engine/effects/analysis/PulseImp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/transport/AudTransport.h"
#include "util/module/MulDiv32.h"

int CAudFxFindPulseKey::IsSameParams(CAudFxImp* other)
{
  return other->GetKind() == AudFxKindPulse &&
         std::memcmp(&static_cast<CAudFxFindPulseKey*>(other)->m_params, &m_params, sizeof m_params) == 0;
}

CAudFxFindPulseImp::CAudFxFindPulseImp(const AudPulseParams& params)
  : CAudFxFindPulseKey(params), m_minDistance(0), m_block(1), m_prevPeak(0), m_lastPulse(0)
{
  const long rate = CAudTransport::GetSampleRate();
  m_minDistance = MulDiv32(rate, params.minLengthMs, 1000);
  // At least 1, or the block loop in Process would never advance.
  m_block = std::max(rate / 100, 1L);
  Reset(0);
}

void CAudFxFindPulseImp::Reset(long position)
{
  m_prevPeak = 0;
  // Lets a rise at the very start pass the distance test.
  m_lastPulse = position - m_minDistance - 1;
}

int CAudFxFindPulseImp::BeginClip(long clipStart, CAudEvent*, long from, long)
{
  Reset(clipStart + from);
  return 1;
}

int CAudFxFindPulseImp::Process(CFxCtx* ctx)
{
  const int16_t* samples = ctx->m_pIn->pBuffer->GetSamples();
  const long n = ctx->m_pIn->pBuffer->GetCount();
  for (long start = 0; start < n; start += m_block) {
    const long end = std::min(start + m_block, n);
    long peak = 0;
    for (long i = start; i < end; ++i)
      peak = std::max(peak, std::labs(samples[i]));
    const long rise = peak - m_prevPeak;
    m_prevPeak = peak;
    if (rise > m_params.triggerLevel) {
      const long t = ctx->m_lPos + end;
      if (t - m_lastPulse > m_minDistance) {
        m_points.Add(t);
        m_points.Add(rise);
      }
      // Moved even by a rise that was not stored: with a distance of 5292, rises at 441, 4851 and
      // 9261 store only the first.
      m_lastPulse = t;
    }
  }
  return 1;
}
