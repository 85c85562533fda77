/*
 * Moves the colour table and the wallpaper choice between memory and the registry. The keys hang
 * below the one the shell's productKey hook supplies; without it, loading falls back to defaults
 * or zeros and saving does nothing. Loading works in layers, each overwriting only the elements it
 * has a valid value for. It fills the table alone: pens and brushes must be rebuilt by the caller,
 * as InitColors does.
 */
#include "src32/wnx/shell/ui/ColorSettings.h"

#include <cstring>
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "util/window/DisplayColors.h"

namespace {

// Null when there is no product key or the subkey cannot be opened. With create set, a missing
// subkey is made and the key is writable. The caller closes the result, while the product key
// stays open.
HKEY openSubkey(const char* name, bool create)
{
    HKEY product = GetShellHooks().productKey ? GetShellHooks().productKey() : nullptr;
    if (!product)
        return nullptr;
    HKEY key = nullptr;
    const LONG rc = create ? RegCreateKeyExA(product, name, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                           : RegOpenKeyExA(product, name, 0, KEY_READ, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

// Reads into a local first, so that value is untouched when the entry is missing, has another type
// or another size.
bool colorSettingsReadDword(HKEY key, const char* name, DWORD* value)
{
    DWORD type = 0, size = sizeof(DWORD), v = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(DWORD))
        return false;
    *value = v;
    return true;
}

} // namespace

void LoadColorSettings()
{
    const unsigned long displayColors = GetNumberOfColors();
    for (int i = 0; i < ColorElementCount; ++i)
        SetElementValue(i, DefaultElementColor(i, displayColors));
    if (HKEY old = openSubkey("Color Assignments", false))
    {
        // An entry here is a palette index, not a colour. Index 4 becomes dark red, 18 becomes
        // system reference 3, and an index above 21 leaves the default standing.
        for (int i = 0; i < ColorElementCount; ++i)
        {
            DWORD index = 0, value = 0;
            if (colorSettingsReadDword(old, ElementColorName(i), &index) && OldPaletteColor(index, &value))
                SetElementValue(i, value);
        }
        RegCloseKey(old);
    }
    // Read last, so that a colour in the current form wins over the older one.
    if (HKEY key = openSubkey("Colors", false))
    {
        for (int i = 0; i < ColorElementCount; ++i)
        {
            DWORD value = 0;
            if (colorSettingsReadDword(key, ElementColorName(i), &value))
                SetElementValue(i, value);
        }
        RegCloseKey(key);
    }
}

void SaveColorSettings()
{
    HKEY key = openSubkey("Colors", true);
    if (!key)
        return;
    for (int i = 0; i < ColorElementCount; ++i)
    {
        const DWORD value = GetElementValue(i);
        RegSetValueExA(key, ElementColorName(i), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
}

void LoadCustomColors(COLORREF* colors, int size)
{
    // Zeroed up front for a missing key or a stored value shorter than the array.
    std::memset(colors, 0, static_cast<size_t>(size) * sizeof(COLORREF));
    HKEY key = openSubkey("Colors", false);
    if (!key)
        return;
    DWORD type = 0, bytes = static_cast<DWORD>(size) * sizeof(COLORREF);
    // A failed read, for instance of a value longer than the array, may have left bytes behind, so
    // the array is zeroed again.
    if (RegQueryValueExA(key, "Custom Colors", nullptr, &type, reinterpret_cast<BYTE*>(colors), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_BINARY)
        std::memset(colors, 0, static_cast<size_t>(size) * sizeof(COLORREF));
    RegCloseKey(key);
}

void SaveCustomColors(const COLORREF* colors, int size)
{
    if (HKEY key = openSubkey("Colors", true))
    {
        RegSetValueExA(key, "Custom Colors", 0, REG_BINARY, reinterpret_cast<const BYTE*>(colors),
                       static_cast<DWORD>(size) * sizeof(COLORREF));
        RegCloseKey(key);
    }
}

bool ReadWallpaperSetting(std::string* value)
{
    HKEY product = GetShellHooks().productKey ? GetShellHooks().productKey() : nullptr;
    if (!product)
        return false;
    char text[MAX_PATH] = "";
    // One byte is held back for the terminator, since registry strings may be stored without one.
    DWORD type = 0, size = sizeof text - 1;
    if (RegQueryValueExA(product, "Wallpaper", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    text[size < sizeof text ? size : sizeof text - 1] = 0;
    *value = text;
    return true;
}

void WriteWallpaperSetting(const char* value)
{
    if (HKEY product = GetShellHooks().productKey ? GetShellHooks().productKey() : nullptr)
        RegSetValueExA(product, "Wallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
}
