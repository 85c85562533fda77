// Edit > Quantize: moves the start times and changes the durations of the
// selected events toward a grid of a chosen resolution, by a strength in
// percent. The settings page "QUANTIZELITE" keeps its values (and presets)
// for the program's run.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"

class CCmdQuantize : public CCommand, public IHasPresetUI, public IForEachEvent, public IForEachStream
{
public:
    UINT GetCommandId() override { return 258; }
    const char* GetScriptName() override { return "EditQuantize40"; }
    bool Prompt(CSelection* selection) override;
    // Six values: resolution (0..65535), strength, start times, durations,
    // only notes/lyrics/audio, stretch audio. Seven or eight raise the
    // argument-count error; other counts take the settings as they are.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

    const char* GetPresetClassId() override;
    // Reads the page's resolution box; 0 ticks keeps the page open.
    int BeforeSave() override;
    // Shows a loaded preset's resolution in the box.
    int AfterLoad() override;

    static DialogField* GetFields();
    static int GetFieldCount();
    // The page's own procedure (for the page shown without the frame).
    static FieldDialogHandler GetPageProcedure();

    long m_resolution = 1;
    int m_strength = 100;
    bool m_starts = true;
    bool m_durations = true;
    bool m_allEvents = true;
    bool m_stretch = false;
    // Kept with the command; the grid always uses 50 %, 100 % and 0.
    int m_swing = 50;
    int m_window = 100;
    long m_offset = 0;

private:
    void takeSettings();

    // Set by Visit when a start would move past the last tick an event can
    // hold: the whole quantize is then refused.
    bool m_outOfRange = false;
};

// The resolution a text of the page's box names at ticksPerQuarter: a
// duration name (any case), else a number in 1..2147483647, else 1.
long ParseQuantizeResolution(const char* text, int ticksPerQuarter);

class CTrkEvtSelection;
// The catalogue's prompter: the command built, prompted and given back when
// done.
CUndoAction* PromptQuantizeCommand(CTrkEvtSelection* selection);
