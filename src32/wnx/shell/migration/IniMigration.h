// The copy and the moves of the settings migration: the old installation's
// configuration files copied over the program's (each with a numbered
// backup first), then a fixed list of settings moved from the program's
// INI file into the user's product key.
#pragma once

#include <string>

// Copies from chosenFolder (trailing backslash) into programFolder, keeps
// the program's "AudExtDLL", tells where the old audio data stays, and
// moves the settings of the table.
void MigrateIniSettings(const std::string& chosenFolder, const std::string& programFolder);

// The moves of the table, in order, and the two sections deleted.
void MoveIniSettingsToRegistry();

// One setting from the program's INI file to the user's product key:
// section "Deridod" to the key itself, any other to the subkey of its
// name. Nothing for a missing or empty entry; the INI entry is deleted
// only once the registry value was written. 1 when it moved.
int MoveIniDwordToRegistry(const char* section, const char* key);
int MoveIniStringToRegistry(const char* section, const char* key);

// The settings the migration moves, for the tests: section, key and
// whether the value is text.
struct MovedSetting
{
    const char* section;
    const char* key;
    bool text;
};
int MovedSettingCount();
const MovedSetting& MovedSettingAt(int index);
