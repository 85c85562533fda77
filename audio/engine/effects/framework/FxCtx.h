// CFxCtx: the state of one effect run, on the stack of CAudFx::Apply.
#pragma once

#include "audio/engine/effects/framework/FxBuffer.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/settings/AudProgress.h"

struct CFxCtx
{
  CFxCtx()
    : m_lStart(0), m_lEnd(0), m_lPos(0), m_lTotal(0), m_lDone(0), m_pIn(nullptr), m_pOut(nullptr), m_bCounting(1),
      m_bPerClip(0), m_progress(IDS_AUD_PROCESSING, 1)
  {
  }

  long m_lStart;        // start of the range being processed
  long m_lEnd;          // its end (exclusive)
  long m_lPos;          // time of the first sample of the piece at hand
  long m_lTotal;        // source samples to process (first pass)
  long m_lDone;         // source samples processed (second pass)
  CFxBlock* m_pIn;
  CFxBlock* m_pOut;
  int m_bCounting;      // 1 in the counting pass
  int m_bPerClip;       // the range narrows to each clip, BeginClip runs
  CAudProgress m_progress;
};
