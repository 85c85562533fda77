#include "src32/wnx/views/track/TrackInputRouting.h"

int RouteInputToTrack(int, int) { return -1; }
void SwitchToAudioClock() {}
