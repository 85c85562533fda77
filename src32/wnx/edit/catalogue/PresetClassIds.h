// The preset collections of the objects whose settings can be kept as
// named presets (IHasPresetUI, shell/ui/HasPresetUI.h): the class id that
// each answers from GetPresetClassId.
#pragma once

#define PRESET_CLASS_QUANTIZE "{23E18F61-FCEC-11CF-953F-00AA00A76449}"
#define PRESET_CLASS_GRAPHIC_EQ "{93CDCBC0-FBF9-11CF-953F-00AA00A76449}"
#define PRESET_CLASS_EVENT_FILTER "{FDEA90C0-FCFC-11CF-953F-00AA00A76449}"
#define PRESET_CLASS_PERCUSSION_LAYOUT "{5B525600-39B9-11D0-BBF3-00AA00A864A5}"
