/*
 * Every call answers 1 and leaves its arguments untouched.
 */
#include "src32/wnx/edit/moves/StretchAudioEvent.h"

int StretchAudioEvent(CStream*, int, CSelection*, double, int)
{
    return 1;
}
