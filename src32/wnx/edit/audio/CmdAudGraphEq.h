// Graphic EQ: ten octave bands, each a slider from +24 dB to -24 dB, shown
// as a property page with named presets. Every band with a nonzero gain
// becomes one filter of the engine's equalizer, applied to the selected
// audio at once. The settings live for the program's run: the page opens
// with those of the last use.
#pragma once

#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"

struct AudEqParams;
struct DialogField;

class CCmdAudGraphEq : public CCmdAud, public IHasPresetUI
{
public:
    enum { BandCount = 10 };

    UINT GetCommandId() override { return 228; }
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Process() override;

    const char* GetPresetClassId() override;
    int BeforeSave() override;
    int AfterLoad() override;

    // One field per band, its gain in dB.
    static DialogField* GetFields();
    // The equalizer's filters for the fields' gains, ended by a filter of
    // design 0; the number of bands taken.
    static int BuildBands(AudEqParams* bands);
    // The page's procedure (sliders and labels).
    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
};
