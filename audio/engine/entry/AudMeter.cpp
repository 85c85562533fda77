// The level-meter scale.
#include "audio/engine/entry/AudLib.h"

namespace {
// floor(32767 x 10^((2k - 62) / 20)) for k = 1..31: 2 dB steps from -60 dB
// to full scale.
const UINT VuThresholds[31] = {32,   41,   51,   65,   82,    103,   130,   164,
                               206,  260,  327,  412,  519,   653,   823,   1036,
                               1304, 1642, 2067, 2602, 3276,  4125,  5193,  6537,
                               8230, 10361, 13044, 16422, 20674, 26027, 32767};
} // namespace

int AudSampleToVU(UINT peak)
{
  int step = 0;
  while (step < 31 && peak >= VuThresholds[step])
    ++step;
  return step;
}
