// Pitch Detection: follows the pitch of the selected audio and writes what
// it hears as notes and pitch-wheel events into a new clip of a destination
// track. The audio engine's pitch analysis reports one pitch per analysed
// period; a running median of seven reports steadies them. Not on a menu
// yet.
#pragma once

#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"

class CEvent;
class CSeq;
struct DialogField;

class CCmdAudPitchDetect : public CCmdAudBase, public IForEachEvent, public IHasPresetUI
{
public:
    enum Field
    {
        FieldLowestNote,
        FieldHighestNote,
        FieldThresholdPercent,
        FieldMinDuration, // ticks
        FieldBendRange,   // semitones
        FieldBendSpacing, // ticks
        FieldTrack,       // 1-based; -1 until first use
        FieldCount
    };

    UINT GetCommandId() override { return 0; }
    const char* GetName() override;
    bool CanAudition() override { return false; }
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    // Each audio event: its part inside the range is analysed.
    int Visit(CSelection* sel, CStream* stream, int index) override;

    const char* GetPresetClassId() override { return ""; }
    // The duration box's text becomes the minimum duration in ticks.
    int BeforeSave() override;
    // The duration box shows the minimum duration.
    int AfterLoad() override;

    // One report of the analysis: a pitch of frequency Hz (none when 0 or
    // less) at sample, counted from the start of the analysed range.
    void OnPitch(long sample, double frequency, double confidence);

    static DialogField* GetFields();
    // The fields as the settings of the next run.
    void TakeFields();
    // On first use the destination is the first empty track.
    static void ChooseDestination(CSeq* song);

    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct WindowEntry
    {
        long position;
        double period; // samples, kept unrounded
        double confidence;
    };
    enum { WindowSize = 7 };

    void resetForClip(long position);
    void emit(int note, int bend);
    bool append(const CEvent& event);

    long m_minDuration = 15;
    double m_highestHz = 0;
    double m_lowestHz = 0;
    double m_threshold = 0.85;
    int m_bendRange = 2;
    long m_bendSpacing = 1;
    CStream* m_destination = nullptr;
    long m_rangeStart = 0; // the analysed range's first sample
    long m_position = 0;
    int m_note = -1;
    int m_lastBend = 0;
    long m_noteStart = 0;
    long m_lastBendTick = 0;
    double m_noteHz = 0;
    int m_track = 0;
    WindowEntry m_window[WindowSize] = {};
    bool m_failed = false;
};
