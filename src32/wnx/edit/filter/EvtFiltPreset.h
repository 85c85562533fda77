// What the event filter page offers the presets of the property-pages
// dialog: the collection's class id and the step after a preset was loaded
// into the field table.
#pragma once

#include "src32/wnx/shell/ui/HasPresetUI.h"

class CEvtFiltPreset : public IHasPresetUI
{
public:
    const char* GetPresetClassId() override;
    int BeforeSave() override { return 1; }
    // Replace takes its kinds from Search: the loaded include flags give
    // way to Search's. Then the page shows the table and its enabling.
    int AfterLoad() override;
    int LoadPresetData(IStream*) override { return 1; }
    int SavePresetData(IStream*) override { return 1; }
};
