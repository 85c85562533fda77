// Save As "RealMedia Metafile (RTSL)": the song as a Standard MIDI File of
// format 1, all its audio as RealAudio, and a small RTSL text file that
// names both (the three files lie in one folder).
#pragma once

class CSeq;

// Writes the MIDI file, the RealAudio file (only when the song has audio)
// and the metafile. Nonzero on success. Nothing is written when the user
// cancels the RealAudio settings or the encoder library is missing; a
// stopped or failed encode leaves no metafile. Failures are shown here.
int SaveSongWithStreamAudio(CSeq* song, const char* metafilePath, const char* midiPath, const char* audioPath);
