/*
 * Turns the level detector's reports into pairs of times between which the gate is closed.
 * BeginClip restarts the detector and the bookkeeping, then Process scans the clip piece by piece
 * and OnTransition stores a pair when an opening ends a closed stretch. A stretch still closed at
 * the end of a piece is stored provisionally and replaced by the next Process call. Points gather
 * across clips, because Reset leaves them alone.
 */
#include "audio/engine/effects/analysis/GateImp.h"

#include <algorithm>
#include <cstring>

#include "audio/engine/effects/analysis/GateDetector.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/transport/AudTransport.h"
#include "util/module/MulDiv32.h"

int CAudFxGateKey::IsSameParams(CAudFxImp* other)
{
  // The kind is tested first, as the cast is valid only for a gate.
  return other->GetKind() == AudFxKindGate &&
         std::memcmp(&static_cast<CAudFxGateKey*>(other)->m_params, &m_params, sizeof m_params) == 0;
}

CAudFxGateImp::CAudFxGateImp(const AudGateParams& params)
  : CAudFxGateKey(params), m_attack(0), m_hold(0), m_openedAt(0), m_closedAt(0), m_openUntil(-1), m_open(false),
    m_provisional(false), m_ready(false)
{
  const long rate = CAudTransport::GetSampleRate();
  const long window = MulDiv32(rate, params.granularityMs, 1000);
  m_attack = MulDiv32(rate, params.attackMs, 1000);
  m_hold = MulDiv32(rate, params.holdMs, 1000);
  m_ready = m_detector.Init(window, params.openLevel, params.closeLevel,
                                MulDiv32(rate, params.releaseMs, 1000)) != 0;
  // Init leaves the sum at 0, which would count as open; Reset lowers it to the closed baseline.
  Reset(0);
}

CAudFxGateImp::~CAudFxGateImp() = default;

void CAudFxGateImp::Reset(long position)
{
  m_detector.Reset();
  m_openedAt = m_closedAt = position;
  m_openUntil = -1;
  m_open = false;
  m_provisional = false;
}

int CAudFxGateImp::BeginClip(long clipStart, CAudEvent*, long from, long)
{
  if (!m_ready)
    return AudFailWith(E_INVALIDARG);
  Reset(clipStart + from);
  return 1;
}

void CAudFxGateImp::OnTransition(long t, bool open)
{
  if (!open) {
    m_closedAt = t > 0 ? t : 0;
    m_open = false;
    return;
  }
  if (m_open)
    return;  // opened again during the release
  m_open = true;
  // The mean lags by up to a window, so the opening is moved back: t = 5000, window 441 and no
  // attack give 4559.
  m_openedAt = std::max(0L, t - m_detector.GetWindow() - m_attack);
  // An opening inside the previous hold adds no pair and does not extend the hold.
  if (m_openUntil <= m_openedAt) {
    m_closedAt = std::max(m_closedAt, m_openUntil);
    if (m_closedAt < m_openedAt) {
      m_points.Add(m_closedAt);
      m_points.Add(m_openedAt);
    }
    m_openUntil = m_openedAt + m_hold;
  }
}

// A window below one sample (granularity 0 or negative, or a rate too low
// for it) cannot average: the run fails with E_INVALIDARG.
int CAudFxGateImp::Process(CFxCtx* ctx)
{
  if (!m_ready)
    return AudFailWith(E_INVALIDARG);
  // Silence over two pieces of 4096 from 0 first gives (0, 4096), then (0, 8192) in its place.
  if (m_provisional)
    m_points.SetLength(m_points.GetLength() - 2);
  const long pos = ctx->m_lPos;
  const long n = ctx->m_pIn->pBuffer->GetCount();
  m_detector.Scan(ctx->m_pIn->pBuffer->GetSamples(), n, [&](long j, CGateDetector::State state) {
    OnTransition(pos + j, state == CGateDetector::Open);
  });
  m_provisional = false;
  if (m_detector.GetState() == CGateDetector::Closed) {
    m_closedAt = std::max(m_closedAt, m_openUntil);
    if (m_closedAt < pos + n) {
      m_points.Add(m_closedAt);
      m_points.Add(pos + n);
      m_provisional = true;
    }
  }
  return 1;
}
