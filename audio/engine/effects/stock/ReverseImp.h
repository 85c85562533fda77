// The reverse worker: no parameters, reads the source backwards.
#pragma once

#include "audio/engine/effects/framework/AudFxImp.h"

class CAudFxReverseImp : public CAudFxImp
{
public:
  int GetKind() override { return AudFxKindReverse; }
  CAudFxImp* CloneParams() override { return new CAudFxReverseImp; }
  int ReadsBackward() override { return 1; }
  int Process(CFxCtx* ctx) override;
};
