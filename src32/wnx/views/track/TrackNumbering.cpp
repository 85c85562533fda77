#include "src32/wnx/views/track/TrackNumbering.h"

bool MoveTrackTo(int, int) { return false; }
void InsertTrackAt(int) {}
void DeleteTrackAt(int) {}
