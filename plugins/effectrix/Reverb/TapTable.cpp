/*
 * Holds the reflection patterns as parallel arrays, where one index names the delay, float gain
 * and fixed weight of the same tap, so the three must be edited together and match the count in
 * the table.
 */
#include "plugins/effectrix/Reverb/TapTable.h"

namespace {

const int kSixDelays[6] = {199, 354, 389, 414, 699, 796};
const float kSixGains[6] = {1.02f, 0.818f, 0.635f, 0.719f, 0.267f, 0.242f};
// Truncated, not rounded: 1.02 x 128 = 130.56 gives 130.
const int kSixWeights[6] = {130, 104, 81, 92, 34, 30};

const int kEighteenDelays[18] = {43, 215, 225, 268, 270, 298, 458, 485, 572,
                                 587, 595, 612, 707, 708, 726, 741, 753, 797};
const float kEighteenGains[18] = {0.841f, 0.504f, 0.491f, 0.379f, 0.38f, 0.346f,
                                  0.289f, 0.272f, 0.192f, 0.193f, 0.217f, 0.181f,
                                  0.18f, 0.181f, 0.176f, 0.142f, 0.167f, 0.134f};
const int kEighteenWeights[18] = {107, 64, 62, 48, 48, 44, 36, 34, 24,
                                  24, 27, 23, 23, 23, 22, 18, 21, 17};

}

const CTapTable theSixTaps = {6, kSixDelays, kSixGains, kSixWeights};
const CTapTable theEighteenTaps = {18, kEighteenDelays, kEighteenGains, kEighteenWeights};
