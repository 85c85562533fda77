// The current song's file name as the caption, the recent-files menu and
// the file commands see it.
#pragma once

// Writes the caption (song title and modified mark) to the frame.
void UpdateFrameTitle();
// Commands 113 to 116: opens recent file 0 to 3.
bool OpenRecentFile(int index);
