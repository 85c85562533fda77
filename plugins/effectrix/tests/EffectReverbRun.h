// The effect's reverb run directly on samples, for the tests that compare
// what the effect does inside the engine or the driver with it. Apart from
// the engines' helpers: it needs the effect's gain law, which the natively
// built tests lack.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plugins/effectrix/Effect/EffectState.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

// What the effect's reverb makes of samples at decay and wet mix: a reverb
// engine on the path the module reads from its settings, with the effect's
// gains of the mix, run directly in blocks of 1000 samples. The effect
// hands its engine whatever stretches it is given; the engine's output does
// not depend on how its input is cut into blocks. Empty when the engine
// could not be made or refused a block.
inline std::vector<int16_t> ReverbOfEffect(const std::vector<int16_t>& samples, double decay, double mix)
{
    ReverbPtr engine(CReverbEngine::Create());
    if (!engine || FAILED(engine->SetDecay(decay)))
        return {};
    engine->SetWetGain(WetGainOfMix(mix));
    engine->SetDryGain(DryGainOfMix(mix));
    engine->Reset();
    std::vector<short> processed(samples.begin(), samples.end());
    for (size_t at = 0; at < processed.size(); at += 1000) {
        const int count = static_cast<int>(std::min<size_t>(1000, processed.size() - at));
        if (engine->Process(processed.data() + at, count) != 1)
            return {};
    }
    return std::vector<int16_t>(processed.begin(), processed.end());
}
