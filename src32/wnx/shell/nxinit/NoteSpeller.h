// The program's note speller handed to the sequencing engine. Note names
// in keys and spellings belong to the pitch-name helpers, which are not
// part of the program yet: until then it answers the note number in
// decimal, as the engine shows notes without a speller.
#pragma once

#include "seqeng/model/instruments/DiatonicNoteNames.h"

class COurDiatonicString : public IDiatonicString
{
public:
    int GetDiatonicString(int note, CEvent::EnharmonicSpelling spelling, int keySignature, char* text) override;
};

extern COurDiatonicString IOurDiatonicString;
