// The RealMedia metafile: an RTSL text naming the media files of a song.
#pragma once

#include <string>
#include <vector>

// Writes the metafile of path at writePath (where it is written before it
// takes its name) with a TRACK line for each media path (named by the part
// of its path behind path's folder) and its title made from path's name.
// 0 on success, else the id of the message that tells why (the file is
// left as far as it was written).
unsigned WriteRtslMetafile(const char* path, const char* writePath, const std::vector<std::string>& mediaPaths);
