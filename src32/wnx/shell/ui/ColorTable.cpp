/*
 * Holds the current value of each colour element and the GDI objects made from some of them.
 * Values are stored raw, either a plain RGB or a system colour reference, and are resolved on each
 * read, whereas pens and brushes keep the colour they were built with. After a change of values
 * ApplyColors must therefore run to rebuild them and refresh the views. The table fills itself
 * with defaults on first use, and the objects are built on demand, so the getters also work before
 * InitColors.
 */
#include "src32/wnx/shell/ui/ColorTable.h"

#include "src32/wnx/shell/ui/ColorSettings.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "util/window/DisplayColors.h"

namespace {

// One row per element, in the order of ColorElementIndex; the row number is the element's index.
// The name doubles as the registry value name, so renaming it loses the stored colour.
struct Element
{
    int nameId;
    const char* name;
    // Default for displays below 65535 colours; manyColors is for the rest.
    DWORD fewColors;
    DWORD manyColors;
};

const Element elements[ColorElementCount] = {
    {1208, "Window Background", SystemColorRef(1), SystemColorRef(1)},
    {1209, "Window Text", SystemColorRef(2), SystemColorRef(2)},
    {1210, "Rules", RGB(0, 128, 128), RGB(0, 128, 128)},
    {1211, "Major Rules", RGB(0, 0, 255), RGB(0, 0, 255)},
    {1212, "Values", RGB(255, 0, 255), RGB(255, 0, 255)},
    {1213, "Drawing", RGB(0, 128, 0), RGB(188, 255, 188)},
    {1214, "Erasing", RGB(128, 0, 0), RGB(255, 188, 188)},
    {1215, "Event List Note", RGB(0, 0, 0), SystemColorRef(2)},
    {1216, "Event List KeyAft", RGB(0, 0, 128), RGB(0, 0, 128)},
    {1217, "Event List Control", RGB(0, 128, 0), RGB(0, 128, 0)},
    {1218, "Event List Patch", RGB(128, 128, 0), RGB(192, 128, 0)},
    {1219, "Event List ChanAft", RGB(0, 0, 255), RGB(0, 0, 255)},
    {1220, "Event List Wheel", RGB(255, 0, 255), RGB(255, 0, 255)},
    {1221, "Event List Sysx", RGB(128, 0, 0), RGB(255, 88, 0)},
    {1222, "Event List Special", RGB(128, 0, 128), RGB(192, 144, 128)},
    {1455, "Note that is on", RGB(255, 0, 0), RGB(255, 0, 0)},
    {1513, "Events", RGB(255, 0, 255), RGB(255, 0, 255)},
    {1515, "Clips playing on MIDI ports", RGB(255, 0, 255), RGB(255, 168, 255)},
    {1516, "Clips playing on Audio ports", RGB(255, 0, 0), RGB(255, 118, 118)},
    {1687, "Markers", RGB(0, 0, 128), RGB(118, 118, 160)},
};

// Indexed by the n of a reference, which starts at 1; entry 0 only fills the gap.
const int systemIndex[7] = {0, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT,
                            COLOR_BTNSHADOW};

const COLORREF oldPalette[16] = {RGB(0, 0, 0),     RGB(0, 0, 128),     RGB(0, 128, 0),   RGB(0, 128, 128),
                                 RGB(128, 0, 0),   RGB(128, 0, 128),   RGB(128, 128, 0), RGB(128, 128, 128),
                                 RGB(192, 192, 192), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
                                 RGB(255, 0, 0),   RGB(255, 0, 255),   RGB(255, 255, 0), RGB(255, 255, 255)};

// loaded tells whether values holds real entries. The handles are owned here and null until built.
struct ColorTableColors
{
    DWORD values[ColorElementCount];
    bool loaded = false;
    HPEN rules = nullptr, majorRules = nullptr, events = nullptr;
    HBRUSH background = nullptr, eventsBrush = nullptr;
};
ColorTableColors colors;

void loadDefaults()
{
    const unsigned long displayColors = GetNumberOfColors();
    for (int i = 0; i < ColorElementCount; ++i)
        colors.values[i] = DefaultElementColor(i, displayColors);
    colors.loaded = true;
}

void ensureLoaded()
{
    if (!colors.loaded)
        loadDefaults();
}

// Nulling the handle makes a second drop harmless and lets the getters see that a rebuild is due.
template <class T>
void drop(T& object)
{
    if (object)
        DeleteObject(object);
    object = nullptr;
}

// Replaces all five objects together, so a handle fetched earlier is dead afterwards. Callers
// fetch one for each use and neither keep nor delete it.
void rebuildObjects()
{
    drop(colors.rules);
    drop(colors.majorRules);
    drop(colors.events);
    drop(colors.background);
    drop(colors.eventsBrush);
    colors.rules = CreatePen(PS_SOLID, 0, GetElementColor(ColorRules));
    colors.majorRules = CreatePen(PS_SOLID, 0, GetElementColor(ColorMajorRules));
    colors.events = CreatePen(PS_SOLID, 0, GetElementColor(ColorEvents));
    colors.background = CreateSolidBrush(GetElementColor(ColorWindowBackground));
    colors.eventsBrush = CreateSolidBrush(GetElementColor(ColorEvents));
}

} // namespace

DWORD DefaultElementColor(int index, unsigned long displayColors)
{
    if (index < 0 || index >= ColorElementCount)
        return 0;
    // With 256 colours "Drawing" is RGB(0, 128, 0); with 65536 it is the pale RGB(188, 255, 188).
    return displayColors < 65535 ? elements[index].fewColors : elements[index].manyColors;
}

const char* ElementColorName(int index)
{
    return index >= 0 && index < ColorElementCount ? elements[index].name : "";
}

int ElementColorNameId(int index)
{
    return index >= 0 && index < ColorElementCount ? elements[index].nameId : 0;
}

void InitColors()
{
    // Set before loading: LoadColorSettings writes through SetElementValue, which would otherwise
    // first fill in defaults that are about to be written anyway.
    colors.loaded = true;
    LoadColorSettings();
    rebuildObjects();
}

// Frees the objects but keeps the values; a getter called later would build all five again.
void TermColors()
{
    drop(colors.rules);
    drop(colors.majorRules);
    drop(colors.events);
    drop(colors.background);
    drop(colors.eventsBrush);
}

DWORD GetElementValue(int index)
{
    ensureLoaded();
    return index >= 0 && index < ColorElementCount ? colors.values[index] : 0;
}

void SetElementValue(int index, DWORD value)
{
    ensureLoaded();
    if (index >= 0 && index < ColorElementCount)
        colors.values[index] = value;
}

// The top four bits carry n, and the rest must be zero for a reference: 0x30000000 gives the
// button face. Other values count as plain colours and lose their top byte, which is not part of
// an RGB.
COLORREF ResolveElementColor(DWORD value)
{
    const DWORD n = value >> 28;
    if (n >= 1 && n <= 6 && (value & 0x0FFFFFFF) == 0)
        return GetSysColor(systemIndex[n]);
    return value & 0x00FFFFFF;
}

COLORREF GetElementColor(int index)
{
    return ResolveElementColor(GetElementValue(index));
}

// Indexes 16 to 21 map to references 1 to 6, so 18 gives 0x30000000. value is not written when the
// result is false.
bool OldPaletteColor(DWORD index, DWORD* value)
{
    if (index < 16)
        *value = oldPalette[index];
    else if (index <= 21)
        *value = SystemColorRef(static_cast<int>(index) - 15);
    else
        return false;
    return true;
}

HPEN GetRulesPen()
{
    // One missing object rebuilds the whole set, here and in the getters below.
    if (!colors.rules)
        rebuildObjects();
    return colors.rules;
}

HPEN GetMajorRulesPen()
{
    if (!colors.majorRules)
        rebuildObjects();
    return colors.majorRules;
}

HPEN GetEventsPen()
{
    if (!colors.events)
        rebuildObjects();
    return colors.events;
}

HBRUSH GetBackgroundBrush()
{
    if (!colors.background)
        rebuildObjects();
    return colors.background;
}

HBRUSH GetEventsBrush()
{
    if (!colors.eventsBrush)
        rebuildObjects();
    return colors.eventsBrush;
}

void ApplyColors()
{
    // Rebuilt before the views are told, so that they repaint with the new objects.
    rebuildObjects();
    if (GetShellHooks().updateAllViews)
        GetShellHooks().updateAllViews(ColorsChangedHint, -1);
}

HDC BeginPaintBackground(HWND window, PAINTSTRUCT* ps)
{
    HDC dc = BeginPaint(window, ps);
    // fErase is still set when the window's own erasing left the background undone. The caller
    // ends the painting with EndPaint.
    if (ps->fErase)
        FillRect(dc, &ps->rcPaint, GetBackgroundBrush());
    return dc;
}
