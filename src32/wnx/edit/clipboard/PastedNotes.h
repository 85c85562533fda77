// Transposition of the notes a paste puts in (drag and drop with a pitch
// change): chromatic by semitones or diatonic by steps of the key signature
// in force at the note, folded into 0..127, spelling reset to automatic.
#pragma once

class CEvent;
class CSeq;

void TransposePastedNote(CSeq* song, CEvent& note, int amount, bool chromatic);
