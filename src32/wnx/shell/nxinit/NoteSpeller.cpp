/*
 * Spells a note as its decimal number, so note 60 reads "60", ignoring spelling and key; the
 * caller's buffer must hold SpellingSize characters.
 */
#include "src32/wnx/shell/nxinit/NoteSpeller.h"

#include <cstdio>

COurDiatonicString IOurDiatonicString;

int COurDiatonicString::GetDiatonicString(int note, CEvent::EnharmonicSpelling, int, char* text)
{
    std::snprintf(text, SpellingSize, "%d", note);
    return 1;
}
