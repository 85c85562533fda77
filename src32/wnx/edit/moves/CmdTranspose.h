// Edit > Transpose: notes and key aftertouch move up or down by semitones
// or by steps of the key signature; TransposeNote is the rule, which paste
// applies to dragged notes too.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/Selection.h"

class CEvent;
class CSeq;
struct DialogField;

// Moves the key of a note or key aftertouch by amount semitones, or with
// diatonic by amount steps of the key signature in force at its time in
// song; a key past either end keeps its pitch class in the lowest or
// highest octave; the spelling returns to automatic.
void TransposeNote(CEvent& event, int amount, bool diatonic, const CSeq* song);

class CCmdTranspose : public CCommand, public IForEachEvent
{
public:
    UINT GetCommandId() override { return 263; }
    const char* GetScriptName() override { return "EditTranspose40"; }
    bool Prompt(CSelection* selection) override;
    // 2 values (amount, diatonic) or 3 (and transpose audio).
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;

    static DialogField* GetFields();

    int m_amount = 0;
    bool m_diatonic = false;
    bool m_audio = false;
};

// The audio events the selection holds.
int CountSelectedAudioEvents(CSelection* selection);
