// The trackbar scales of the Reverb and Chorus pages: positions from
// property values and back.
#pragma once

// Decay: positions -2..2 are 2^position seconds (0.25 .. 4 s); a decay
// shows the exponent e of decay = m x 2^e (0.5 <= m < 1) minus 1, that is
// floor(log2 decay), clamped to the range.
int DecayToPosition(double seconds);
double PositionToDecay(int position);

// A value on a linear scale of steps per unit: position = trunc(value x
// steps + 0.5), clamped to 0..maximum; value = position / steps.
int ValueToPosition(double value, int stepsPerUnit, int maximum);
double PositionToValue(int position, double step);

// The scales of the pages' trackbars.
enum
{
    DecayMinimum = -2,
    DecayMaximum = 2,
    MixSteps = 100,          // 0 .. 100 %
    RateSteps = 10,          // 0 .. 5 Hz in 0.1 Hz
    RateUnits = 5,
    DepthSteps = 2,          // 0 .. 10 ms in 0.5 ms
    DepthUnits = 10
};
