// Wave files into audio events: the open dialog with its "IMPORTWAVE" panel
// (when no path is given), the engine's import into one clip or a left and
// a right one, and the clips' names taken from the file's name.
#pragma once

class CEvent;

// The state of the panel's "Stereo Split" box, kept while the program
// runs: a stereo file becomes two clips when set, one when clear.
extern bool StereoSplit;

// Fills left (and right, for a stereo file with StereoSplit set) from the
// wave file path, or from the file the open dialog asks for when path is
// null (its folder becomes the settings' wave folder). Both events must be
// audio events (right may be null). false when cancelled, not audio events
// or the import failed (after error box 1525).
bool ImportWaveIntoEvent(CEvent* left, CEvent* right, const char* path);
