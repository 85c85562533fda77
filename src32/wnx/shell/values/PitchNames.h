// Note names: how a MIDI note is spelled under a key signature (-7..7,
// flats negative) or an explicit spelling, how a typed name is read back,
// and how a note maps to a staff step with its accidental.
//
// Spellings: 0 as the key spells it, 1 the sharp-side alternative, 2 plain,
// 3 the flat-side alternative. Accidental characters: '"' double flat,
// 'b' flat, ' ' natural, '#' sharp, 'x' double sharp.
#pragma once

// The octave number of notes 0-11 (0: note 60 is C 5). Values above 88
// become 89 and values below -7 become -8.
void SetBaseOctave(int octave);
int GetBaseOctave();

// Writes letter, accidental and octave (or '?' for 128 + pitch class, a
// pitch in any octave). text holds at least 8 characters. Notes outside
// 0..139 give "???" and false.
bool NoteName(int note, int key, char* text, int spelling);

// A note 0-127, 128 + pitch class for "X?" when anyOctave, or -1. The
// spelling of the typed accidental goes to *spelling (may be null).
int ParseNoteName(const char* text, bool anyOctave, int key, int* spelling);

int SpellingOfAccidental(int semitone, char accidental, int key);

// Staff pitch word: low byte the diatonic step from the C of note 0, high
// byte the accidental character, bit 7 of it set when the key signature
// already implies the accidental. -1 for a note outside 0..127.
int NoteToStaffPitch(int note, int key, int spelling);
int StaffPitchToNote(int word, int key, int* spelling);

// "7 Flats (C-Flat)" .. "7 Sharps (C-Sharp)"; keys outside -7..7 give an
// empty text and false.
bool LoadKeySignatureName(int key, char* text, int size);

// String ids of the key names (key -7 is the first).
enum { KeySignatureNameFirstId = 907 };
