// A song written out as one text: its properties, every track with its
// properties, every clip with its events, and the tempo, meter/key and marker
// maps. Two songs with the same dump hold the same music, so the edit tests
// compare dumps before and after Execute, Undo and Redo.
//
// Clips of a track are listed sorted by their own text (start time first),
// since a clip that leaves a track and returns is appended to its list.
#pragma once

#include <string>

class CSeq;
class CStream;
class CTrack;

std::string DumpSong(const CSeq* song);
std::string DumpTrack(const CTrack* track);
std::string DumpStream(const CStream* stream);
