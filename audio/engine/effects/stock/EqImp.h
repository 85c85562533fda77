// The equalizer worker and its key (the bands).
#pragma once

#include "audio/engine/effects/filters/AudEqParams.h"
#include "audio/engine/effects/framework/AudFxImp.h"

class CAudFxEqKey : public CAudFxImp
{
public:
  // Copies bands up to the one of family 0; IsValid() tells whether the
  // copy could be made.
  explicit CAudFxEqKey(const AudEqParams* bands);
  ~CAudFxEqKey() override;
  bool IsValid() const { return m_count == 0 || m_pBands; }

  int GetKind() override { return AudFxKindEqualizer; }
  CAudFxImp* CloneParams() override;
  int IsInPlace() override { return 1; }
  int IsSameParams(CAudFxImp* other) override;

protected:
  AudEqParams* m_pBands;
  int m_count;
};

class CAudFxEqImp : public CAudFxEqKey
{
public:
  explicit CAudFxEqImp(const AudEqParams* bands) : CAudFxEqKey(bands) {}
  ~CAudFxEqImp() override;
  // Clears the sections' states.
  int BeginClip(long clipStart, CAudEvent* clip, long from, long to) override;
  // Designs the cascade on first use, then filters the piece.
  int Process(CFxCtx* ctx) override;

private:
  int Design();

  IIR* m_pSections = nullptr;
  int m_sectionCount = 0;
};
