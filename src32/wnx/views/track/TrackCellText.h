// The texts of the track list's cells: what each column shows for a track.
#pragma once

#include <string>

class CTrack;
class CSeq;

// The text of column kind for track (COL_NUMBER, COL_STATUS and COL_SOURCE
// have no text here: the pane draws them).
std::string TrackCellText(const CTrack* track, int kind);
// Whether the kind's numbers are right-aligned.
bool IsNumericColumn(int kind);
