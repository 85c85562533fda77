// Extract Timing: finds the pulses (beats, attacks) of the selected audio;
// from them it writes tempo changes that put one expected pulse duration
// between the pulses, and places one note per pulse on the clipboard. Not
// on a menu yet.
#pragma once

#include <vector>

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "src32/wnx/edit/audio/CmdAud.h"

struct DialogField;

class CCmdAudExtractTiming : public CCmdAud
{
public:
    enum Field
    {
        FieldTriggerPercent,
        FieldMinLengthMs,
        FieldSteady,
        FieldDuration, // index into the note durations
        FieldToNotes,
        FieldNote,
        FieldTempo,
        FieldVelocityMode, // 0 vary with the pulse level, 1 fixed
        FieldVelocity,
        FieldCount
    };

    UINT GetCommandId() override { return 0; }
    const char* GetName() override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    bool Process() override { return true; }
    bool Undo() override;
    bool Redo() override;

    static DialogField* GetFields();
    // Takes the fields as the settings; true when the analysis must run
    // again.
    bool TakeSettings();
    // Finds the pulses of the selected audio; false on failure.
    bool Analyse(CSelection* selection);
    // The pulses as {time in samples, level}, by time.
    const std::vector<std::pair<long, long>>& GetPulses() const { return m_pulses; }
    bool NotesMade() const { return m_notesMade; }
    // The error of a failed DoIt (a string id), or 0.
    int GetErrorId() const { return m_errorId; }

private:
    bool insertTempoChanges(CSeq* song);
    bool makeNotes(CSeq* song, long fromTick);

    AudPulseParams m_params = {-1, -1};
    std::vector<std::pair<long, long>> m_pulses;
    bool m_steady = false;
    bool m_toNotes = true;
    bool m_tempo = false;
    bool m_varyVelocity = true;
    int m_note = 42;
    int m_divisor = 3;
    int m_velocity = 127;
    bool m_notesMade = false;
    int m_errorId = 0;
};
