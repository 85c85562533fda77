/*
 * Answers whether a command may run, with nonzero for yes.
 */
#include "src32/wnx/shell/commands/CommandRules.h"

#include "src32/wnx/shell/transport/TransportCommands.h"

int EnabledAlways(UINT)
{
    return 1;
}

int EnabledWhenStopped(UINT)
{
    return !g_bPlaying;
}

int EnabledNever(UINT)
{
    return 0;
}
