// What an object whose settings can be kept as named presets offers the
// property-pages dialog: the class id naming its preset collection, and
// the steps around storing and loading a preset.
#pragma once

#include <windows.h>
#include <objidl.h>

class IHasPresetUI
{
public:
    // The preset collection's class id as GUID text ("{...}").
    virtual const char* GetPresetClassId() = 0;
    // Copy the live values into the preset data before a preset is stored
    // (and before OK is taken); nonzero on success.
    virtual int BeforeSave() = 0;
    // Copy the preset data back into the live values after a preset was
    // loaded, and refresh the dialog; nonzero on success.
    virtual int AfterLoad() = 0;
    // Data of its own after the stored field values; none by default.
    virtual int LoadPresetData(IStream*) { return 1; }
    virtual int SavePresetData(IStream*) { return 1; }

protected:
    ~IHasPresetUI() = default;
};

// The owner's class id; a zero id when there is no owner or its text is
// no GUID.
CLSID PresetClassIdOf(IHasPresetUI* owner);
