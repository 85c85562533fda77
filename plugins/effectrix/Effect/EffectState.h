// The effect's parameters as one packed little-endian record of 44 bytes:
// the plug-in state blob that the filter persists after its version text
// (in presets and work files).
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct CEffectState
{
    double chorusWetMix;           // 0 dry only .. 1 wet only
    double chorusModulationDepth;  // ms
    double chorusModulationRate;   // Hz
    double reverbWetMix;           // 0 .. 1
    double reverbDecay;            // s
    int32_t reverbOrChorus;        // 0 reverb, any other value chorus
};
#pragma pack(pop)

static_assert(sizeof(CEffectState) == 44, "the persisted state is 44 bytes");

// The state of a new effect.
CEffectState DefaultEffectState();

// Whether a value may be stored: what a work file, a preset or an
// automation client hands over is checked before any engine sees it.
bool IsValidMix(double mix);          // 0 .. 1
bool IsValidDecay(double seconds);    // what the reverb's combs can take
bool IsValidRate(double hertz);       // 0 or more, finite
bool IsValidDepth(double ms);         // 0 or more, finite
bool IsValidState(const CEffectState& state);

// The gain law of both wet mixes, for the puts and for a restored state
// alike, so that a restored state sounds as it did when it was saved: an
// equal-power blend, wet sqrt(x) and dry sqrt(1 - x).
double WetGainOfMix(double mix);
double DryGainOfMix(double mix);
