// The clip step of an effect run: splits the clip's body at the range, runs
// the regions inside it and gives the clip a new body made of the old
// regions before and after the range and the processed ones between.
#include <algorithm>
#include <new>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/effects/framework/AudFxImp.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/effects/framework/FxSteps.h"
#include "audio/engine/entry/AudErrors.h"

namespace {

// Makes body the clip's body: body gains the clip's reference, the old body
// loses it (and is freed with its last one).
void SetBody(CAudEvent* clip, CAudEventImp* body)
{
  CAudEventImp** slot = clip->GetImpRef();
  CAudEventImp* old = *slot;
  body->AddRef();
  *slot = body;
  if (old && old->Release() <= 0)
    delete old;
}

int RunRegions(CAudEventImp* body, int from, int to, CAudFxImp* imp, CFxCtx* ctx)
{
  for (int i = from; i < to; ++i) {
    const CRegion& region = body->GetRegion(i);
    for (long offset = 0; offset < region.GetLength();)
      if (!FxApplyRegion(region, imp, ctx, &offset, nullptr))
        return 0;
  }
  return 1;
}

} // namespace

int FxApplyClip(long clipStart, CAudEvent* clip, CAudFxImp* imp, CFxCtx* ctx)
{
  CAudEventImp* body = clip->GetImp();
  const long len = body ? body->GetDuration() : 0;
  const long d = std::max(0L, ctx->m_lPos - clipStart);
  const long e = std::min(ctx->m_lEnd - clipStart, len);
  if (!body || d >= e)
    return 1;
  const bool whole = d == 0 && e == len;
  const bool analysis = imp->IsAnalysisOnly() != 0;

  if (ctx->m_bCounting) {
    if (whole && imp->CanMemo() && body->IsMarked())
      return 1;  // a clip sharing this body was counted already
    if (body->InsertAtSample(d, 0) < 0 || body->InsertAtSample(e, 0) < 0)
      return AudFailWith(E_OUTOFMEMORY);
    body->UpdateSampleOffsets(0);
    if (!imp->CanMemo()) {
      ctx->m_lTotal += e - d;
      return 1;
    }
    if (whole)
      body->Mark();
    return RunRegions(body, body->IndexForSampleGE(d), body->IndexForSampleGE(e), imp, ctx);
  }

  if (whole && body->GetFxResult()) {
    // An earlier clip of this run shared the body: share its result.
    ctx->m_lPos += e;
    if (ctx->m_progress.IsAborted())
      return 0;
    if (!analysis)
      SetBody(clip, body->GetFxResult());
    return 1;
  }

  if (ctx->m_bPerClip && !imp->BeginClip(clipStart, clip, d, e))
    return 0;
  const int h = body->IndexForSampleGE(d);
  const int l = body->IndexForSampleGE(e);
  if (h < 0 || l < 0)
    return 0;

  CAudEventImp* result = nullptr;
  if (!analysis) {
    result = new CAudEventImp;  // the class's own new gives null when out of memory
    if (!result || (h > 0 && !result->Copy(0, body, 0, h))) {
      delete result;
      return AudFailWith(E_OUTOFMEMORY);
    }
  }
  const bool backward = imp->ReadsBackward() != 0;
  int ok = 1;
  for (int i = h; ok && i < l; ++i) {
    const CRegion& region = body->GetRegion(i);
    for (long offset = 0; ok && offset < region.GetLength();) {
      if (!ctx->m_progress.Update(ctx->m_lDone, ctx->m_lTotal)) {
        ok = 0;
        break;
      }
      CRegion* target = nullptr;
      if (result) {
        const int at = backward ? h : result->GetLength();
        if (!result->Insert(at, 1)) {
          ok = AudFailWith(E_OUTOFMEMORY);
          break;
        }
        // The new slot is raw memory: make it a silent region.
        new (&result->GetRegion(at)) CRegion();
        target = &result->GetRegion(at);
      }
      ok = FxApplyRegion(region, imp, ctx, &offset, target);
    }
  }
  if (ok && analysis)
    return 1;
  if (ok && l < body->GetLength() && !result->Copy(result->GetLength(), body, l, body->GetLength()))
    ok = AudFailWith(E_OUTOFMEMORY);
  if (!ok) {
    delete result;
    return 0;
  }
  result->UpdateSampleOffsets(h);
  if (whole && imp->CanMemo())
    body->SetFxResult(result);
  SetBody(clip, result);
  return 1;
}
