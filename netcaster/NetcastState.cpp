/*
 * Holds the one state object shared by all callers, built on the first call.
 */
#include "netcaster/NetcastState.h"

namespace netcast {

NetcasterState& State()
{
    static NetcasterState state;
    return state;
}

} // namespace netcast
