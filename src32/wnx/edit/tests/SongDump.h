// A song written out as one text: its properties, every track with its
// properties, every clip with its events and the clips it is linked with,
// and the tempo, meter/key and marker maps. Two songs with the same dump
// hold the same music, so the edit tests compare dumps before and after
// Execute, Undo and Redo.
//
// Clips of a track are listed in the track's own order, and each linked
// clip names its link group (groups numbered in the order the dump meets
// them), so an Undo that reorders clips or breaks a link shows.
#pragma once

#include <string>

class CSeq;
class CStream;
class CTrack;

std::string DumpSong(const CSeq* song);
std::string DumpTrack(const CTrack* track);
// A clip on its own; its link group, when it is linked, as "linked".
std::string DumpStream(const CStream* stream);
