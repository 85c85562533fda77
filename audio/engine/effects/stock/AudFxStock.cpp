// The stock effects' constructors and the built-in envelopes.
#include "audio/engine/effects/stock/AudFxStock.h"

#include "audio/engine/effects/stock/EqImp.h"
#include "audio/engine/effects/stock/FadeImp.h"
#include "audio/engine/effects/stock/NormalizeImp.h"
#include "audio/engine/effects/stock/ReverseImp.h"

namespace {

// A constant gain of 14142 / 10000, about 1.414. Start and end levels are equal, which is what
// lets a fade's result be remembered; kSofter, about 0.707, nearly cancels it.
const AudFadeParams kLouder[] = {{1, 14142, 14142, 10000}, {0, 0, 0, 0}};
const AudFadeParams kSofter[] = {{1, 7071, 7071, 10000}, {0, 0, 0, 0}};
const AudFadeParams kLinearIn[] = {{1, 0, 100, 100}, {0, 0, 0, 0}};
const AudFadeParams kLinearOut[] = {{1, 100, 0, 100}, {0, 0, 0, 0}};
// Nine segments of equal weight, so each takes a ninth of the range, and from the second on the
// level doubles in each. The middle of the range falls halfway through 8 to 16, at 12 / 256, or
// about 5 percent.
const AudFadeParams kExpIn[] = {{1, 0, 1, 256},    {1, 1, 2, 256},    {1, 2, 4, 256},
                                {1, 4, 8, 256},    {1, 8, 16, 256},   {1, 16, 32, 256},
                                {1, 32, 64, 256},  {1, 64, 128, 256}, {1, 128, 256, 256},
                                {0, 0, 0, 0}};
const AudFadeParams kExpOut[] = {{1, 256, 128, 256}, {1, 128, 64, 256}, {1, 64, 32, 256},
                                 {1, 32, 16, 256},   {1, 16, 8, 256},   {1, 8, 4, 256},
                                 {1, 4, 2, 256},     {1, 2, 1, 256},    {1, 1, 0, 256},
                                 {0, 0, 0, 0}};
// The first ninth already reaches half the gain, and each segment up to the eighth halves what is
// left. The middle of the range is at 244 / 256, about 95 percent.
const AudFadeParams kFastIn[] = {{1, 0, 128, 256},   {1, 128, 192, 256}, {1, 192, 224, 256},
                                 {1, 224, 240, 256}, {1, 240, 248, 256}, {1, 248, 252, 256},
                                 {1, 252, 254, 256}, {1, 254, 255, 256}, {1, 255, 256, 256},
                                 {0, 0, 0, 0}};
const AudFadeParams kFastOut[] = {{1, 256, 255, 256}, {1, 255, 254, 256}, {1, 254, 252, 256},
                                  {1, 252, 248, 256}, {1, 248, 240, 256}, {1, 240, 224, 256},
                                  {1, 224, 192, 256}, {1, 192, 128, 256}, {1, 128, 0, 256},
                                  {0, 0, 0, 0}};

} // namespace

extern "C" const AudFadeParams* AudGetStockFade(int type)
{
  // The type is used directly as the index, so this order must follow the values of AudFadeType,
  // and the bound below must grow with the table.
  static const AudFadeParams* const stock[] = {kLouder, kSofter, kLinearIn, kLinearOut,
                                                kExpIn,  kExpOut, kFastIn,   kFastOut};
  return type >= 0 && type < 8 ? stock[type] : nullptr;
}

// A worker whose parameters could not be copied is no worker: every Apply
// of the effect then fails with E_OUTOFMEMORY.
CAudFxFade::CAudFxFade(const AudFadeParams* segments)
{
  CAudFxFadeImp* imp = new CAudFxFadeImp(segments);
  if (imp && !imp->IsValid()) {
    imp->Delete(1);
    imp = nullptr;
  }
  m_pImp = imp;
}

CAudFxNormalize::CAudFxNormalize()
{
  m_pImp = new CAudFxNormalizeImp;
}

CAudFxReverse::CAudFxReverse()
{
  m_pImp = new CAudFxReverseImp;
}

CAudFxEq::CAudFxEq(const AudEqParams* bands)
{
  // Only a failed copy of the bands shows here. Bands that cannot be designed are found later,
  // when the first piece is processed.
  CAudFxEqImp* imp = new CAudFxEqImp(bands);
  if (imp && !imp->IsValid()) {
    imp->Delete(1);
    imp = nullptr;
  }
  m_pImp = imp;
}
