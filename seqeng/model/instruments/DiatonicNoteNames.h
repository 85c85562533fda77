// Note names spelled by the host: the "Diatonic" list asks the note speller
// that the host registers, and shows note numbers while none is registered.
#pragma once

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/GeneratedNameLists.h"

// Implemented by the host. text is a buffer of SpellingSize bytes: at most
// 15 characters and the terminating zero. The result is not used.
class IDiatonicString
{
public:
    enum
    {
        SpellingSize = 16
    };
    virtual int GetDiatonicString(int note, CEvent::EnharmonicSpelling spelling, int keySignature, char* text) = 0;

protected:
    ~IDiatonicString() {}
};

// One speller for the process; registering replaces it, null unregisters.
SEQENG_API void SeqSetIDiatonicString(IDiatonicString* speller);

class SEQENG_API CDiatonicNoteNames : public CGeneratedNameList
{
public:
    CDiatonicNoteNames();

    int IsDiatonicNoteNames() const override { return 1; }
    int GetMaxNames() const override { return 128; }

    using CNameList::Get;
    // The speller's text for the note in that spelling and key signature
    // (sharps positive, flats negative), or the note number in decimal when
    // no speller is registered.
    const char* Get(int note, CEvent::EnharmonicSpelling spelling, int keySignature) const;

protected:
    // Spelling 0 in the key of no sharps or flats; "" without a speller.
    const char* getRaw(int index) const override;
};
