// The numbers of the current song's tracks, in rising order.
#pragma once

#include <vector>

std::vector<int> SongTrackNumbers();
