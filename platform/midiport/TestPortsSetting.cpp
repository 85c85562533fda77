/*
 * Looks up one registry value on the first call and keeps the answer for the rest of the process.
 */
#include "platform/midiport/TestPortsSetting.h"

#include <windows.h>

#include "platform/midiport/MidiPortProtocol.h"

namespace vlwmidi {

bool TestPortsListed()
{
    static const bool listed = [] {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDriverSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        DWORD value = 0, type = 0, size = sizeof value;
        const LONG result =
            RegQueryValueExA(key, kTestPortsValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        // A missing value, another type or a zero all mean that the ports are not listed.
        return result == ERROR_SUCCESS && type == REG_DWORD && value != 0;
    }();
    return listed;
}

} // namespace vlwmidi
