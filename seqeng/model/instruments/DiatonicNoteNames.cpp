#include "seqeng/model/instruments/DiatonicNoteNames.h"

namespace
{
IDiatonicString* s_pSpeller = nullptr;

// The speller writes into a cleared buffer whose last byte is forced to the
// terminator afterwards, so a speller that fills all 16 bytes still leaves
// a terminated text.
const char* spell(int note, CEvent::EnharmonicSpelling spelling, int keySignature, char* text)
{
    for (int i = 0; i < IDiatonicString::SpellingSize; ++i)
        text[i] = '\0';
    s_pSpeller->GetDiatonicString(note, spelling, keySignature, text);
    text[IDiatonicString::SpellingSize - 1] = '\0';
    return text;
}
} // namespace

void SeqSetIDiatonicString(IDiatonicString* speller)
{
    s_pSpeller = speller;
}

CDiatonicNoteNames::CDiatonicNoteNames() : CGeneratedNameList("Diatonic") {}

const char* CDiatonicNoteNames::Get(int note, CEvent::EnharmonicSpelling spelling, int keySignature) const
{
    static char s_szSpelled[IDiatonicString::SpellingSize];
    if (!s_pSpeller)
        return formatIndex(note, s_szSpelled);
    return spell(note, spelling, keySignature, s_szSpelled);
}

const char* CDiatonicNoteNames::getRaw(int index) const
{
    static char s_szSpelled[IDiatonicString::SpellingSize];
    if (!s_pSpeller)
        return "";
    return spell(index, CEvent::SpellFromKey, 0, s_szSpelled);
}
