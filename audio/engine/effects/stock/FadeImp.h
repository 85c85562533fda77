// The fade worker and its key (the envelope).
#pragma once

#include "audio/engine/effects/framework/AudFxImp.h"
#include "audio/engine/effects/stock/AudFxStock.h"

class CAudFxFadeKey : public CAudFxImp
{
public:
  // Copies segments up to the terminating one; IsValid() tells whether the
  // copy could be made.
  explicit CAudFxFadeKey(const AudFadeParams* segments);
  ~CAudFxFadeKey() override;
  bool IsValid() const { return m_count == 0 || m_pSegments; }

  int GetKind() override { return AudFxKindFade; }
  CAudFxImp* CloneParams() override;
  int CanMemo() override;
  int IsInPlace() override { return 1; }
  int IsSameParams(CAudFxImp* other) override;

protected:
  int m_count;
  long m_weightSum;
  AudFadeParams* m_pSegments;
};

class CAudFxFadeImp : public CAudFxFadeKey
{
public:
  explicit CAudFxFadeImp(const AudFadeParams* segments) : CAudFxFadeKey(segments) {}
  int Process(CFxCtx* ctx) override;
};
