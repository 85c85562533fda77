// CCmdAudAMFilter: a plug-in menu command. It shows the filter's property
// pages, then runs the filter over the selected audio clips between From
// and Thru, replacing that audio in place, as one undoable edit (the
// snapshot of the command base holds the clips it changes).
#pragma once

#include <string>

#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"

class CCmdAudAMFilter : public CCmdAud, public IHasPresetUI, public IPropPageCommand
{
public:
    // The filter is borrowed from its plug-in entry (no reference taken).
    CCmdAudAMFilter(IUnknown* filter, REFCLSID clsid, UINT commandId);

    // The plug-in's menu text without its "..." and ampersands.
    const char* GetName() override;
    const char* GetName() const override { return m_name.c_str(); }
    UINT GetCommandId() override { return m_commandId; }
    // The filter's pages first; Cancel (or a filter without pages) changes
    // nothing. A failed run shows the audio engine's error.
    bool Prompt(CSelection* selection) override;
    bool Process() override;

    const char* GetPresetClassId() override { return m_presetClass.c_str(); }
    int BeforeSave() override { return 1; }
    int AfterLoad() override { return 1; }

private:
    IUnknown* m_filter;
    CLSID m_clsid;
    UINT m_commandId;
    std::string m_name;
    std::string m_presetClass;
};
