// The older version keeps audio clips inside its event record 18 as whole
// RIFF WAVE file images: a uint32 length and the image.
#pragma once

class CEvent;
class CStream;
class CWorkWriter;
struct CWorkLoad;

// Imports the image at the file's position (through the path of the load:
// the audio engine reads it from the file on disk) as one clip, or two for
// a stereo image, each a Wave event at time in the stream.
void ReadEmbeddedWave(CWorkLoad& load, CStream* stream, long time);
// Writes the Wave event's clip as an image: the head, the length and the
// wave file the audio engine exports. 1, or 0 when nothing was written.
int WriteEmbeddedWave(CWorkWriter& out, const CEvent& event, long time);
