// Settings menu (Colors and ToolTips are with the View group).
#include "audio/engine/entry/AudLib.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"
#include "src32/wnx/shell/ports/MidiPortsDialog.h"

namespace {

void AudioOptions(HWND frame, UINT) { AudUserConfigure(frame); }
void MidiDevices(HWND, UINT) { MidiPortsCommand(); }
void Instruments(HWND, UINT) { DoInstrumentAssignDialog(nullptr, 0, 0); }

const CommandEntry kRows[] = {
    {401, 401, "(no item)", nullptr, EnabledWhenStopped},
    {402, 402, "Metronome", nullptr, NotAvailableYet},
    {403, 403, "(no item)", nullptr, EnabledWhenStopped},
    {404, 404, "Channel Filter", nullptr, NotAvailableYet},
    {405, 405, "MIDI Echo", nullptr, NotAvailableYet},
    {406, 406, "MIDI Output", nullptr, NotAvailableYet},
    {407, 407, "Type Filter", nullptr, NotAvailableYet},
    {408, 409, "(no item)", nullptr, EnabledWhenStopped},
    {410, 410, "(no item)", nullptr, EnabledNever},
    {411, 411, "MIDI Devices", MidiDevices, EnabledWhenStopped},
    {412, 412, "(no item)", nullptr, EnabledWhenStopped},
    {413, 413, "Initialization File", nullptr, NotAvailableYet},
    {415, 415, "Audio Options", AudioOptions, EnabledWhenStopped},
    {416, 416, "Instruments", Instruments, EnabledWhenStopped},
};

} // namespace

COMMAND_GROUP(SettingsCommandGroup, kRows);
