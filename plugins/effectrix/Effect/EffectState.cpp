/*
 * Supplies the default parameters, the range checks a state must pass before it is stored, and the
 * conversion from a mix to a pair of gains.
 */
#include "plugins/effectrix/Effect/EffectState.h"

#include <cmath>

#include "plugins/effectrix/Reverb/ReverbEngine.h"

CEffectState DefaultEffectState()
{
    CEffectState state;
    state.chorusWetMix = 0.5;
    state.chorusModulationDepth = 5.0;
    state.chorusModulationRate = 0.5;
    state.reverbWetMix = 0.25;
    state.reverbDecay = 1.0;
    state.reverbOrChorus = 0;
    return state;
}

bool IsValidMix(double mix)
{
    // NaN fails both comparisons and is refused.
    return mix >= 0 && mix <= 1;
}

bool IsValidDecay(double seconds)
{
    return CReverbEngine::IsApplicableDecay(seconds);
}

bool IsValidRate(double hertz)
{
    return hertz >= 0 && std::isfinite(hertz);
}

bool IsValidDepth(double ms)
{
    return ms >= 0 && std::isfinite(ms);
}

bool IsValidState(const CEffectState& state)
{
    // reverbOrChorus is left out, as any value selects an engine.
    return IsValidMix(state.chorusWetMix) && IsValidMix(state.reverbWetMix) && IsValidDecay(state.reverbDecay) &&
           IsValidRate(state.chorusModulationRate) && IsValidDepth(state.chorusModulationDepth);
}

double WetGainOfMix(double mix)
{
    // Needs a mix within 0 .. 1. A mix of 0.25 gives wet 0.5 and dry about 0.866, whose squares
    // add up to 1.
    return std::sqrt(mix);
}

double DryGainOfMix(double mix)
{
    return std::sqrt(1.0 - mix);
}
