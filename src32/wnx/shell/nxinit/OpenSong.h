// Opening the song named on the command line as the current song. The
// File menu's commands (questions, templates, recent files, bundles) are
// not part of the program yet; this is the plain read of a work file,
// MIDI file or RMID file that they will take over.
#pragma once

// true when the file was read and became the current song; otherwise the
// current song stays and a message names the file.
bool OpenSongFile(const char* path);
