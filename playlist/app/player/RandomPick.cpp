/*
 * Scales a random number onto the lines, drawing again when it hits the selection: five lines and
 * 16384 give 2.
 */
#include "playlist/app/player/RandomPick.h"

#include <cstdlib>

SrkRandomFunction SrkRandomSource = nullptr;

int PickRandomLine(int count, int selection)
{
    int line;
    do
    {
        const int r = SrkRandomSource ? SrkRandomSource() : rand();
        line = static_cast<int>(static_cast<float>(count - 1) * (static_cast<float>(r) / 32767.0f));
    } while (line == selection);
    return line;
}
