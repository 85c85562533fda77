// Parametric EQ: one filter of the engine's equalizer (high-pass,
// low-pass, band-pass or band-stop) with its edges, quality, gain and cut,
// shown as a property page with presets. Not on a menu yet.
#pragma once

#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"

struct AudEqParams;
struct DialogField;

class CCmdAudParamEq : public CCmdAud, public IHasPresetUI
{
public:
    enum Field
    {
        FieldF1,
        FieldF2,
        FieldQuality,
        FieldType, // 0 high-pass, 1 low-pass, 2 band-pass, 3 band-stop
        FieldGain,
        FieldCut,
        FieldCount
    };

    UINT GetCommandId() override { return 0; }
    const char* GetName() override;
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Process() override;

    const char* GetPresetClassId() override { return ""; }
    int BeforeSave() override { return 1; }
    // F2 follows the loaded filter type on the open page.
    int AfterLoad() override;

    static DialogField* GetFields();
    // The filter of the fields, then the entry that ends the list.
    static void BuildBand(AudEqParams* bands);
    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
};
