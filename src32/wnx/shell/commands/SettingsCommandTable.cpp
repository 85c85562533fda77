// Settings menu (Colors and ToolTips are with the View group).
#include "audio/engine/entry/AudLib.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"
#include "src32/wnx/shell/ports/MidiPortsDialog.h"

namespace {

void AudioOptions(HWND frame, UINT) { AudUserConfigure(frame); }
// This and the next four wrappers open the same settings dialog and differ only in the constant
// they pass for the page.
void Metronome(HWND, UINT) { ShowSettingsDialog(SettingsMetronome); }
void ChannelFilter(HWND, UINT) { ShowSettingsDialog(SettingsMidiIn); }
void MidiEcho(HWND, UINT) { ShowSettingsDialog(SettingsMidiThru); }
void MidiOutput(HWND, UINT) { ShowSettingsDialog(SettingsMidiOut); }
void TypeFilter(HWND, UINT) { ShowSettingsDialog(SettingsRecordFilter); }
void IniFile(HWND, UINT) { IniFilesCommand(); }
void MidiDevices(HWND, UINT) { MidiPortsCommand(); }
void Instruments(HWND, UINT) { DoInstrumentAssignDialog(nullptr, 0, 0); }

// A row with a null handler still claims its id: OnFrameCommand finds the entry, runs nothing and
// returns 1, so the id goes neither to OpenAppView nor to DefFrameProc. Its rule in the last
// column still answers IsCommandEnabled, so 410 is always disabled, while 401, 403, 408, 409 and
// 412 follow the stopped rule. MIDI Echo and Instruments are the only rows open during playback.
// Number 414 is absent because Colors has its row in the View table.
const CommandEntry kSettingsCommandTableRows[] = {
    {401, 401, "(no item)", nullptr, EnabledWhenStopped},
    {402, 402, "Metronome", Metronome, EnabledWhenStopped},
    {403, 403, "(no item)", nullptr, EnabledWhenStopped},
    {404, 404, "Channel Filter", ChannelFilter, EnabledWhenStopped},
    {405, 405, "MIDI Echo", MidiEcho, EnabledAlways},
    {406, 406, "MIDI Output", MidiOutput, EnabledWhenStopped},
    {407, 407, "Type Filter", TypeFilter, EnabledWhenStopped},
    {408, 409, "(no item)", nullptr, EnabledWhenStopped},
    {410, 410, "(no item)", nullptr, EnabledNever},
    {411, 411, "MIDI Devices", MidiDevices, EnabledWhenStopped},
    {412, 412, "(no item)", nullptr, EnabledWhenStopped},
    {413, 413, "Initialization File", IniFile, EnabledWhenStopped},
    {415, 415, "Audio Options", AudioOptions, EnabledWhenStopped},
    {416, 416, "Instruments", Instruments, EnabledAlways},
};

} // namespace

COMMAND_GROUP(SettingsCommandGroup, kSettingsCommandTableRows);
