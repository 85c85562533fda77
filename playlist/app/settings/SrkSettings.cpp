/*
 * Keeps window placements, menu options and search choices as DWORD values, one registry subkey
 * per group. A reader opens its subkey as existing and gives a default for each value, while a
 * writer opens or creates it. Nothing is cached here, so a reader sees what the registry holds at
 * the call.
 */
#include "playlist/app/settings/SrkSettings.h"

#include "playlist/app/program/SrkIds.h"
#include "playlist/app/program/SrkRegKey.h"

const char kSrkKeyPath[] = "Software\\Norvanta Music Software\\Norvanta Songrack\\6.0";

// ApplyOptions reads these values by the same literal names, so a name changed here must change
// there too. IDM_TIME_MBT has no entry because it is the opposite of IDM_TIME_HMSF.
const SrkOption kSrkOptions[6] = {
    {IDM_ALWAYS_ON_TOP, "AlwaysOnTop", 0},
    {IDM_SHOW_FULL_PATH, "ShowFullPath", 0},
    {IDM_RANDOMIZE, "RandomizePlay", 0},
    {IDM_LOOP_AT_END, "PlayLoop", 0},
    {IDM_SHOW_FILE_INFO, "ShowNorvFileInfo", 1},
    {IDM_TIME_HMSF, "HmsfNorvDisplay", 1},
};

SrkPlacement ReadPlacement(const char* subKey, const SrkPlacement& defaults)
{
    CRegKey key(subKey, CRegKeyBase::OpenExisting);
    SrkPlacement p;
    // The cast restores the sign: an x of -8, stored as 0xFFFFFFF8, comes back as -8.
    p.x = static_cast<int>(key.GetDword("X", defaults.x));
    p.y = static_cast<int>(key.GetDword("Y", defaults.y));
    p.cx = static_cast<int>(key.GetDword("CX", defaults.cx));
    p.cy = static_cast<int>(key.GetDword("CY", defaults.cy));
    return p;
}

void WritePlacement(const char* subKey, const RECT& rect)
{
    CRegKey key(subKey, CRegKeyBase::OpenOrCreate);
    key.SetDword("X", rect.left);
    key.SetDword("Y", rect.top);
    // The edges become a size: left 100 and right 354 store CX 254.
    key.SetDword("CX", rect.right - rect.left);
    key.SetDword("CY", rect.bottom - rect.top);
}

SrkPlacement ReadWindowPlacement()
{
    return ReadPlacement("Window", SrkPlacement{0, 0, 254, 480});
}

SrkPlacement ReadFileInfoPlacement()
{
    return ReadPlacement("FileInfo", SrkPlacement{256, 0, 520, 480});
}

DWORD ReadOption(const char* name, DWORD defaultValue)
{
    CRegKey key("Options", CRegKeyBase::OpenExisting);
    return key.GetDword(name, defaultValue);
}

void WriteOptions(HMENU menu)
{
    CRegKey key("Options", CRegKeyBase::OpenOrCreate);
    // The mask drops graying, so a checked, grayed item (9) is stored as 8.
    for (const SrkOption& option : kSrkOptions)
        key.SetDword(option.name, ::GetMenuState(menu, option.command, MF_BYCOMMAND) & MF_CHECKED);
}

SrkSearchOptions ReadSearchOptions()
{
    CRegKey key("Search", CRegKeyBase::OpenExisting);
    SrkSearchOptions o;
    o.includePath = key.GetDword("IncludePath", 0) != 0;
    o.caseSensitive = key.GetDword("CaseSensitive", 0) != 0;
    o.backwards = key.GetDword("Backwards", 0) != 0;
    return o;
}

void WriteSearchOptions(const SrkSearchOptions& o)
{
    CRegKey key("Search", CRegKeyBase::OpenOrCreate);
    key.SetDword("IncludePath", o.includePath ? 1 : 0);
    key.SetDword("CaseSensitive", o.caseSensitive ? 1 : 0);
    key.SetDword("Backwards", o.backwards ? 1 : 0);
}
