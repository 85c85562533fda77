// The settings dialogs of the Settings and Realtime menus. Each edits
// settings of the current song (or the program's INI file) in a modal
// dialog; the five "Settings" operations are also script built-ins.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/script/ScriptArgs.h"

// The script forms: count is the number of items of the call, the
// built-in itself included (args holds them). A count of 1 or less (the
// menu passes 1) shows the dialog; a larger count fills the dialog's table
// from the arguments without showing anything and applies it. A count that
// does not fit the table raises script error 3 (CScriptError), except for
// SettingsMetronome, which then applies the table as it was last left.
// Each returns the empty value.
ScriptValue SettingsMetronome(int count, const IScriptArgs& args);
ScriptValue SettingsMidiIn(int count, const IScriptArgs& args);
ScriptValue SettingsMidiThru(int count, const IScriptArgs& args);
ScriptValue SettingsMidiOut(int count, const IScriptArgs& args);
ScriptValue SettingsRecordFilter(int count, const IScriptArgs& args);

// The menu's form of the five: shows the dialog (no arguments).
void ShowSettingsDialog(ScriptValue (*operation)(int, const IScriptArgs&));

// Recording Mode: sound on sound, overwrite or auto punch with its times.
void RecordModeCommand();
// Auto Shuttle: rewind-to, stop-at and restart of the current song.
void AutoShuttleCommand();
// The entries of section "DerIdod" of the program's INI file.
void IniFilesCommand();

// The window that owns the settings dialogs: the frame's last active
// pop-up, or none.
HWND SettingsDialogOwner();
// One more change of the current song, shown in the frame's title.
void CountSongChange();
