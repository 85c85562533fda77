/*
 * Converts between trackbar positions and property values, clamping on the way to a position but
 * not on the way back.
 */
#include "plugins/effectrix/Pages/PageScales.h"

#include <cmath>

int DecayToPosition(double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds))
        return DecayMinimum;
    int exponent = 0;
    std::frexp(seconds, &exponent);
    // frexp splits 3 s into 0.75 x 2^2, so it shows position 1; 1 s is 0.5 x 2^1 and shows 0.
    const int position = exponent - 1;
    return position < DecayMinimum ? DecayMinimum : position > DecayMaximum ? DecayMaximum : position;
}

double PositionToDecay(int position)
{
    return std::ldexp(1.0, position);
}

int ValueToPosition(double value, int stepsPerUnit, int maximum)
{
    const double scaled = value * stepsPerUnit + 0.5;
    // Negated so that NaN also ends at 0.
    if (!(scaled > 0))
        return 0;
    if (scaled >= maximum)
        return maximum;
    return static_cast<int>(scaled);
}

double PositionToValue(int position, double step)
{
    return position * step;
}
