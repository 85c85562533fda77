// The mixer's level and pan laws worked out with plain integer arithmetic,
// independently of the library's gain tables, for the mixer tests:
//   level = min(gain x volume / 127, 32767) x 127 / 32767 (truncating);
//   a level L >= 7 scales by (8 + r) x 2^q / 32768 with L - 7 = 8q + r,
//   L = 1..6 by (L + 1) / 32768, L = 0 by nothing;
//   the quieter side of a pan p takes (8 + r) x 2^q / 2048 of the louder one,
//   d = 8q + r being p's distance from its edge (0 and 127 give nothing);
//   every product is floored, the voices summed and the sum clamped.
#pragma once

#include <cstdint>

namespace MixerLaw {

inline int64_t FloorDiv(int64_t a, int64_t b)
{
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

inline int LevelOf(int gain, int volume)
{
  int64_t scaled = static_cast<int64_t>(gain) * volume / 127;
  if (scaled > 32767)
    scaled = 32767;
  return static_cast<int>(scaled * 127 / 32767);
}

// s x g(level), floored.
inline int64_t ApplyLevel(int64_t s, int level)
{
  if (level <= 0)
    return 0;
  if (level < 7)
    return FloorDiv(s * (level + 1), 32768);
  const int q = (level - 7) / 8;
  const int r = (level - 7) % 8;
  return FloorDiv(s * (8 + r) * (int64_t(1) << q), 32768);
}

// c x f(distance), floored; distance 0 gives nothing.
inline int64_t ApplyPan(int64_t c, int distance)
{
  if (distance <= 0)
    return 0;
  const int q = distance / 8;
  const int r = distance % 8;
  return FloorDiv(c * (8 + r) * (int64_t(1) << q), 2048);
}

// One voice's (left, right) contribution at a level and pan.
inline void Contribution(int64_t s, int level, int pan, int64_t* left, int64_t* right)
{
  const int64_t c = ApplyLevel(s, level);
  if (pan == 64) {
    *left = c;
    *right = c;
  } else if (pan < 64) {
    *left = c;
    *right = ApplyPan(c, pan);
  } else {
    *right = c;
    *left = pan == 127 ? 0 : ApplyPan(c, 128 - pan);
  }
}

inline int32_t Clamp16(int64_t sum)
{
  return sum > 32767 ? 32767 : (sum < -32768 ? -32768 : static_cast<int32_t>(sum));
}

} // namespace MixerLaw
