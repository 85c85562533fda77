// Gain ramp over 16-bit samples.
#include "audio/engine/mixing/WaveMixFade.h"

extern "C" int WaveMix_Fade(WaveMixFade* fade)
{
    if (fade->divisor == 0 || fade->period <= 0)
        return 0;
    const int64_t divisor = fade->divisor;
    const int32_t period = fade->period;
    const bool rising = fade->step >= 0;
    // |step| in 64 bits, so that the most negative step stays positive.
    const int64_t move = rising ? static_cast<int64_t>(fade->step) : -static_cast<int64_t>(fade->step);
    int16_t* samples = fade->pSamples;
    int32_t gain = fade->gain;
    int64_t error = fade->error;
    for (int i = 0; i < fade->nSamples; ++i) {
        // A gain above unity (louder, or a drawn curve) saturates at full
        // scale: keeping the low 16 bits would turn a loud peak into its
        // opposite.
        const int64_t scaled = static_cast<int64_t>(samples[i]) * gain / divisor;
        samples[i] = static_cast<int16_t>(scaled > 32767 ? 32767 : scaled < -32768 ? -32768 : scaled);
        error += move;
        if (error >= 0) {
            // The number of whole periods the error has crossed, at once
            // rather than one by one.
            const int64_t periods = error / period + 1;
            gain += static_cast<int32_t>(rising ? periods : -periods);
            error -= periods * period;
        }
    }
    fade->gain = gain;
    fade->error = static_cast<int32_t>(error);
    return 1;
}
