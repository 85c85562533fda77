/*
 * Fills the output buffer with the input piece's samples in reverse order, after giving it the
 * same sample count.
 */
#include "audio/engine/effects/stock/ReverseImp.h"

#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/mixing/SampleRoutines.h"

int CAudFxReverseImp::Process(CFxCtx* ctx)
{
  CFxBuffer* in = ctx->m_pIn->pBuffer;
  CFxBuffer* out = ctx->m_pOut->pBuffer;
  out->SetCount(in->GetCount());
  WaveMix_Reverse(out->GetSamples(), in->GetSamples(), static_cast<int>(in->GetCount()));
  return 1;
}
