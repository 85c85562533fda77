// Facts about a chord event's grid that layout and drawing share.
#pragma once

class CEvent;

// The grid is drawn with a fret number beside it: its highest fingered fret
// is 5 or more and its lowest fingered fret is not 1.
bool ChordGridShowsFretNumber(const CEvent& chord);
