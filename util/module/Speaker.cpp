#include "util/module/Speaker.h"

void Beep(unsigned short frequency)
{
    // Direct port access traps on the NT family, and no part of the system
    // calls this: the speaker is left alone.
}
