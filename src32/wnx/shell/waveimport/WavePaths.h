// The path forms the wave import hands on: the short form of a path where
// the file system has one (no blanks, nothing MCI could read as a word),
// else the long path itself; and the MCI command that opens a wave file
// under the alias "wave", with the path quoted so that a name holding
// blanks or MCI words opens that file and nothing else.
#pragma once

#include <string>

// The short form of path, or path itself when there is none.
std::string ShortOrLongPath(const char* path);

// "open \"waveaudio!PATH\" alias wave": the device and the element quoted
// as one token.
std::string MciOpenWaveCommand(const std::string& path);
