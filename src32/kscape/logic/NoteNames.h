// Note names for the note line and the pitch of the speaker monitor.
#pragma once

namespace kscape {

// Writes "C5 (60)" for note 60; returns false and leaves the buffer alone
// for a note outside 0 to 127. The buffer holds at least 16 characters.
bool FormatNoteName(int note, char* buffer);

// The monitor's tone for a note, two octaves above concert pitch.
unsigned short NoteToSpeakerHz(int note);

} // namespace kscape
