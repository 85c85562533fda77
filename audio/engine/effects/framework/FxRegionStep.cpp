// The region step of an effect run: one region's audio from an offset on,
// taken from an earlier run's memo when there is one, else read in pieces,
// processed and appended to the run's output file.
#include <algorithm>
#include <cstring>

#include "audio/engine/clips/Region.h"
#include "audio/engine/effects/framework/AudFxImp.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/effects/framework/FxMemoList.h"
#include "audio/engine/effects/framework/FxSteps.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"

namespace {

// The region's stretch start..end from memo, whose result is re-used.
void UseMemo(const CFxMemo& memo, CAudFxImp* imp, CFxCtx* ctx, long start, long end, CRegion* target)
{
  // Re-used audio needs no processing, so it is left out of m_lTotal here and out of m_lDone in
  // the second pass.
  if (ctx->m_bCounting)
    return;
  const long n = imp->GetOutputLength(end - start);
  const long skip = imp->GetOutputLength(start - memo.lSrcFrom);
  if (target) {
    long offset = memo.lOutOffset + skip;
    // A backward effect puts the end of the source first, so the place is counted from the end of
    // the stored result. With output as long as the input, a memo of 0..1000 stored at 5000 and a
    // stretch of 200..500, skip is 200 and n is 300, which gives 5000 + 1000 - 200 - 300 = 5500.
    if (imp->ReadsBackward())
      offset = memo.lOutOffset + memo.pParams->GetOutputLength(memo.lSrcTo - memo.lSrcFrom) - skip - n;
    target->SetFileRef(memo.pOutFile);
    target->SetOffset(offset);
    target->SetLength(n);
  }
  ctx->m_lPos += end - start;
}

int Compute(CFileRef* file, CAudFxImp* imp, CFxCtx* ctx, long start, long end, CRegion* target)
{
  if (ctx->m_bCounting) {
    ctx->m_lTotal += end - start;
    return 1;
  }
  const bool analysis = imp->IsAnalysisOnly() != 0;
  const bool backward = imp->ReadsBackward() != 0;
  CFxBuffer* in = ctx->m_pIn->pBuffer;
  CFxBuffer* out = ctx->m_pOut->pBuffer;
  CFileRef* output = ctx->m_pOut->pFile;
  const long piece = std::min(in->GetCapacity(), end - start);
  if (file) {
    ctx->m_pIn->pFile = file;
    if (!file->IsOpen() && FAILED(file->Open()))
      return AudFailWith(AUD_E_READ);
  } else {
    std::memset(in->GetSamples(), 0, static_cast<size_t>(in->GetCapacity()) * sizeof(int16_t));
  }
  if (!analysis) {
    if (!output || !target)
      return AudFailWith(AUD_E_WRITE);
    target->SetFileRef(output);
    // The result begins at the output's current position. Its length is taken after the loop as
    // the distance moved from here, so nothing else may move this position in between.
    target->SetOffset(output->Seek(0, 1));
  }
  for (long remaining = end - start; remaining > 0;) {
    if (ctx->m_progress.IsAborted())
      return 0;
    const long k = std::min(piece, remaining);
    in->SetCount(k);
    if (file) {
      // For 0..250 in pieces of 100, a forward effect reads at 0, 100 and 200, a backward one at
      // 150, 50 and 0. The last piece is the short one both ways.
      const long at = backward ? start + remaining - k : end - remaining;
      if (file->Seek(at, 0) != at || file->Read(reinterpret_cast<char*>(in->GetSamples()), k) != k)
        return AudFailWith(AUD_E_READ);
    }
    if (!imp->Process(ctx))
      return 0;
    if (!analysis) {
      // The effect sets the output count in Process; it need not equal k.
      const long count = out->GetCount();
      if (output->Write(reinterpret_cast<char*>(out->GetSamples()), count) != count)
        return AudFailWith(AUD_E_WRITE);
    }
    ctx->m_lDone += k;
    // Process takes m_lPos as the time of the piece's first sample, so it may move only once the
    // piece is done.
    ctx->m_lPos += k;
    remaining -= k;
    ctx->m_progress.Update(ctx->m_lDone, ctx->m_lTotal);
  }
  if (!analysis)
    target->SetLength(output->Seek(0, 1) - target->GetOffset());
  if (theAudCfg.m_bFxMemoEnabled && file && imp->CanMemo() && !analysis) {
    CAudFxImp* params = imp->CloneParams();
    if (!params)
      return AudFailWith(E_OUTOFMEMORY);
    const CFxMemo memo = {params, start, end, output, target->GetOffset()};
    // Add deletes the parameters itself when it drops a short stretch and then returns 1, so they
    // are deleted here only if there is no list or it returned 0.
    if (!file->GetFxMemos() || !file->GetFxMemos()->Add(memo))
      params->Delete(1);
  }
  return 1;
}

} // namespace

int FxApplyRegion(const CRegion& region, CAudFxImp* imp, CFxCtx* ctx, long* offset, CRegion* target)
{
  long start = region.GetOffset() + *offset;
  long end = static_cast<long>(region.GetOffset()) + region.GetLength();
  CFileRef* file = region.GetFileRef();

  if (!file && imp->KeepsSilence()) {
    if (!ctx->m_bCounting && !imp->IsAnalysisOnly() && target) {
      target->MakeSilent();
      target->SetOffset(0);
      target->SetLength(imp->GetOutputLength(end - start));
    }
    ctx->m_lPos += end - start;
    *offset += end - start;
    return 1;
  }

  CFxMemo* memo = nullptr;
  if (theAudCfg.m_bFxMemoEnabled && file && imp->CanMemo() && file->GetFxMemos()) {
    memo = file->GetFxMemos()->Find(imp, &region, *offset);
    // One call handles either a computed or a re-used stretch, and the caller loops over the rest.
    // With 1200..1500 left and a memo of 1300..1400, the first call computes 1200..1300, the
    // second re-uses 1300..1400 and the third looks up 1400..1500 afresh.
    if (memo && memo->lSrcFrom > start) {
      end = memo->lSrcFrom;  // the next call starts at the memo
      memo = nullptr;
    }
  }
  int ok = 1;
  if (memo) {
    start = std::max(start, memo->lSrcFrom);
    end = std::min(end, memo->lSrcTo);
    UseMemo(*memo, imp, ctx, start, end, target);
  } else {
    ok = Compute(file, imp, ctx, start, end, target);
  }
  *offset += end - start;
  return ok;
}
