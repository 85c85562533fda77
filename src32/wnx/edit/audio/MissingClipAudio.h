// An audio command reads the clips it works on. A clip whose wave file is
// missing reads as silence there: a command that changes it would make it
// silence for good (the clip would play the command's result, no longer the
// file, and the next save would drop the link to the file), and one that
// analyses it would find nothing. Such a command is refused before it does
// anything, with a box that names the missing files.
#pragma once

#include <string>
#include <vector>

class CSelection;

// The missing wave files of the selected clips' stretches that From..Thru
// (samples) covers.
std::vector<std::string> MissingClipAudioFiles(CSelection* selection, long fromSample, long thruSample);

// Shows the box that names files, when there are any: true when the command
// is to be refused.
bool RefuseMissingClipAudio(const std::vector<std::string>& files);
// The same for the selected clips over From..Thru.
bool RefuseMissingClipAudio(CSelection* selection, long fromSample, long thruSample);
