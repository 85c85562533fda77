// The track step of an effect run: the clips of a track inside the range.
#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/effects/framework/FxSteps.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tracks/AudTrackImp.h"

int FxApplyTrack(CAudTrack* track, CAudFxImp* imp, CFxCtx* ctx)
{
  const long limit = std::min(track->GetDuration(), ctx->m_lEnd);
  const long first = ctx->m_lStart;
  CAudTrackImp* entries = track->GetImp();
  for (int i = 0; entries && i < entries->GetLength(); ++i) {
    const CAudEventInTrack* entry = entries->GetAt(i);
    CAudEvent* clip = entry->pEvent;
    if (!clip)
      continue;
    const long clipStart = entry->time - clip->GetHotSpot();
    if (clipStart > limit)
      break;
    const long from = std::max(first, clipStart);
    const long to = std::min(limit, clipStart + clip->GetDuration());
    if (from >= to)
      continue;
    if (ctx->m_bPerClip) {
      ctx->m_lStart = from;
      ctx->m_lEnd = to;
    }
    ctx->m_lPos = from;
    // The clip step's cause of a failure (a write onto a full disk, memory
    // running short) is the run's, so that the caller can say what went
    // wrong; a failure that gives no cause becomes E_FAIL. An abort leaves
    // the last error as it was.
    const long earlier = theAudHR;
    AudClearHR();
    const int ok = FxApplyClip(clipStart, clip, imp, ctx);
    const long cause = theAudHR;
    theAudHR = cause != 0 ? cause : earlier;
    if (!ok) {
      if (!ctx->m_progress.IsAborted())
        theAudHR = FAILED(cause) ? cause : E_FAIL;
      return 0;
    }
  }
  return 1;
}
