// Songs read while some of their wave files could not be found keep their
// clips' links to those files (the clips play silence meanwhile), and a work
// file saves the links again. A save that cannot keep them (a bundle, which
// carries the audio itself, or the older work-file format, which embeds it)
// asks first, naming the files: their clips would be silence there.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

class CAudEvent;
class CSeq;

// Adds to files (each once, in order) the missing wave files of clip, which
// starts at sample clipStart, in the stretch from..thru (thru < 0: to the
// clip's end).
void AddMissingClipAudioFiles(const CAudEvent* clip, long clipStart, long fromSample, long thruSample,
                              std::vector<std::string>* files);

// The full paths of the wave files that clips of song are linked to but
// that are missing, each once, in the order of the tracks and their clips.
std::vector<std::string> MissingAudioFiles(CSeq* song);

// The question's text: format holds one %s, which becomes the files, one a
// line (the first ten, then how many more).
std::string MissingAudioQuestionText(const char* format, const std::vector<std::string>& files);

// Asks, when clips of song are linked to missing files, whether to save in
// a form that keeps silence in their place: OK/Cancel with Cancel first.
// True when nothing is missing or the answer is OK.
bool AcceptSilenceForMissingAudio(CSeq* song, const char* format, HWND owner, const char* caption);
