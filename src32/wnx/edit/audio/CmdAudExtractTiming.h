// Extract Timing: finds the pulses (beats, attacks) of the selected audio;
// from them it writes tempo changes that put one expected pulse duration
// between the pulses, and places one note per pulse on the clipboard. It
// can keep only the pulses of a steady rhythm. Not on a menu yet.
#pragma once

#include <vector>

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"

struct DialogField;

class CCmdAudExtractTiming : public CCmdAud, public IHasPresetUI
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
    // The page, the analysis, the edit and the message that says where the
    // notes went.
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    bool Process() override { return true; }
    bool Undo() override;
    bool Redo() override;
    // True while an audio view is active: the pulses are shown there.
    bool CanAudition() override;
    // Analyses again when the settings changed and shows the pulses in the
    // active audio view.
    bool Audition(HWND window, CSelection* selection) override;

    const char* GetPresetClassId() override { return ""; }
    // The page's duration list becomes the expected-duration field.
    int BeforeSave() override;
    // The list and the enabling follow the loaded values.
    int AfterLoad() override;

    // The page's procedure: the duration list and the enabling of the
    // controls that belong to a choice.
    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    static DialogField* GetFields();
    // Takes the fields as the settings; true when the analysis must run
    // again.
    bool TakeSettings();
    // Finds the pulses of the selected audio; false on failure.
    bool Analyse(CSelection* selection);
    // Keeps only the pulses of the first steady rhythm found (each one
    // period after the last, within half the smallest gap); false, and
    // every pulse kept, when none is found.
    static bool KeepSteadyRhythm(std::vector<std::pair<long, long>>* pulses);
    // The pulses as {time in samples, level}, by time.
    const std::vector<std::pair<long, long>>& GetPulses() const { return m_pulses; }
    bool NotesMade() const { return m_notesMade; }
    bool SteadyRhythmFound() const { return m_steadyFound; }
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
    bool m_steadyFound = false;
    int m_errorId = 0;
};
