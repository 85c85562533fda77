// Mixer gain scales as exact binary fractions.
#include "audio/engine/mixing/MixLevels.h"

#include "util/module/MulDiv32.h"

int MixLevelIndex(int gain, int volume)
{
    long scaled = MulDiv32(gain, volume, kTrackVolumeMax);
    if (scaled > kClipVolumeMax)
        scaled = kClipVolumeMax;
    if (scaled < 0)
        scaled = 0;
    // 26575 is the lowest scaled gain that reaches level 103; 26574 truncates to 102.
    return static_cast<int>(scaled * kMixLevelMax / kClipVolumeMax);
}
